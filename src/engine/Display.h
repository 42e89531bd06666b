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

// Reads window and input events into Input, focus into Application; false once the window was closed.
bool PollEvents();
void Present();
// Writes what the last frame showed as a PNG.
bool SaveScreenshot(const std::string& path);

}  // namespace engine::Display
