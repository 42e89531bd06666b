#include "engine/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <functional>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace engine::Display {
namespace {
struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    bool headless = true;
    int width = 0, height = 0;
};
State& S() {
    static State s;
    return s;
}

std::optional<Key> MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_a: return Key::A;
        case SDLK_d: return Key::D;
        case SDLK_SPACE: return Key::Space;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_p: return Key::P;
        case SDLK_l: return Key::L;
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_RETURN: return Key::Return;
        default: return std::nullopt;
    }
}

// Whether an OpenGL renderer's driver rasterises on the CPU (Mesa's llvmpipe, softpipe and swrast).
bool IsSoftwareOpenGL(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!glGetString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER
    const auto* name = reinterpret_cast<const char*>(glGetString(kGlRenderer));
    if (!name) return false;
    std::string n(name);
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("Software Rasterizer") != std::string::npos || n.find("swrast") != std::string::npos;
}

void SetFocus(bool focused) {
    if (Application::isFocused == focused) return;
    Application::isFocused = focused;
    World::Get().BroadcastFocus(focused);
}
}  // namespace

bool Open(bool headless, int width, int height, const std::string& title) {
    State& s = S();
    s.headless = headless;
    s.width = width;
    s.height = height;
    if (headless) {
        s.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s.surface) {
            Log::Error(std::string("[Display] cannot create the headless surface: ") + SDL_GetError());
            return false;
        }
        s.renderer = SDL_CreateSoftwareRenderer(s.surface);
        if (!s.renderer) {
            Log::Error(std::string("[Display] cannot create the software renderer: ") + SDL_GetError());
            return false;
        }
        Application::isFocused = true;
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("[Display] SDL video does not start: ") + SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel art stays crisp
    auto openWindow = [&] {
        s.window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!s.window) Log::Error(std::string("[Display] cannot open a window: ") + SDL_GetError());
        return s.window != nullptr;
    };
    if (!openWindow()) return false;
    // A renderer the player chose (SDL_RENDER_DRIVER) is taken as it is.
    const char* chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (s.renderer && !(chosen && *chosen) && IsSoftwareOpenGL(s.renderer)) {
        // OpenGL without a GPU rasterises on the CPU through a general pipeline and copies every frame out
        // again; the game's own software path, presented straight to the window, costs a fraction of that.
        Log::Info("[Display] OpenGL is drawn in software here: the game draws in software itself");
        SDL_DestroyRenderer(s.renderer);
        s.renderer = nullptr;
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!openWindow()) return false;
    }
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        Log::Error(std::string("[Display] cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_GetRendererOutputSize(s.renderer, &s.width, &s.height);
    // Focus starts from the window's real state: a first focus event may never come.
    Application::isFocused = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return true;
}

namespace {
std::vector<std::function<void()>>& CloseListeners() {
    static std::vector<std::function<void()>> l;
    return l;
}
}  // namespace

void AddCloseListener(std::function<void()> listener) { CloseListeners().push_back(std::move(listener)); }

void Close() {
    State& s = S();
    // Textures belong to the renderer: drop them (and every cached sprite lookup) before it goes.
    if (s.renderer)
        for (auto& l : CloseListeners()) l();
    Sprites::Clear();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.surface) SDL_FreeSurface(s.surface);
    s = State{};
}

bool IsOpen() { return S().renderer != nullptr; }
bool IsHeadless() { return S().headless; }
SDL_Renderer* Renderer() { return S().renderer; }
SDL_Window* Window() { return S().window; }
int Width() { return S().width; }

uint32_t PixelFormat() {
    State& s = S();
    if (s.surface) return s.surface->format->format;
    SDL_RendererInfo info;
    if (s.renderer && s.window && SDL_GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        return SDL_GetWindowPixelFormat(s.window);
    return SDL_PIXELFORMAT_ARGB8888;
}
int Height() { return S().height; }

bool PollEvents() {
    State& s = S();
    if (!s.window) return true;
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // Text editing keys repeat while held, as in any text box.
                if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_BACKSPACE) Input::AddInputString("\b");
                if (e.type == SDL_KEYDOWN && (e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER))
                    Input::AddInputString("\n");
                if (e.key.repeat) break;
                if (auto k = MapKey(e.key.keysym.sym)) Input::SetKey(*k, e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEMOTION: {
                int w, h;
                SDL_GetWindowSize(s.window, &w, &h);
                float sx = static_cast<float>(s.width) / std::max(1, w), sy = static_cast<float>(s.height) / std::max(1, h);
                Input::SetMousePosition({e.motion.x * sx, s.height - e.motion.y * sy});
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                int w, h;
                SDL_GetWindowSize(s.window, &w, &h);
                float sx = static_cast<float>(s.width) / std::max(1, w), sy = static_cast<float>(s.height) / std::max(1, h);
                Input::SetMousePosition({e.button.x * sx, s.height - e.button.y * sy});
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : (e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
                Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: {
                float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Input::AddMouseScroll({e.wheel.preciseX * dir, e.wheel.preciseY * dir});
                break;
            }
            case SDL_TEXTINPUT: Input::AddInputString(e.text.text); break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                // Finger ids from 1 up: 0 is the mouse.
                Input::SetTouch(static_cast<int>(e.tfinger.fingerId % 1000) + 1,
                                {e.tfinger.x * s.width, (1 - e.tfinger.y) * s.height}, e.type != SDL_FINGERUP);
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) SetFocus(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) SetFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) SDL_GetRendererOutputSize(s.renderer, &s.width, &s.height);
                break;
            default: break;
        }
    }
    return open;
}

void Present() {
    if (S().renderer) SDL_RenderPresent(S().renderer);
}

bool SaveScreenshot(const std::string& path) {
    State& s = S();
    if (!s.renderer) {
        Log::Error("[Display] no renderer for a screenshot");
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) return false;
    bool ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("[Display] cannot write the screenshot " + path + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine::Display
