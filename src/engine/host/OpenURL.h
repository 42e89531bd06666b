// Opens a web address in the desktop's browser.
#pragma once

#include <string>

namespace engine::host {

// Only http and https addresses without spaces or control characters are opened; the opener is started with
// the address as its one argument, never through a shell. Headless runs only log it. False when refused.
bool OpenURL(const std::string& url);
// The last address handed to the opener (or logged headless), for tests.
const std::string& LastOpenedURL();

}  // namespace engine::host
