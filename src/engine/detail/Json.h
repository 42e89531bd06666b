// Engine-private: JSON access for loaders. Game code never includes this (nlohmann is heavy).
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/Math.h"

namespace engine::detail {

using Json = nlohmann::json;

// A loader turns a file of another format (a Tiled map) into the template JSON of an object tree.
// Returns false, after logging why, when the file cannot be used.
using TemplateLoader = std::function<bool(const std::string& path, const std::string& name, Json& out)>;
void RegisterTemplateLoader(const std::string& extension, TemplateLoader loader);
// A loader of the same files' outline: the tree without its bulk (Templates::SpawnOutline).
void RegisterTemplateOutlineLoader(const std::string& extension, TemplateLoader loader);

// Parses text; on failure logs "<what>: <error>" and returns false.
bool ParseJson(const std::string& text, const std::string& what, Json& out);
bool ReadJsonFile(const std::string& path, Json& out);

// The one way loaders read a member whose type they cannot trust (scenes, templates, rooms): a missing
// member, or a `j` that is not an object, gives `fallback` quietly; a member of another type gives
// `fallback` and one error line naming `where`, the member and the default. Numbers are refused when they
// do not fit the type (a float field of 1e300, an int of 1e20); integers are not truncated from fractions
// silently either way. Nothing here throws. Types: bool, int, float, double, std::size_t, std::string.
template <class T>
T Field(const Json& j, std::string_view key, const T& fallback, const std::string& where);
inline std::string Field(const Json& j, std::string_view key, const char* fallback, const std::string& where) {
    return Field<std::string>(j, key, std::string(fallback), where);
}
// The same check for a value already in hand: true, with `out` set, when `v` is of type T and fits it.
template <class T>
bool Convert(const Json& v, T& out);

// A value as JSON text for a log line. Never throws: a string with invalid UTF-8 (a hand-edited room)
// is shown with replacement characters.
std::string Show(const Json& j);

// Logs an error line once per distinct text, so that a template spawned a hundred times does not flood
// the log with the same complaint.
void ErrorOnce(const std::string& text);

bool JsonToVector3(const Json& j, Vector3& out);
bool JsonToColor(const Json& j, Color& out);

}  // namespace engine::detail
