// Tagged logging. Lines go to stderr; tests may add sinks to capture them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine::Log {

enum class Level { Info, Warning, Error };

using Sink = std::function<void(Level, std::string_view)>;

void Write(Level level, std::string_view text);
inline void Info(std::string_view text) { Write(Level::Info, text); }
inline void Warning(std::string_view text) { Write(Level::Warning, text); }
inline void Error(std::string_view text) { Write(Level::Error, text); }

// Returns an id for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int id);
// Whether lines also go to stderr (on by default).
void SetStderr(bool enabled);

}  // namespace engine::Log
