#pragma once
// The page's event subscriptions as the host keeps them: each "listen" gets a
// new numeric id and names the page's callback that receives the event.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tidewell::bridge {

struct EventListener {
  std::uint64_t id;       // the subscription's id, given back to the page
  std::string event;      // the event's name
  std::uint64_t handler;  // the page's callback id
};

// Event names: letters, digits and "-", "/", ":", "_"; not empty.
bool valid_event_name(std::string_view name);

class EventListeners {
 public:
  std::uint64_t listen(std::string event, std::uint64_t handler);
  void unlisten(std::string_view event, std::uint64_t id);
  // A page that goes away takes its callbacks with it.
  void clear() { listeners_.clear(); }
  std::vector<EventListener> of(std::string_view event) const;

 private:
  std::uint64_t next_id_ = 1;
  std::vector<EventListener> listeners_;
};

}  // namespace tidewell::bridge
