// A shared_ptr that one thread stores and another loads: the load, store and
// exchange of std::atomic<std::shared_ptr>, kept behind a mutex so that every
// standard library this game builds with (the browser's included) has it.
#pragma once

#include <memory>
#include <mutex>
#include <utility>

template <class T>
class SharedSlot {
public:
    SharedSlot() = default;
    SharedSlot(const SharedSlot&) = delete;
    SharedSlot& operator=(const SharedSlot&) = delete;

    std::shared_ptr<T> load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    void store(std::shared_ptr<T> value) { exchange(std::move(value)); }
    // The old value is released by the caller, outside the lock: its
    // destructor may take other locks.
    std::shared_ptr<T> exchange(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        value_.swap(value);
        return value;
    }
    SharedSlot& operator=(std::shared_ptr<T> value) {
        store(std::move(value));
        return *this;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};
