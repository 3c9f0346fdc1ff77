#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of handlers that a control calls when something happens to it
/// (a click, a new value). Scene builders bind the handlers.
template <typename... Args>
class UiEvent {
 public:
  using Handler = std::function<void(Args...)>;

  void add(Handler handler) { handlers_.push_back(std::move(handler)); }
  void clear() { handlers_.clear(); }
  std::size_t size() const { return handlers_.size(); }
  bool empty() const { return handlers_.empty(); }

  /// Calls the handlers in the order they were added. A handler may add or
  /// clear handlers; that takes effect from the next call on.
  void invoke(Args... args) const {
    const std::vector<Handler> calling = handlers_;
    for (const Handler& handler : calling)
      if (handler) handler(args...);
  }

 private:
  std::vector<Handler> handlers_;
};

}  // namespace engine
