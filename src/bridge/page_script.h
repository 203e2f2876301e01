#pragma once
// The script the web view places in each of the program's own pages before the
// page's script runs: the bridge object and the platform services' page
// scripts (notifications, links, alert and confirm).
#include <cstdint>
#include <string>
#include <string_view>

namespace tidewell::bridge {

// The global under which the page finds the bridge.
inline constexpr std::string_view kBridgeGlobal = "__TIDEWELL_BRIDGE__";
// The name of the web view's script-message handler that carries calls.
inline constexpr std::string_view kMessageHandler = "tidewell";

// The script for pages of `origin`, carrying this run's key.
std::string page_script(std::string_view key, std::string_view origin);

// The script that hands an event to one page callback: the record holds the
// event name, the subscription's id and the payload (JSON text).
std::string deliver_event_script(std::uint64_t handler, std::string_view event, std::uint64_t id,
                                 std::string_view payload_json);

}  // namespace tidewell::bridge
