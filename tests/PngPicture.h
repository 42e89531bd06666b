// A PNG the program wrote (a screenshot), read back as RGBA pixels for the tests to look at.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace testutil {

class PngPicture {
public:
    explicit PngPicture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s_ = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~PngPicture() { SDL_FreeSurface(s_); }
    PngPicture(const PngPicture&) = delete;
    PngPicture& operator=(const PngPicture&) = delete;

    bool loaded() const { return s_ != nullptr; }
    int width() const { return s_ ? s_->w : 0; }
    int height() const { return s_ ? s_->h : 0; }
    SDL_Color At(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels of the box [x0, x1) x [y0, y1) (y down, clipped to the picture) for which `pred` holds.
    template <class Pred>
    int Count(int x0, int y0, int x1, int y1, Pred pred) const {
        int n = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, height()); ++y)
            for (int x = std::max(x0, 0); x < std::min(x1, width()); ++x) n += pred(At(x, y)) ? 1 : 0;
        return n;
    }
    bool SamePixels(const PngPicture& o) const {
        if (!s_ || !o.s_ || s_->w != o.s_->w || s_->h != o.s_->h) return false;
        for (int y = 0; y < s_->h; ++y)
            if (std::memcmp(static_cast<const uint8_t*>(s_->pixels) + y * s_->pitch,
                            static_cast<const uint8_t*>(o.s_->pixels) + y * o.s_->pitch, static_cast<std::size_t>(s_->w) * 4) != 0)
                return false;
        return true;
    }

private:
    SDL_Surface* s_ = nullptr;
};

}  // namespace testutil
