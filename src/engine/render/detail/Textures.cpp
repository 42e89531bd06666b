/*
 * Keeps decoded images by path or key and makes their textures when they are first asked for. Load
 * and Adopt fill one shared map, TextureOf and SilhouetteOf add textures once a renderer exists,
 * and ImageOf leads from a texture back to its image. Image pointers stay good until Clear, which
 * empties everything, after which images must be loaded again.
 */
#include "engine/render/detail/Textures.h"

#include <SDL.h>
#include <SDL_image.h>

#include <map>
#include <memory>
#include <unordered_map>

#include "engine/Display.h"

namespace engine::detail::Textures {
namespace {
struct Cache {
    std::map<std::string, std::unique_ptr<Image>> images;
    // Pointers without ownership. They stay good as the map grows, because each Image lives in its
    // own allocation. Silhouettes are not entered here.
    std::unordered_map<SDL_Texture*, Image*> byTexture;
    // The pixels are given back when the process ends, so that the leak checker sees only real leaks.
    // Textures belong to their renderer, which frees them, and may already be gone here.
    ~Cache() {
        for (auto& [key, image] : images) SDL_FreeSurface(image->surface);
    }
};
Cache& C() {
    static Cache c;
    return c;
}

// Takes over the surface and returns it or a converted one; the old one is freed even when the
// conversion fails and gives null. Code that steps through pixels four bytes at a time relies on
// this format.
SDL_Surface* ToRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return c;
}
}  // namespace

// A failed read is kept too, with its error text, so a missing file is not opened again until
// Clear.
Image* Load(const std::string& path) {
    auto& images = C().images;
    auto it = images.find(path);
    if (it != images.end()) return it->second.get();
    auto img = std::make_unique<Image>();
    img->path = path;
    img->surface = ToRgba(IMG_Load(path.c_str()));
    if (img->surface) {
        img->width = img->surface->w;
        img->height = img->surface->h;
    } else {
        img->error = IMG_GetError();
    }
    Image* raw = img.get();
    images.emplace(path, std::move(img));
    return raw;
}

// Takes ownership of the surface in either case: for a known key the new one is freed and the
// first image wins.
Image* Adopt(const std::string& key, SDL_Surface* surface) {
    auto& images = C().images;
    auto it = images.find(key);
    if (it != images.end()) {
        SDL_FreeSurface(surface);
        return it->second.get();
    }
    auto img = std::make_unique<Image>();
    img->path = key;
    img->surface = ToRgba(surface);
    if (img->surface) {
        img->width = img->surface->w;
        img->height = img->surface->h;
    }
    Image* raw = img.get();
    images.emplace(key, std::move(img));
    return raw;
}

SDL_Texture* TextureOf(Image* image) {
    if (!image || !image->surface) return nullptr;
    if (image->texture) return image->texture;
    SDL_Renderer* r = Display::Renderer();
    if (!r) return nullptr;
    // A failed creation leaves null, so the next call tries again.
    image->texture = SDL_CreateTextureFromSurface(r, image->surface);
    if (image->texture) {
        SDL_SetTextureBlendMode(image->texture, SDL_BLENDMODE_BLEND);
        C().byTexture[image->texture] = image;
    }
    return image->texture;
}

SDL_Texture* SilhouetteOf(Image* image) {
    if (!image || !image->surface) return nullptr;
    if (image->silhouette) return image->silhouette;
    SDL_Renderer* r = Display::Renderer();
    if (!r) return nullptr;
    // Works on a duplicate, because the image's own pixels are still needed. Only the three colour
    // bytes turn white; the alpha keeps the shape.
    SDL_Surface* s = SDL_DuplicateSurface(image->surface);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) row[x * 4] = row[x * 4 + 1] = row[x * 4 + 2] = 255;
    }
    SDL_UnlockSurface(s);
    image->silhouette = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (image->silhouette) SDL_SetTextureBlendMode(image->silhouette, SDL_BLENDMODE_BLEND);
    return image->silhouette;
}

Image* ImageOf(SDL_Texture* texture) {
    auto& m = C().byTexture;
    auto it = m.find(texture);
    return it == m.end() ? nullptr : it->second;
}

// Must run while the renderer still exists, since SDL frees a renderer's textures along with it.
// Emptying the map afterwards keeps the cache's destructor from freeing the surfaces again.
void Clear() {
    for (auto& [path, img] : C().images) {
        if (img->texture) SDL_DestroyTexture(img->texture);
        if (img->silhouette) SDL_DestroyTexture(img->silhouette);
        if (img->surface) SDL_FreeSurface(img->surface);
    }
    C().images.clear();
    C().byTexture.clear();
}

}  // namespace engine::detail::Textures
