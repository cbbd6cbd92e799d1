// A multicast event of the ad SDK stand-ins, like the SDKs' own events: handlers
// are added and removed from any thread and invoked on the SDK thread.
#pragma once

#include <functional>
#include <mutex>
#include <utility>
#include <vector>

namespace AdSdk {

using EventToken = int;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler handler) {
        std::lock_guard lock(mutex_);
        const EventToken token = ++next_;
        handlers_.emplace_back(token, std::move(handler));
        return token;
    }

    // Removing an unknown or already removed token does nothing.
    void Remove(EventToken token) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [token](const auto& h) { return h.first == token; });
    }

    void Clear() {
        std::lock_guard lock(mutex_);
        handlers_.clear();
    }

    size_t Count() const {
        std::lock_guard lock(mutex_);
        return handlers_.size();
    }

    // Handlers run without the lock held, so they may add or remove handlers.
    void Invoke(Args... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(mutex_);
            copy.reserve(handlers_.size());
            for (const auto& h : handlers_) copy.push_back(h.second);
        }
        for (auto& h : copy) {
            if (h) h(args...);
        }
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<EventToken, Handler>> handlers_;
    EventToken next_ = 0;
};

}  // namespace AdSdk
