// What the game may ask of the platform: frame rate, memory, language, focus, quitting.
#pragma once

#include <string>

namespace engine::Application {

// -1: unlimited (headless), else frames per second for the frame limiter.
inline int targetFrameRate = -1;
inline bool isFocused = true;
inline bool isHeadless = true;

void Quit();
// Quits with a status for the program's exit (a run that cannot go on as asked ends non-zero).
void Quit(int exitCode);
bool QuitRequested();
int ExitCode();
void ResetQuit();

// The system language as a name ("English", "Russian", "ChineseSimplified", ... or "Unknown"), read from the
// locale environment (LC_ALL, LC_MESSAGES, LANG, LANGUAGE).
std::string SystemLanguage();
// Installed memory in MB.
int SystemMemorySize();
// The desktop build never runs on Android; the host stand-ins answer for the phone.
inline constexpr bool isAndroid = false;

}  // namespace engine::Application
