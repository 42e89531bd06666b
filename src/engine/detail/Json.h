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

// Parses text; on failure logs "<what>: <error>" and returns false.
bool ParseJson(const std::string& text, const std::string& what, Json& out);
bool ReadJsonFile(const std::string& path, Json& out);

bool JsonToVector3(const Json& j, Vector3& out);
bool JsonToColor(const Json& j, Color& out);

}  // namespace engine::detail
