// The window and its renderer, or, headless, a software surface of the same size for screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace engine::Display {

// Opens a window (or the headless surface) and its SDL renderer. False, logged, when that fails.
bool Open(bool headless, int width, int height, const std::string& title);
void Close();
// Called by Close before the renderer (and every texture made with it) is destroyed.
void AddCloseListener(std::function<void()> listener);
bool IsOpen();
bool IsHeadless();

SDL_Renderer* Renderer();
SDL_Window* Window();
// Output size in pixels.
int Width();
int Height();
// The pixel format (SDL_PixelFormatEnum) of the output, for textures drawn onto it without conversion.
uint32_t PixelFormat();

// Reads window, pad and input events into Input, focus into Application; false once the window was closed.
// Pads are read headless too (a virtual pad in tests). F11 and Alt+Enter switch full screen.
bool PollEvents();

// Full screen on the desktop's own resolution, or a window; headless, only remembered.
void SetFullscreen(bool fullscreen);
bool IsFullscreen();
// The window's size when it is not full screen (what is remembered between runs).
void SetWindowedSize(int width, int height);
void GetWindowedSize(int& width, int& height);
// Called after full screen was switched from the keyboard (so the setting can follow).
void SetFullscreenListener(std::function<void(bool)> listener);
// Opens SDL's game controller support, so that pads are found and hot-plugged; false when SDL refuses.
bool OpenPads();
// Lets go of every pad and of SDL's pad support (Close does it too).
void ClosePads();
void Present();
// Writes what the last frame showed as a PNG.
bool SaveScreenshot(const std::string& path);

}  // namespace engine::Display
