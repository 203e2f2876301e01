/*
 * Checks a push body against the sync contract and merges field entries. parse_push walks the
 * items through parse_item, which rejects a wrong kind, an empty or overlong id, or any field
 * entry that is not exactly {v, t} with a scalar v and a safe-integer t no later than the given
 * limit. One bad item rejects the whole push. merge_fields then lays incoming entries over the
 * stored ones with lay_over, applying "_deleted" first so that a deletion strips every other
 * field.
 */
#include "service/server/account/sync_merge.hpp"

#include "service/server/account/rules.hpp"

namespace tidewell::service::account {
namespace {

// JavaScript's Number.MAX_SAFE_INTEGER: stamps must survive the page's numbers.
constexpr int64_t kMaxSafeInteger = (int64_t{1} << 53) - 1;

bool is_safe_integer(const nlohmann::json& value) {
  // Unsigned values are checked first. Anything else, including any floating-point number such as
  // 1.0, is refused; 2^53 is refused and 2^53 - 1 accepted.
  if (value.is_number_unsigned()) return value.get<uint64_t>() <= static_cast<uint64_t>(kMaxSafeInteger);
  if (value.is_number_integer()) {
    const int64_t n = value.get<int64_t>();
    return n >= -kMaxSafeInteger && n <= kMaxSafeInteger;
  }
  return false;
}

bool is_field_entry(const nlohmann::json& entry, int64_t latest_stamp) {
  // An entry has exactly the keys v and t, so an extra key fails the size check; v may be null, a
  // boolean, a number or a string.
  if (!entry.is_object() || entry.size() != 2) return false;
  const auto v = entry.find("v");
  const auto t = entry.find("t");
  return v != entry.end() && t != entry.end() && (v->is_primitive() && !v->is_binary()) && is_safe_integer(*t) &&
         t->get<int64_t>() <= latest_stamp;
}

std::optional<PushItem> parse_item(const nlohmann::json& item, int64_t latest_stamp) {
  if (!item.is_object()) return std::nullopt;
  const auto kind = item.find("kind");
  const auto id = item.find("id");
  const auto fields = item.find("fields");
  if (kind == item.end() || !kind->is_string() || id == item.end() || !id->is_string() || fields == item.end() ||
      !fields->is_object())
    return std::nullopt;
  const std::string kind_text = *kind;
  if (kind_text != "event" && kind_text != "reminder") return std::nullopt;
  const std::string id_text = *id;
  const size_t length = code_points(id_text);
  // An id must count from 1 to kMaxIdLength as code_points measures it; an empty fields object is
  // still accepted.
  if (length == 0 || length > kMaxIdLength) return std::nullopt;
  for (const auto& [name, entry] : fields->items())
    if (name.empty() || !is_field_entry(entry, latest_stamp)) return std::nullopt;
  return PushItem{kind_text, id_text, *fields};
}

int64_t stamp(const nlohmann::json& entry) { return entry.at("t").get<int64_t>(); }

// Lays one incoming entry over the fields: only a strictly later stamp wins.
void lay_over(nlohmann::json& fields, const std::string& name, const nlohmann::json& entry) {
  const auto stored = fields.find(name);
  // A tie keeps the stored entry: with t 5 stored, an incoming t 5 is ignored and t 6 replaces it.
  if (stored == fields.end() || stamp(entry) > stamp(*stored)) fields[name] = entry;
}

}  // namespace

std::optional<std::vector<PushItem>> parse_push(const nlohmann::json& body, int64_t latest_stamp) {
  if (!body.is_object()) return std::nullopt;
  const auto items = body.find("items");
  if (items == body.end() || !items->is_array()) return std::nullopt;
  std::vector<PushItem> parsed;
  parsed.reserve(items->size());
  for (const auto& item : *items) {
    auto one = parse_item(item, latest_stamp);
    if (!one) return std::nullopt;
    parsed.push_back(std::move(*one));
  }
  return parsed;
}

bool is_deleted(const nlohmann::json& fields) {
  const auto deleted = fields.find(kDeletedField);
  if (deleted == fields.end()) return false;
  const auto v = deleted->find("v");
  return v != deleted->end() && v->is_boolean() && v->get<bool>();
}

nlohmann::json merge_fields(const nlohmann::json& stored, const nlohmann::json& incoming) {
  nlohmann::json merged = stored.is_object() ? stored : nlohmann::json::object();
  if (const auto deleted = incoming.find(kDeletedField); deleted != incoming.end())
    lay_over(merged, kDeletedField, *deleted);
  // Stored {_deleted true at 5} with incoming {_deleted false at 7, title at 6} revives to both
  // entries; had the false come at 4, only the _deleted entry would be returned.
  if (is_deleted(merged)) return nlohmann::json{{kDeletedField, merged[kDeletedField]}};
  for (const auto& [name, entry] : incoming.items())
    if (name != kDeletedField) lay_over(merged, name, entry);
  return merged;
}

}  // namespace tidewell::service::account
