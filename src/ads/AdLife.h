// A liveness token for SDK callbacks that capture a component or manager: the
// owner clears it when it goes away, and late callbacks then do nothing. SDK
// callbacks only run while the main thread waits in AdSdkHost::Advance, so a
// check at the top of a callback cannot race with the owner's destruction.
#pragma once

#include <atomic>
#include <memory>

using AdLife = std::shared_ptr<std::atomic<bool>>;

inline AdLife MakeAdLife() {
    return std::make_shared<std::atomic<bool>>(true);
}
inline bool Alive(const AdLife& life) {
    return life && life->load();
}
