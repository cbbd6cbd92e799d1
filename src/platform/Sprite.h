// A sprite is a named picture; the SDL backend rasterises assets/<name>.svg.
// Sprites are interned: one stable object per name for the whole run.
#pragma once

#include <string>

class Sprite {
public:
    const std::string& name() const { return name_; }

    // The sprite called name (created on first use; never freed).
    static const Sprite* Get(const std::string& name);

private:
    explicit Sprite(std::string name) : name_(std::move(name)) {}
    std::string name_;
};
