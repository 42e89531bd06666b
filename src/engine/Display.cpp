/*
 * Holds the program's single output: an SDL window with its renderer, or, headless, a memory
 * surface with a software renderer. Open fills one static State that the other functions reach
 * through S(), and Close releases it and puts the defaults back. PollEvents drains SDL's queue and
 * hands keys, mouse, touch and pads to Input, with positions in output pixels and y counted upward
 * from the bottom. SetFocus is registered with Input by Open and passes focus changes on to the
 * World. The output size follows the renderer, while the windowed size is kept apart so that
 * leaving full screen can restore it.
 */
#include "engine/Display.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <map>
#include <functional>
#include <vector>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/World.h"

namespace engine::Display {
namespace {
// A headless State has a surface and no window, a windowed one the reverse; both have a renderer.
// The defaults are also what callers see before Open and after Close, so IsHeadless is true then.
struct State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* surface = nullptr;  // headless target
    bool headless = true;
    // Output size in renderer pixels, which on a high-DPI display can be larger than the window's
    // own size.
    int width = 0, height = 0;
    bool fullscreen = false;
    // In window units, not output pixels, because it goes back into SDL_SetWindowSize.
    int windowedW = 0, windowedH = 0;
    std::function<void(bool)> fullscreenListener;
    bool padsOpen = false;
    // Keyed by instance id, which stays the same for as long as a pad is connected, unlike a
    // device index. The map owns the open handles: RemovePad and ClosePads close them.
    std::map<SDL_JoystickID, SDL_GameController*> pads;
    bool cursorHidden = false;
};
State& S() {
    static State s;
    return s;
}

// Whether an OpenGL renderer's driver rasterises on the CPU (Mesa's llvmpipe, softpipe and swrast).
bool IsSoftwareOpenGL(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Comparing six characters takes in "opengl", "opengles" and "opengles2" alike; other drivers
    // are never asked for a GL string.
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0) return false;
    using GetString = const unsigned char* (*)(unsigned int);
    // Looked up at run time, so nothing here links against OpenGL. The call needs a current GL
    // context, hence the check comes right after the renderer is made.
    auto glGetString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!glGetString) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;  // GL_RENDERER
    const auto* name = reinterpret_cast<const char*>(glGetString(kGlRenderer));
    if (!name) return false;
    std::string n(name);
    return n.find("llvmpipe") != std::string::npos || n.find("softpipe") != std::string::npos ||
           n.find("Software Rasterizer") != std::string::npos || n.find("swrast") != std::string::npos;
}

// Acts on changes only, so a repeated report is not broadcast twice. The flag is set first, so
// that whoever receives the broadcast already reads the new state.
void SetFocus(bool focused) {
    if (Application::isFocused == focused) return;
    Application::isFocused = focused;
    World::Get().BroadcastFocus(focused);
}
}  // namespace

// When a later step fails, what was already created stays in State, and Close releases it.
bool Open(bool headless, int width, int height, const std::string& title) {
    State& s = S();
    s.headless = headless;
    s.width = width;
    s.height = height;
    s.windowedW = width;
    s.windowedH = height;
    if (headless) {
        s.surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!s.surface) {
            Log::Error(std::string("[Display] cannot create the headless surface: ") + SDL_GetError());
            return false;
        }
        // This renderer draws straight into the surface's memory, so the surface has to outlive
        // it; Close frees them in that order.
        s.renderer = SDL_CreateSoftwareRenderer(s.surface);
        if (!s.renderer) {
            Log::Error(std::string("[Display] cannot create the software renderer: ") + SDL_GetError());
            return false;
        }
        // Without a window no focus event arrives, so a headless run counts as focused from the
        // start.
        Application::isFocused = true;
        Input::SetFocusHandler(SetFocus);
        return true;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("[Display] SDL video does not start: ") + SDL_GetError());
        return false;
    }
    // SDL reads this hint when a texture is created, so it has to be set before the first one is.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // pixel art stays crisp
    // A lambda because the window may have to be opened a second time below.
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
    // An empty hint counts as no choice, so the software check still runs then.
    if (s.renderer && !(chosen && *chosen) && IsSoftwareOpenGL(s.renderer)) {
        // OpenGL without a GPU rasterises on the CPU through a general pipeline and copies every frame out
        // again; the game's own software path, presented straight to the window, costs a fraction of that.
        Log::Info("[Display] OpenGL is drawn in software here: the game draws in software itself");
        // The renderer goes before the window it draws to. Its null pointer then leads to the
        // software renderer below, and keeps Close from destroying it again if the window does not
        // reopen.
        SDL_DestroyRenderer(s.renderer);
        s.renderer = nullptr;
        SDL_DestroyWindow(s.window);
        s.window = nullptr;
        // SDL's software renderer presents through the window's framebuffer, which SDL may itself
        // speed up with a 3D driver; "0" keeps that detour through OpenGL out.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!openWindow()) return false;
    }
    // Reached with no renderer in two cases: SDL refused an accelerated one, or it was dropped
    // above.
    if (!s.renderer) s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
    if (!s.renderer) {
        Log::Error(std::string("[Display] cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    // Replaces the requested size with real pixels: a 1280x720 window on a display scaled by 2
    // gives 2560x1440.
    SDL_GetRendererOutputSize(s.renderer, &s.width, &s.height);
    // Focus starts from the window's real state: a first focus event may never come.
    Application::isFocused = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_INPUT_FOCUS) != 0;
    Input::SetFocusHandler(SetFocus);
    return true;
}

namespace {
// Kept outside State, so listeners survive the reset in Close and are called again after a later
// Open.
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
    ClosePads();
    if (s.renderer) SDL_DestroyRenderer(s.renderer);
    if (s.window) SDL_DestroyWindow(s.window);
    if (s.surface) SDL_FreeSurface(s.surface);
    // Clears more than the handles: the full screen flag, its listener and the windowed size go
    // too, so a listener must be set again after reopening.
    s = State{};
}

bool IsOpen() { return S().renderer != nullptr; }
bool IsHeadless() { return S().headless; }
SDL_Renderer* Renderer() { return S().renderer; }
SDL_Window* Window() { return S().window; }
int Width() { return S().width; }

// Headless, the surface's own format; for a software-drawn window, the window's format; ARGB8888
// for a GPU renderer or when nothing is open.
uint32_t PixelFormat() {
    State& s = S();
    if (s.surface) return s.surface->format->format;
    SDL_RendererInfo info;
    if (s.renderer && s.window && SDL_GetRendererInfo(s.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
        return SDL_GetWindowPixelFormat(s.window);
    return SDL_PIXELFORMAT_ARGB8888;
}
int Height() { return S().height; }

namespace {
// Takes a device index, as SDL's added event gives it, and stores the pad under its instance id.
// Joysticks without a controller mapping are passed over.
void AddPad(int deviceIndex) {
    State& st = S();
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Warning(std::string("[Display] a pad cannot be opened: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
    // SDL counts how often a device is opened, so closing here gives back only the extra open and
    // the handle in the map stays valid.
    if (st.pads.count(id)) {
        SDL_GameControllerClose(pad);
        return;
    }
    st.pads[id] = pad;
    const char* name = SDL_GameControllerName(pad);
    Log::Info(std::string("[Display] pad connected: ") + (name ? name : "unnamed"));
    // While live input is blocked the pad is still opened and kept, but Input is not told of the
    // count.
    if (!Input::liveInputBlocked()) Input::SetPadCount(static_cast<int>(st.pads.size()));
}

// Takes an instance id. Ids that AddPad never stored are ignored.
void RemovePad(SDL_JoystickID id) {
    State& st = S();
    auto it = st.pads.find(id);
    if (it == st.pads.end()) return;
    SDL_GameControllerClose(it->second);
    st.pads.erase(it);
    Log::Info("[Display] pad disconnected");
    if (!Input::liveInputBlocked()) {
        Input::ReleasePad(id);
        Input::SetPadCount(static_cast<int>(st.pads.size()));
    }
}

// Turns window coordinates, y down, into output pixels, y up. With a 1280x720 window and a
// 2560x1440 output, (100, 50) becomes (200, 1340). The lower bound of 1 avoids dividing by zero.
void MouseAt(int x, int y) {
    State& s = S();
    int w, h;
    SDL_GetWindowSize(s.window, &w, &h);
    float sx = static_cast<float>(s.width) / std::max(1, w), sy = static_cast<float>(s.height) / std::max(1, h);
    Input::SetMousePosition({x * sx, s.height - y * sy});
}

// The cursor is out of the way while a pad plays, and back as soon as the mouse moves.
void UpdateCursor() {
    State& s = S();
    if (!s.window) return;
    // Both are needed: with no pad left in the map the cursor comes back, whatever was used last.
    const bool hide = Input::padInUse() && !s.pads.empty();
    if (hide == s.cursorHidden) return;
    s.cursorHidden = hide;
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
}
}  // namespace

bool OpenPads() {
    State& s = S();
    if (s.padsOpen) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("[Display] no pad support: ") + SDL_GetError());
        return false;
    }
    s.padsOpen = true;
    // Pads already plugged in are announced as added devices on the first poll.
    return true;
}

// Unlike RemovePad, this reports to Input even while live input is blocked. It may be called
// without OpenPads: the map is empty then and the subsystem is left alone, since SDL counts starts
// and stops.
void ClosePads() {
    State& s = S();
    for (auto& [id, pad] : s.pads) {
        SDL_GameControllerClose(pad);
        Input::ReleasePad(id);
    }
    s.pads.clear();
    if (s.padsOpen) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    s.padsOpen = false;
    Input::SetPadCount(0);
}

void SetFullscreenListener(std::function<void(bool)> listener) { S().fullscreenListener = std::move(listener); }

void SetFullscreen(bool on) {
    State& s = S();
    if (s.fullscreen == on) return;
    s.fullscreen = on;
    if (!s.window) return;
    if (SDL_SetWindowFullscreen(s.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("[Display] full screen cannot be switched: ") + SDL_GetError());
        // After a refusal the flag is read back from the window, so that IsFullscreen tells what
        // is really shown.
        s.fullscreen = (SDL_GetWindowFlags(s.window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    // Also applies a size that SetWindowedSize stored while full screen was on.
    if (!s.fullscreen && s.windowedW > 0) SDL_SetWindowSize(s.window, s.windowedW, s.windowedH);
    SDL_GetRendererOutputSize(s.renderer, &s.width, &s.height);
}

bool IsFullscreen() { return S().fullscreen; }

void SetWindowedSize(int w, int h) {
    State& s = S();
    // Smaller sizes are ignored as a whole and the earlier one stays: 319x400 changes nothing.
    if (w < 320 || h < 180) return;
    s.windowedW = w;
    s.windowedH = h;
    if (s.window && !s.fullscreen) {
        SDL_SetWindowSize(s.window, w, h);
        SDL_GetRendererOutputSize(s.renderer, &s.width, &s.height);
    }
}

void GetWindowedSize(int& w, int& h) {
    w = S().windowedW;
    h = S().windowedH;
}

// With neither window nor pads it returns at once and leaves SDL's queue untouched. A quit event
// does not end the loop; the events behind it are still handled.
bool PollEvents() {
    State& s = S();
    if (!s.window && !s.padsOpen) return true;
    // While live input is blocked, keys, mouse, touch, pad input and focus are dropped, but
    // quitting, resizing, the full screen keys and pads coming or going still work.
    const bool live = !Input::liveInputBlocked();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: open = false; break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const SDL_Scancode sc = e.key.keysym.scancode;
                const bool down = e.type == SDL_KEYDOWN;
                // The window's own keys: F11 and Alt+Enter switch full screen, and are nobody else's.
                if (down && !e.key.repeat &&
                    (sc == SDL_SCANCODE_F11 || ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))) {
                    SetFullscreen(!s.fullscreen);
                    if (s.fullscreenListener) s.fullscreenListener(s.fullscreen);
                    break;
                }
                if (!live) break;
                // Text editing keys repeat while held, as in any text box.
                if (down && sc == SDL_SCANCODE_BACKSPACE) Input::AddInputString("\b");
                // SDL's text events carry neither Return nor Backspace, so both are added as
                // characters here.
                if (down && (sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER)) Input::AddInputString("\n");
                // Held keys repeat for text only; SetKeyCode gets the first press and the release.
                if (e.key.repeat) break;
                Input::SetKeyCode(sc, down);
                break;
            }
            case SDL_MOUSEMOTION:
                if (live) MouseAt(e.motion.x, e.motion.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (!live) break;
                // The position goes first, so the button change is seen where it happened even if
                // no motion event came before it.
                MouseAt(e.button.x, e.button.y);
                // Left is 0, right is 1, and every other button shares 2.
                int b = e.button.button == SDL_BUTTON_LEFT ? 0 : (e.button.button == SDL_BUTTON_RIGHT ? 1 : 2);
                Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
                break;
            }
            case SDL_MOUSEWHEEL: {
                if (!live) break;
                // SDL marks a reversed wheel instead of correcting it, so a flipped 1.5 is passed
                // on as -1.5.
                float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                Input::AddMouseScroll({e.wheel.preciseX * dir, e.wheel.preciseY * dir});
                break;
            }
            case SDL_TEXTINPUT:
                if (live) Input::AddInputString(e.text.text);
                break;
            // SDL gives touches as shares of the window, y down: (0.25, 0.25) on a 1280x720 output
            // becomes (320, 540). Finger 2005 gets id 6. Down and motion both count as touching.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP:
                // Finger ids from 1 up: 0 is the mouse.
                if (live)
                    Input::SetTouch(static_cast<int>(e.tfinger.fingerId % 1000) + 1,
                                    {e.tfinger.x * s.width, (1 - e.tfinger.y) * s.height}, e.type != SDL_FINGERUP);
                break;
            // The same field means two things: a device index when a pad is added, an instance id
            // when it is removed.
            case SDL_CONTROLLERDEVICEADDED: AddPad(e.cdevice.which); break;
            case SDL_CONTROLLERDEVICEREMOVED: RemovePad(e.cdevice.which); break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (live && s.pads.count(e.cbutton.which))
                    Input::SetPadButton(e.cbutton.which, static_cast<PadButton>(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            case SDL_CONTROLLERAXISMOTION:
                // Full deflection of 32767 gives 1; the lowest value, -32768, lands just below -1.
                if (live && s.pads.count(e.caxis.which))
                    Input::SetPadAxis(e.caxis.which, static_cast<PadAxis>(e.caxis.axis), e.caxis.value / 32767.0f);
                break;
            case SDL_WINDOWEVENT:
                if (live && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) Input::SetFocus(true);
                if (live && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) Input::SetFocus(false);
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    SDL_GetRendererOutputSize(s.renderer, &s.width, &s.height);
                    // Full screen and maximised sizes are not recorded, or leaving full screen
                    // would restore the wrong size.
                    if (!s.fullscreen && !(SDL_GetWindowFlags(s.window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)))
                        SDL_GetWindowSize(s.window, &s.windowedW, &s.windowedH);
                }
                break;
            default: break;
        }
    }
    // Done once after the queue is empty, so it judges by the latest pad and mouse input.
    UpdateCursor();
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
    // The PNG is written only if the pixels could be read; the surface is freed either way.
    bool ok = SDL_RenderReadPixels(s.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) Log::Error("[Display] cannot write the screenshot " + path + ": " + SDL_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace engine::Display
