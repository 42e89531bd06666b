#include "engine/ui/Fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/Log.h"

namespace engine::Fonts {
namespace {

constexpr const char* kDejaVuDir = "/usr/share/fonts/truetype/dejavu/";
const char* const kDejaVuFiles[4] = {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                                     "DejaVuSans-BoldOblique.ttf"};
constexpr const char* kCjkFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct CachedRun {
    RunTexture run;
    long lastUse = 0;
};

struct State {
    bool tried = false, ready = false, cjkReady = false;
    std::vector<char> files[5];  // four DejaVu faces, then WenQuanYi
    std::map<std::pair<int, int>, TTF_Font*> fonts;
    std::unordered_map<char32_t, int> faceOf;  // code point -> 0 main, 1 fallback, 2 neither
    std::unordered_map<std::string, CachedRun> runs;
    SDL_Renderer* runsRenderer = nullptr;
    long frame = 0;
    bool startedTtf = false;
    // The faces are given back when the process ends, so that the leak checker sees only real leaks. Run
    // textures belong to their renderer, which frees them, and may already be gone here.
    ~State() {
        for (auto& [key, font] : fonts) TTF_CloseFont(font);
        if (startedTtf) TTF_Quit();
    }
};
State& S() {
    static State s;
    return s;
}

bool ReadFile(const std::string& path, std::vector<char>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

// The file a face is opened from: a missing DejaVu variant falls back to the regular file with a synthetic style.
int FileOf(int face, int& syntheticStyle) {
    State& s = S();
    syntheticStyle = 0;
    if (face & kCjk) {
        if (face & kBold) syntheticStyle |= TTF_STYLE_BOLD;
        if (face & kItalic) syntheticStyle |= TTF_STYLE_ITALIC;
        return 4;
    }
    int variant = face & 3;
    if (!s.files[variant].empty()) return variant;
    if (face & kBold) syntheticStyle |= TTF_STYLE_BOLD;
    if (face & kItalic) syntheticStyle |= TTF_STYLE_ITALIC;
    return 0;
}

std::string RunKey(int face, int px, const std::string& utf8) {
    std::string key = std::to_string(face) + ':' + std::to_string(px) + ':';
    key += utf8;
    return key;
}

}  // namespace

bool Ready() {
    State& s = S();
    if (s.tried) return s.ready;
    s.tried = true;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("[UI] SDL2_ttf does not start: ") + TTF_GetError());
            return false;
        }
        s.startedTtf = true;
    }
    for (int i = 0; i < 4; ++i) ReadFile(std::string(kDejaVuDir) + kDejaVuFiles[i], s.files[i]);
    if (s.files[0].empty()) {
        Log::Error(std::string("[UI] the main font is missing: ") + kDejaVuDir + kDejaVuFiles[0]);
        return false;
    }
    s.cjkReady = ReadFile(kCjkFile, s.files[4]);
    if (!s.cjkReady) Log::Error(std::string("[UI] the CJK fallback font is missing: ") + kCjkFile);
    s.ready = true;
    return true;
}

TTF_Font* Get(int face, int px) {
    if (!Ready()) return nullptr;
    State& s = S();
    if ((face & kCjk) && !s.cjkReady) face &= ~kCjk;
    px = std::clamp(px, 1, 512);
    auto key = std::make_pair(face, px);
    if (auto it = s.fonts.find(key); it != s.fonts.end()) return it->second;
    int style = 0;
    int file = FileOf(face, style);
    const auto& bytes = s.files[file];
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontIndexRW(rw, 1, px, 0) : nullptr;
    if (!font) {
        Log::Error(std::string("[UI] cannot open a font face: ") + TTF_GetError());
        return nullptr;
    }
    if (style) TTF_SetFontStyle(font, style);
    s.fonts[key] = font;
    return font;
}

int FaceFor(char32_t cp, bool bold, bool italic) {
    int style = (bold ? kBold : 0) | (italic ? kItalic : 0);
    if (!Ready()) return style;
    State& s = S();
    auto it = s.faceOf.find(cp);
    if (it == s.faceOf.end()) {
        int which = 2;
        if (TTF_GlyphIsProvided32(Get(0, 16), cp)) which = 0;
        else if (s.cjkReady && TTF_GlyphIsProvided32(Get(kCjk, 16), cp)) which = 1;
        it = s.faceOf.emplace(cp, which).first;
    }
    return it->second == 1 ? (style | kCjk) : style;
}

std::string FamilyName(int face) {
    TTF_Font* f = Get(face, 16);
    const char* n = f ? TTF_FontFaceFamilyName(f) : nullptr;
    return n ? n : "";
}

RunTexture RunTextureFor(SDL_Renderer* renderer, int face, int px, const std::string& utf8) {
    State& s = S();
    if (!renderer || utf8.empty()) return {};
    if (renderer != s.runsRenderer) {
        DropTextures();
        s.runsRenderer = renderer;
    }
    std::string key = RunKey(face, px, utf8);
    if (auto it = s.runs.find(key); it != s.runs.end()) {
        it->second.lastUse = s.frame;
        return it->second.run;
    }
    CachedRun entry;
    entry.lastUse = s.frame;
    if (TTF_Font* font = Get(face, px)) {
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface) {
            entry.run.texture = SDL_CreateTextureFromSurface(renderer, surface);
            entry.run.width = surface->w;
            entry.run.height = surface->h;
            if (entry.run.texture) SDL_SetTextureBlendMode(entry.run.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surface);
        }
    }
    // A run that cannot be drawn is remembered too, so it is not retried every frame.
    s.runs.emplace(std::move(key), entry);
    return entry.run;
}

void EndFrame() {
    State& s = S();
    ++s.frame;
    // Runs not drawn for two seconds' worth of frames are let go, looked for once in that time. Texts that
    // change as they are shown (the level clock, counters) would otherwise keep one texture per value they
    // ever had, and a texture of text weighs tens of kilobytes.
    constexpr long kUnusedFrames = 120;
    if (s.frame % kUnusedFrames != 0) return;
    for (auto it = s.runs.begin(); it != s.runs.end();) {
        if (s.frame - it->second.lastUse > kUnusedFrames) {
            if (it->second.run.texture) SDL_DestroyTexture(it->second.run.texture);
            it = s.runs.erase(it);
        } else {
            ++it;
        }
    }
}

void DropTextures() {
    State& s = S();
    for (auto& [key, entry] : s.runs)
        if (entry.run.texture) SDL_DestroyTexture(entry.run.texture);
    s.runs.clear();
    s.runsRenderer = nullptr;
}

std::size_t CachedTextureCount() { return S().runs.size(); }

}  // namespace engine::Fonts
