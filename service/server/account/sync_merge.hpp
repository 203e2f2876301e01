// The service's side of sync: what a push may carry, and the per-field merge.
// The service knows no schema: a record is a kind, an id and named field
// entries {v: scalar, t: stamp}; the latest stamp of each field wins.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tidewell::service::account {

// The field that marks a record deleted (v true) or living again (v false).
inline constexpr const char* kDeletedField = "_deleted";
// Longest record id, in characters.
inline constexpr size_t kMaxIdLength = 200;

struct PushItem {
  std::string kind;         // "event" or "reminder"
  std::string id;           // compared exactly
  nlohmann::json fields;    // object: name → {"v", "t"}
};

// The items of a push body {"items": [...]}, or nothing when any part of it
// breaks the contract (then nothing of it is stored). A stamp later than
// `latest_stamp` breaks it: such a field could never be changed again.
std::optional<std::vector<PushItem>> parse_push(const nlohmann::json& body, int64_t latest_stamp);

// True when the fields' "_deleted" entry holds the value true.
bool is_deleted(const nlohmann::json& fields);

// The stored fields (an empty object for a new record) with the incoming ones
// laid over: per field the later stamp wins and a tie keeps what is stored.
// A record that ends deleted keeps only its "_deleted" entry, so deleted
// content never lives on; fields sent onto it without a later "_deleted"
// false are dropped, and a later false revives it with the fields sent.
nlohmann::json merge_fields(const nlohmann::json& stored, const nlohmann::json& incoming);

}  // namespace tidewell::service::account
