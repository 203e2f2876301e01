/*
 * Keeps event subscriptions in a vector: listen appends one under the next id, unlisten erases by
 * id and event, and of copies out those of one event.
 */
#include "src/bridge/event_listeners.h"

#include <algorithm>
#include <cctype>

namespace tidewell::bridge {

bool valid_event_name(std::string_view name) {
  return !name.empty() && std::ranges::all_of(name, [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

std::uint64_t EventListeners::listen(std::string event, std::uint64_t handler) {
  // Ids start at 1 and only grow, and clear leaves the counter alone, so no id is given twice in a
  // run.
  const std::uint64_t id = next_id_++;
  listeners_.push_back({id, std::move(event), handler});
  return id;
}

void EventListeners::unlisten(std::string_view event, std::uint64_t id) {
  // Both id and event must match; an unknown pair erases nothing.
  std::erase_if(listeners_, [&](const EventListener& l) { return l.id == id && l.event == event; });
}

std::vector<EventListener> EventListeners::of(std::string_view event) const {
  std::vector<EventListener> found;
  for (const auto& listener : listeners_)
    if (listener.event == event) found.push_back(listener);
  return found;
}

}  // namespace tidewell::bridge
