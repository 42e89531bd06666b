// Sprites: named frames of PNG atlases ("knight/idle_0" is frame "idle_0" of assets/art/knight.png/.json).
// A missing atlas or frame is logged once and drawn as a visible placeholder. Display::Close drops the textures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Math.h"

struct SDL_Texture;

namespace engine {

class Describer;

struct Sprite {
    std::string name;
    SDL_Texture* texture = nullptr;  // null only before the display is open
    Rect rect;                       // pixels in the texture, from its top-left
    Vector2 pivot{0.5f, 0.5f};       // normalised, from the frame's bottom-left
    float pixelsPerUnit = 16;
    // 9-slice insets in pixels (left, bottom, right, top); zero when the frame is not sliced.
    Vector4 border;
    bool placeholder = false;
    // Size in world units.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

namespace Sprites {
// Never null: unknown names give the placeholder (logged once per name).
const Sprite* Find(std::string_view name);
bool Exists(std::string_view name);
const Sprite* Placeholder();
// Drops loaded atlases and their textures (the display is closing, or tests).
void Clear();
// Changes on every Clear, so cached lookups know to look again.
uint32_t Generation();
}  // namespace Sprites

// A sprite field: authored as its name, resolved on first use.
class SpriteRef {
public:
    SpriteRef() = default;
    SpriteRef(std::string n) : name_(std::move(n)) {}
    SpriteRef(const char* n) : name_(n) {}
    const std::string& name() const { return name_; }
    void SetName(std::string n) {
        name_ = std::move(n);
        cache_ = nullptr;
    }
    bool empty() const { return name_.empty(); }
    // nullptr for an empty reference, else never null.
    const Sprite* Get() const {
        if (name_.empty()) return nullptr;
        if (!cache_ || cacheGeneration_ != Sprites::Generation()) {
            cache_ = Sprites::Find(name_);
            cacheGeneration_ = Sprites::Generation();
        }
        return cache_;
    }
    bool operator==(const SpriteRef& o) const { return name_ == o.name_; }
    friend void DescribeField(Describer& d, const char* name, SpriteRef& ref);

private:
    std::string name_;
    mutable const Sprite* cache_ = nullptr;
    mutable uint32_t cacheGeneration_ = 0;
};

}  // namespace engine
