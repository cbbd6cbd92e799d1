// Sprite interning.
#include "platform/Sprite.h"

#include <map>
#include <memory>
#include <mutex>

// Finds or creates the sprite under one mutex; the map's unique_ptr keeps its address stable as
// entries are added.
const Sprite* Sprite::Get(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Sprite>> sprites;
    std::lock_guard lock(mutex);
    auto& slot = sprites[name];
    if (!slot) slot.reset(new Sprite(name));
    return slot.get();
}
