#pragma once
// Nonces of an HTML page: a page may mark where a fresh nonce goes, and each
// answer fills the marks with new numbers that its policy then admits.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tidewell::serve {

inline constexpr std::string_view kScriptNoncePlaceholder = "__TIDEWELL_SCRIPT_NONCE__";
inline constexpr std::string_view kStyleNoncePlaceholder = "__TIDEWELL_STYLE_NONCE__";

// A fresh random number from the system's cryptographic source.
std::uint64_t draw_nonce();

// Replaces each `placeholder` in `page` with its own number from `draw`,
// written in decimal; returns the numbers in page order.
std::vector<std::uint64_t> fill_nonces(std::string& page, std::string_view placeholder,
                                       const std::function<std::uint64_t()>& draw);

}  // namespace tidewell::serve
