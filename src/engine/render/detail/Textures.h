// Engine-private: PNG images kept as surfaces and uploaded as textures to the current renderer.
// Every texture of the game goes through here, so that closing the display can drop them all at once.
#pragma once

#include <cstdint>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace engine::detail::Textures {

struct Image {
    std::string path;          // as asked for
    SDL_Surface* surface = nullptr;  // RGBA32; null when the file could not be read
    SDL_Texture* texture = nullptr;  // null until a renderer exists
    SDL_Texture* silhouette = nullptr;  // white with the image's alpha, for colour flashes
    std::string error;
    int width = 0, height = 0;
};

// Loads (once) a PNG by absolute path. Never null; check `surface` for success.
Image* Load(const std::string& path);
// Adopts a surface made in code under a unique key (placeholders, light gradients).
Image* Adopt(const std::string& key, SDL_Surface* surface);
// The texture on the current renderer, made on first use; null without a renderer or an image.
SDL_Texture* TextureOf(Image* image);
SDL_Texture* SilhouetteOf(Image* image);
// The image a texture was made from, or null.
Image* ImageOf(SDL_Texture* texture);
// Destroys every texture and surface (the display is closing, tests).
void Clear();

}  // namespace engine::detail::Textures
