// The UI's fonts through SDL2_ttf: DejaVu Sans (regular, bold, oblique) with WenQuanYi Micro Hei as the
// fallback for the glyphs DejaVu lacks (Chinese, Japanese, Korean). Fonts are opened per pixel size from
// files read once; rendered runs of text are kept as textures while they are in use.
#pragma once

#include <cstddef>
#include <string>

struct _TTF_Font;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine::Fonts {

// Faces: bit 0 bold, bit 1 italic, bit 2 the CJK fallback family.
constexpr int kBold = 1, kItalic = 2, kCjk = 4;

// Whether SDL2_ttf runs and the main font loaded; logged once when not.
bool Ready();
// The face that draws `codepoint`: DejaVu when it has the glyph, else WenQuanYi when that has it, else DejaVu.
int FaceFor(char32_t codepoint, bool bold, bool italic);
// A face at a pixel size (1..512); nullptr when fonts are not ready.
_TTF_Font* Get(int face, int pixelSize);
// The family name the font file gives ("DejaVu Sans", "WenQuanYi Micro Hei").
std::string FamilyName(int face);

struct RunTexture {
    SDL_Texture* texture = nullptr;  // white text on clear; tint with colour and alpha modulation
    int width = 0, height = 0;
};
// The rendered text of one run, made once and reused while it keeps being drawn.
RunTexture RunTextureFor(SDL_Renderer* renderer, int face, int pixelSize, const std::string& utf8);
// Once per drawn frame: forgets run textures that have gone unused for two seconds of frames.
void EndFrame();
// Destroys every cached texture (the display closes).
void DropTextures();
std::size_t CachedTextureCount();

}  // namespace engine::Fonts
