// Atlases: assets/art/<atlas>.json names frames of assets/art/<image>.png.
//   {"image": "knight.png", "pixelsPerUnit": 16,
//    "frames": {"idle_0": {"rect": [x, y, w, h], "pivot": [px, py], "border": [l, b, r, t]}}}
// Rects are pixels from the image's top-left; pivots run 0..1 from the frame's bottom-left.
#include <SDL.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "engine/Assets.h"
#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/detail/Json.h"
#include "engine/render/detail/SpriteUpload.h"
#include "engine/render/detail/Textures.h"

namespace engine {
namespace {
using detail::Json;
namespace Tex = detail::Textures;

// One parsed atlas file, kept even when reading failed so that the failure is remembered too.
struct Atlas {
    std::string file;  // "art/knight.json", for log lines
    bool ok = false;   // the JSON was read
    // Why ok is false; Lookup puts it in the log line of each sprite name that needed this atlas.
    std::string problem;
    // Stays null until the JSON has been accepted, so code that walks the atlases must check it.
    Tex::Image* image = nullptr;
    // Sprites are held by pointer, so the addresses given out stay valid until Clear.
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> frames;
};

struct State {
    std::map<std::string, std::unique_ptr<Atlas>, std::less<>> atlases;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> missing;  // placeholders by requested name
    std::set<std::string> logged;
    std::unique_ptr<Sprite> placeholder;
    // Set when sprites may still lack textures, and cleared by UploadPendingSprites once a
    // renderer exists.
    bool uploadPending = false;
    // Starts at 1 while RenderSystem's stored copies start at 0, so its first comparison always
    // differs, harmlessly, as its textures are still null.
    uint32_t generation = 1;
};
State& S() {
    static State s;
    return s;
}

void LogOnce(const std::string& key, const std::string& text) {
    if (S().logged.insert(key).second) Log::Error(text);
}

// Magenta and black squares: impossible to mistake for art.
SDL_Surface* MakeChecker(int size, int cell) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    for (int y = 0; y < size; ++y) {
        // Rows are stepped by pitch, in bytes, because a surface row may be wider than its pixels.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < size; ++x) {
            // With 4-pixel cells, pixel (5, 0) gives 1 + 0, odd, so dark; pixel (5, 5) gives 1 +
            // 1, even, so magenta.
            bool on = ((x / cell) + (y / cell)) % 2 == 0;
            row[x] = on ? SDL_MapRGBA(s->format, 255, 0, 255, 255) : SDL_MapRGBA(s->format, 24, 0, 24, 255);
        }
    }
    return s;
}

Sprite* PlaceholderSprite() {
    State& s = S();
    if (!s.placeholder) {
        s.placeholder = std::make_unique<Sprite>();
        s.placeholder->name = "<placeholder>";
        s.placeholder->rect = Rect(0, 0, 16, 16);
        s.placeholder->placeholder = true;
    }
    // Tested apart from the creation above: a placeholder first made without a texture gets
    // another try on each later call.
    if (!s.placeholder->texture) {
        Tex::Image* img = Tex::Adopt("<placeholder>", MakeChecker(16, 4));
        s.placeholder->texture = Tex::TextureOf(img);
    }
    return s.placeholder.get();
}

// Writes a and b only after both values pass, so on failure the caller's defaults survive.
bool ReadPair(const Json& j, float& a, float& b) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    a = j[0].get<float>();
    b = j[1].get<float>();
    return true;
}

Atlas* LoadAtlas(const std::string& atlasName) {
    State& s = S();
    auto it = s.atlases.find(atlasName);
    if (it != s.atlases.end()) return it->second.get();
    auto atlas = std::make_unique<Atlas>();
    Atlas* a = atlas.get();
    // Stored before anything is read, so a broken atlas is not read again on each lookup; it stays
    // broken until Clear.
    s.atlases.emplace(atlasName, std::move(atlas));
    a->file = "art/" + atlasName + ".json";

    std::string text;
    if (!Assets::ReadText(Assets::Path(a->file), text)) {
        a->problem = "cannot read " + a->file;
        return a;
    }
    Json j;
    try {
        j = Json::parse(text);
    } catch (const std::exception& e) {
        a->problem = a->file + " does not parse: " + e.what();
        return a;
    }
    if (!j.is_object() || !j.contains("frames") || !j["frames"].is_object()) {
        a->problem = a->file + " has no \"frames\" object";
        return a;
    }
    a->ok = true;
    float ppu = 16;
    if (auto p = j.find("pixelsPerUnit"); p != j.end()) {
        if (p->is_number() && p->get<float>() > 0) ppu = p->get<float>();
        else Log::Error("[Sprites] " + a->file + ": \"pixelsPerUnit\" must be a positive number; 16 is used");
    }
    // The default image is named after the last part of the atlas name and sought beside the JSON:
    // "rooms/cave" gives cave.png in art/rooms. Without a slash, rfind's npos plus 1 wraps to 0
    // and the whole name is used.
    std::string image = j.value("image", atlasName.substr(atlasName.rfind('/') + 1) + ".png");
    std::string imagePath = (std::filesystem::path(Assets::Path(a->file)).parent_path() / image).string();
    a->image = Tex::Load(imagePath);
    if (!a->image->surface)
        Log::Error("[Sprites] " + a->file + ": cannot load the image " + image + " (" + a->image->error +
                   "); its frames are drawn as placeholders");

    for (auto& [name, f] : j["frames"].items()) {
        auto sp = std::make_unique<Sprite>();
        sp->name = atlasName + "/" + name;
        sp->pixelsPerUnit = ppu;
        // A missing "rect" reads as null and a frame that is no object gives a null pointer; both
        // end as a bad rect below.
        const Json* rect = f.is_object() ? &f["rect"] : nullptr;
        bool good = rect && rect->is_array() && rect->size() == 4;
        if (good)
            for (auto& v : *rect) good = good && v.is_number();
        if (good) {
            sp->rect = Rect((*rect)[0].get<float>(), (*rect)[1].get<float>(), (*rect)[2].get<float>(),
                            (*rect)[3].get<float>());
            good = sp->rect.width > 0 && sp->rect.height > 0;
            // The limits are known only when the image loaded. A rect may touch the edge: x 48
            // with width 16 fits an image 64 wide.
            if (a->image->surface)
                good = good && sp->rect.x >= 0 && sp->rect.y >= 0 && sp->rect.xMax() <= a->image->width &&
                       sp->rect.yMax() <= a->image->height;
        }
        if (!good) {
            Log::Error("[Sprites] " + a->file + ": frame '" + name + "' has a bad \"rect\"; it is drawn as a placeholder");
            // The frame is left out of the map, so Find later reports it as absent and returns a
            // named placeholder.
            continue;
        }
        if (f.contains("pivot") && !ReadPair(f["pivot"], sp->pivot.x, sp->pivot.y))
            Log::Error("[Sprites] " + a->file + ": frame '" + name + "' has a bad \"pivot\"; the centre is used");
        if (auto b = f.find("border"); b != f.end()) {
            if (b->is_array() && b->size() == 4 && (*b)[0].is_number() && (*b)[1].is_number() && (*b)[2].is_number() &&
                (*b)[3].is_number())
                sp->border = Vector4((*b)[0].get<float>(), (*b)[1].get<float>(), (*b)[2].get<float>(), (*b)[3].get<float>());
            else
                Log::Error("[Sprites] " + a->file + ": frame '" + name + "' has a bad \"border\"");
        }
        // Without the image the frame keeps its rect, scale and pivot, but is drawn with the
        // checker texture and Exists denies it.
        sp->placeholder = !a->image->surface;
        a->frames.emplace(name, std::move(sp));
    }
    // The flag goes up before the call: with no renderer yet the call returns early, and the flag
    // makes RenderSystem::Render finish the job in a later frame.
    s.uploadPending = true;
    detail::UploadPendingSprites();
    return a;
}

// A placeholder that keeps the requested name, so log lines and debug views still say what was meant.
const Sprite* Missing(std::string_view name) {
    State& s = S();
    auto it = s.missing.find(name);
    if (it != s.missing.end()) {
        // The entry may date from before there was a renderer, so its texture is filled in when it
        // can be had.
        if (!it->second->texture) it->second->texture = PlaceholderSprite()->texture;
        return it->second.get();
    }
    auto sp = std::make_unique<Sprite>(*PlaceholderSprite());
    sp->name = std::string(name);
    if (!sp->texture) s.uploadPending = true;
    // Taken before the move below empties sp; the map then owns the sprite.
    const Sprite* raw = sp.get();
    s.missing.emplace(std::string(name), std::move(sp));
    return raw;
}

const Sprite* Lookup(std::string_view name, bool log) {
    std::string n(name);
    std::size_t slash = n.rfind('/');
    // The last slash splits the name, so atlas names may hold slashes themselves:
    // "rooms/cave/door" is frame "door" of atlas "rooms/cave". An empty atlas or frame part is
    // refused.
    if (slash == std::string::npos || slash == 0 || slash + 1 == n.size()) {
        if (log) LogOnce(n, "[Sprites] bad sprite name '" + n + "': expected \"atlas/frame\"");
        return nullptr;
    }
    Atlas* a = LoadAtlas(n.substr(0, slash));
    if (!a->ok) {
        if (log) LogOnce(n, "[Sprites] " + a->problem + " (sprite '" + n + "')");
        return nullptr;
    }
    auto it = a->frames.find(std::string_view(n).substr(slash + 1));
    if (it == a->frames.end()) {
        if (log) LogOnce(n, "[Sprites] " + a->file + " has no frame '" + n.substr(slash + 1) + "' (sprite '" + n + "')");
        return nullptr;
    }
    Sprite* sp = it->second.get();
    // Covers sprites whose texture was not available when their atlas was loaded.
    if (!sp->texture && !sp->placeholder) sp->texture = Tex::TextureOf(a->image);
    if (sp->placeholder && !sp->texture) sp->texture = PlaceholderSprite()->texture;
    return sp;
}
}  // namespace

namespace detail {
void UploadPendingSprites() {
    State& s = S();
    // Returning without a renderer leaves the flag set, so the request is not lost.
    if (!s.uploadPending || !Display::Renderer()) return;
    s.uploadPending = false;
    SDL_Texture* ph = PlaceholderSprite()->texture;
    for (auto& [name, a] : s.atlases) {
        SDL_Texture* t = a->image ? Tex::TextureOf(a->image) : nullptr;
        // Every atlas is revisited, not just the newest, since earlier ones may have been loaded
        // before the renderer existed.
        for (auto& [fname, sp] : a->frames) sp->texture = sp->placeholder ? ph : t;
    }
    for (auto& [name, sp] : s.missing) sp->texture = ph;
}
}  // namespace detail

namespace Sprites {

// Never returns null: a failed lookup is logged once per name and answered with a placeholder
// carrying that name.
const Sprite* Find(std::string_view name) {
    if (const Sprite* sp = Lookup(name, true)) return sp;
    return Missing(name);
}

// Loads the atlas if needed. A failed lookup is not logged here, though LoadAtlas still reports
// bad frames or images.
bool Exists(std::string_view name) {
    const Sprite* sp = Lookup(name, false);
    return sp && !sp->placeholder;
}

const Sprite* Placeholder() { return PlaceholderSprite(); }

// Destroys every sprite, so pointers obtained from Find or Placeholder before this call must not
// be used afterwards. Forgetting the logged names lets the same problems be reported again.
void Clear() {
    State& s = S();
    s.atlases.clear();
    s.missing.clear();
    s.logged.clear();
    s.placeholder.reset();
    s.uploadPending = false;
    // Tells holders of renderer textures that theirs are gone: RenderSystem compares this number
    // and drops its old pointers without destroying them.
    ++s.generation;
    detail::Textures::Clear();
}

uint32_t Generation() { return S().generation; }

}  // namespace Sprites

}  // namespace engine
