/*
 * Turns a Tiled map file into the JSON description of a room, whose children are its tile layers
 * and objects. Load checks the map, reads the tile sets, then walks the layers in file order; a
 * Context carries the sizes, the tile sets and the growing child list through all steps. Sizes in
 * pixels become cells, and y is turned to run upwards. Faults in the map as a whole fail the load,
 * while those in a layer, tile set or property are logged and the rest is kept. Both loaders
 * register themselves for .tmx at start-up.
 */
#include "engine/tiled/TmxLoader.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <cstring>

#include "engine/Assets.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/Tilemap.h"

namespace engine::detail {
namespace fs = std::filesystem;

namespace {
// The top three bits of a cell number tell how the tile is flipped or rotated; the number itself
// is what remains without them.
constexpr uint32_t kFlipBits = 0xE0000000u;
// Rooms are 40 cells a side, long halls a hundred; a damaged size must not ask for gigabytes of cells.
constexpr int kMaxSide = 1024;

// Entered even when the set cannot be used, so that its cell numbers are not taken for those of
// the set before it. A count of 0 means unknown and turns off the range check.
struct TilesetInfo {
    uint32_t firstGid = 1;
    int count = 0;
    std::string name;  // under assets/art, without extension; empty when unusable
};

// Lives for one load, so nothing carries over from one room to the next.
struct Context {
    std::string file;  // "rooms/Showcase.tmx", for log lines
    fs::path dir;
    int width = 0, height = 0;
    int tileWidth = 16, tileHeight = 16;
    std::vector<TilesetInfo> tilesets;
    // Set by the layer named "Tiles". Later layers then default to another sorting layer than
    // earlier ones, so file order matters.
    bool seenSolid = false;
    bool outline = false;  // the objects and layer shells only: no cells, no tile sets
    int layerIndex = 0;
    std::set<std::string> logged;
    // A flat list: groups pass on their offset and visibility but get no entry of their own.
    Json children = Json::array();

    // Repeats are dropped within one load, as a fault found cell by cell would otherwise fill the
    // log.
    void Error(const std::string& text) {
        if (logged.insert(text).second) Log::Error("[Rooms] " + file + ": " + text);
    }
    // Tiled pixels (y down from the map's top-left) to room units (y up from its centre).
    Json Point(double px, double py) const {
        // For a map of 40 by 24 cells of 16 pixels, pixel (0, 0) becomes (-20, 12) and pixel (320,
        // 192) becomes (0, 0).
        return Json::array({px / tileWidth - width * 0.5, height * 0.5 - py / tileHeight, 0.0});
    }
};

// Both paths are made canonical first, so ".." steps in a tile set's source disappear before they
// are compared. The result has forward slashes on every platform, which the "art/" test relies on.
std::string RelativeName(const fs::path& abs) {
    std::error_code ec;
    fs::path assets = fs::weakly_canonical(Assets::Root(), ec);
    fs::path p = fs::weakly_canonical(abs, ec);
    return fs::relative(p, assets, ec).generic_string();
}

// "#AARRGGBB" (Tiled) to "#RRGGBBAA" (ours); "#RRGGBB" stays.
std::string ConvertColor(const std::string& c) {
    // For example "#80FF0000" becomes "#FF000080".
    if (c.size() == 9 && c[0] == '#') return "#" + c.substr(3) + c.substr(1, 2);
    return c;
}

// Returns false when the property should be left out, in most cases after logging why. Class
// properties call this again for their members.
bool ParseProperty(Context& ctx, const pugi::xml_node& prop, const std::string& where, Json& out) {
    std::string type = prop.attribute("type").as_string("string");
    std::string name = prop.attribute("name").as_string();
    pugi::xml_attribute valueAttr = prop.attribute("value");
    // Tiled writes text of several lines as the element's content instead of an attribute.
    std::string value = valueAttr ? valueAttr.as_string() : prop.text().as_string();
    auto bad = [&](const char* what) {
        ctx.Error(where + ": property '" + name + "' is not " + what + ": '" + value + "'");
        return false;
    };
    if (type == "int") {
        char* end = nullptr;
        long v = std::strtol(value.c_str(), &end, 10);
        // Anything left after the number fails, so "12px" is refused rather than read as 12.
        if (value.empty() || *end) return bad("an integer");
        out = static_cast<int>(v);
    } else if (type == "float") {
        char* end = nullptr;
        double v = std::strtod(value.c_str(), &end);
        // std::strtod accepts "inf" and "nan", so the finite test is needed to keep them out.
        if (value.empty() || *end || !std::isfinite(v)) return bad("a number");
        out = v;
    } else if (type == "bool") {
        // Any other text counts as false without a message.
        out = value == "true" || value == "1";
    } else if (type == "color") {
        // An unset colour is left out silently, so the field keeps whatever it had.
        if (value.empty()) return false;
        out = ConvertColor(value);
    } else if (type == "object") {
        // "#12" refers to the object whose entry has the id "12"; 0 or nothing means no object and
        // becomes null.
        out = value.empty() || value == "0" ? Json() : Json("#" + value);
    } else if (type == "class") {
        out = Json::object();
        // A member that does not parse is left out and the others stay.
        for (auto p : prop.child("properties").children("property")) {
            Json v;
            if (ParseProperty(ctx, p, where, v)) out[p.attribute("name").as_string()] = v;
        }
    } else {
        // Event lists and other structured values are written as JSON text.
        std::size_t first = value.find_first_not_of(" \t\r\n");
        // Only text that starts like a list or an object is parsed, so ordinary strings pass
        // through as they are.
        if (first != std::string::npos && (value[first] == '[' || value[first] == '{')) {
            try {
                out = Json::parse(value);
                return true;
            } catch (const std::exception& e) {
                ctx.Error(where + ": property '" + name + "' looks like JSON but does not parse: " + e.what());
                return false;
            }
        }
        out = value;
    }
    return true;
}

// Puts the properties of `node` into an object entry: "tag" and "layer" on the object, the rest as fields.
void ApplyProperties(Context& ctx, const pugi::xml_node& node, const std::string& where, Json& entry,
                     const std::set<std::string>& reserved = {}) {
    for (auto prop : node.child("properties").children("property")) {
        std::string name = prop.attribute("name").as_string();
        // Reserved names are those the caller has already read for itself.
        if (name.empty() || reserved.count(name)) continue;
        Json v;
        if (!ParseProperty(ctx, prop, where, v)) continue;
        if (name == "tag" || name == "layer") {
            entry[name] = v;
            continue;
        }
        // The first dot separates a component from its field: "Mover.speed" goes to fields, Mover,
        // speed. A name without a dot, or with its first dot at either end, goes whole under "*".
        std::size_t dot = name.find('.');
        if (dot != std::string::npos && dot > 0 && dot + 1 < name.size())
            entry["fields"][name.substr(0, dot)][name.substr(dot + 1)] = v;
        else
            entry["fields"]["*"][name] = v;
    }
}

// Gives the raw text without looking at the type. A missing property and an empty one both come
// back empty.
std::string PropertyString(const pugi::xml_node& node, const char* name) {
    for (auto prop : node.child("properties").children("property"))
        if (std::string_view(prop.attribute("name").as_string()) == name)
            return prop.attribute("value") ? prop.attribute("value").as_string() : prop.text().as_string();
    return {};
}

bool ReadTileset(Context& ctx, const pugi::xml_node& ref) {
    TilesetInfo info;
    info.firstGid = ref.attribute("firstgid").as_uint(1);
    // Begins as the element inside the map and is replaced below when the set has a file of its
    // own.
    pugi::xml_node ts = ref;
    fs::path base = ctx.dir;
    // Must outlive ts, whose nodes are only handles into this document.
    pugi::xml_document external;
    std::string where = "tile set " + std::to_string(info.firstGid);
    if (auto src = ref.attribute("source")) {
        fs::path p = ctx.dir / src.as_string();
        where = "tile set " + std::string(src.as_string());
        auto res = external.load_file(p.c_str());
        if (!res) {
            ctx.Error(where + " cannot be read: " + res.description());
            ctx.tilesets.push_back(info);
            return false;
        }
        ts = external.child("tileset");
        // Image paths are relative to the file that names them, so they now start from the tile
        // set's folder, not the map's.
        base = p.parent_path();
    }
    int tw = ts.attribute("tilewidth").as_int(16), th = ts.attribute("tileheight").as_int(16);
    info.count = ts.attribute("tilecount").as_int(0);
    pugi::xml_node image = ts.child("image");
    // In each of the refused cases the name stays empty, but the entry is still added at the end.
    if (!image || !image.attribute("source")) {
        ctx.Error(where + " has no single image (image collections are not supported)");
    } else if (tw != th) {
        ctx.Error(where + " has tiles of " + std::to_string(tw) + "x" + std::to_string(th) + " pixels; square tiles only");
    } else {
        fs::path img = base / image.attribute("source").as_string();
        std::string rel = RelativeName(img);
        if (rel.rfind("art/", 0) != 0) {
            ctx.Error(where + ": its image " + img.generic_string() + " is not under assets/art");
        } else {
            // Drops the folder and the extension: "art/caves/rock.png" becomes "caves/rock", the
            // form to which the tile map renderer adds "art/" and ".png".
            rel = rel.substr(4);
            std::size_t dot = rel.rfind('.');
            info.name = dot == std::string::npos ? rel : rel.substr(0, dot);
        }
        // Without a stated count it comes from the image size: 80 by 48 pixels at 16 a tile give
        // 15. The sides are equal here, so testing tw covers both divisions.
        if (info.count <= 0 && tw > 0)
            info.count = (image.attribute("width").as_int() / tw) * (image.attribute("height").as_int() / th);
    }
    ctx.tilesets.push_back(info);
    return true;
}

// Picks the set with the highest first number not above gid. With sets starting at 1 and 101,
// number 57 belongs to the first and 101 to the second. Null when no set starts that low. The
// pointer stays good because all sets are read before the layers.
const TilesetInfo* TilesetOf(const Context& ctx, uint32_t gid) {
    const TilesetInfo* best = nullptr;
    for (auto& t : ctx.tilesets)
        if (t.firstGid <= gid && (!best || t.firstGid > best->firstGid)) best = &t;
    return best;
}

// Builds one child with a Tilemap, a renderer if visible and a collider if solid. The offsets and
// visibility passed in are the parent's; the layer's own are added here.
void ReadTileLayer(Context& ctx, const pugi::xml_node& layer, double offX, double offY, bool parentVisible) {
    std::string name = layer.attribute("name").as_string();
    std::string where = "layer '" + name + "'";
    int w = layer.attribute("width").as_int(ctx.width), h = layer.attribute("height").as_int(ctx.height);
    // Checked before anything is allocated or multiplied from these sizes.
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) {
        ctx.Error(where + " is " + std::to_string(w) + "x" + std::to_string(h) + " cells; at most " +
                  std::to_string(kMaxSide) + " a side; the layer is left out");
        return;
    }
    pugi::xml_node data = layer.child("data");
    std::vector<uint32_t> gids;
    // An empty node makes the steps below find no encoding and no cells, so an outline passes
    // through the same code.
    if (ctx.outline) data = {};
    std::string encoding = data.attribute("encoding").as_string();
    if (!data) {
        // An outline: the layer's object with its components, no cells.
    } else if (data.child("chunk")) {
        ctx.Error(where + ": infinite maps are not supported");
        return;
    }
    if (encoding == "csv") {
        // Cells between commas, with line breaks and spaces around them; a blank cell is no cell.
        const char* p = data.text().as_string();
        while (*p) {
            const char* end = std::strchr(p, ',');
            if (!end) end = p + std::strlen(p);
            while (p < end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
            // Blank stretches add nothing, so "1, 2,\n3," gives three cells and the trailing comma
            // no fourth.
            if (p < end) gids.push_back(static_cast<uint32_t>(std::strtoul(p, nullptr, 10)));
            p = *end ? end + 1 : end;
        }
    } else if (encoding.empty()) {
        for (auto tile : data.children("tile")) gids.push_back(tile.attribute("gid").as_uint(0));
    } else {
        ctx.Error(where + ": " + encoding + " data is not supported; save the layer as CSV");
        return;
    }
    if (data && gids.size() != static_cast<std::size_t>(w) * h) {
        ctx.Error(where + ": " + std::to_string(gids.size()) + " cells for a " + std::to_string(w) + "x" +
                  std::to_string(h) + " layer");
        // Padding with empty cells, or cutting the surplus, makes every index in the loop below
        // valid.
        gids.resize(static_cast<std::size_t>(w) * h, 0);
    }
    const TilesetInfo* set = nullptr;
    bool flipped = false;
    // A Tilemap names a single tile set, so the first cell that is not empty decides which one.
    for (uint32_t g : gids)
        if (g & ~kFlipBits) {
            set = TilesetOf(ctx, g & ~kFlipBits);
            break;
        }
    std::vector<int> cells(gids.size(), 0);
    // The test for empty gids skips outlines, which have a height but no cells. In a layer 3 rows
    // high, Tiled's row 0 goes to row 2. Number 108 in a set starting at 101 is tile 7 and is
    // stored as 8, because 0 marks an empty cell.
    for (int row = 0; row < h && !gids.empty(); ++row) {
        for (int x = 0; x < w; ++x) {
            uint32_t raw = gids[static_cast<std::size_t>(row) * w + x];
            uint32_t g = raw & ~kFlipBits;
            if (!g) continue;
            flipped = flipped || (raw & kFlipBits);
            const TilesetInfo* owner = TilesetOf(ctx, g);
            // A cell from another set, or from none, stays empty, since its number would mean a
            // different picture in the chosen set.
            if (owner != set || !owner) {
                ctx.Error(where + ": tiles of more than one tile set; only " + (set ? set->name : std::string("?")) + " is kept");
                continue;
            }
            // The difference is unsigned but cannot wrap, because TilesetOf returns a set that
            // starts at or below g. The cell is stored all the same.
            if (owner->count > 0 && g - owner->firstGid >= static_cast<uint32_t>(owner->count))
                ctx.Error(where + ": tile " + std::to_string(g - owner->firstGid) + " is not in the tile set " + owner->name +
                          " (" + std::to_string(owner->count) + " tiles); it is drawn as a placeholder");
            // Tiled counts rows from the top; the tile map from the bottom.
            cells[static_cast<std::size_t>(h - 1 - row) * w + x] = static_cast<int>(g - set->firstGid) + 1;
        }
    }
    if (flipped) ctx.Error(where + ": flipped or rotated tiles are drawn unflipped");

    // The exact name decides: this layer gets a collider and, unless it says otherwise, the ground
    // tag and layer.
    const bool solid = name == "Tiles";
    // The first match wins: a name containing "TileBack", then one containing "Foreground", then
    // the solid layer and those after it, and "Decor" for the ones before.
    std::string sortingLayer = name.find("TileBack") != std::string::npos     ? "Background"
                               : name.find("Foreground") != std::string::npos ? "Foreground"
                               : solid || ctx.seenSolid                       ? "Tiles"
                                                                              : "Decor";
    if (solid) ctx.seenSolid = true;
    // Counts up in file order, so later layers get a higher default order. The number is used up
    // even when a property overrides it.
    int order = ctx.layerIndex++;
    if (auto p = PropertyString(layer, "sortingLayer"); !p.empty()) sortingLayer = p;
    if (auto p = PropertyString(layer, "sortingOrder"); !p.empty()) order = std::atoi(p.c_str());

    Json entry = Json::object();
    entry["name"] = name;
    double ox = offX + layer.attribute("offsetx").as_double(0), oy = offY + layer.attribute("offsety").as_double(0);
    // The tile map starts at the map's bottom-left corner. For 40 by 24 cells of 16 pixels,
    // offsets of 8 and 16 pixels give (-19.5, -13), as a positive Tiled offset moves down.
    entry["position"] = Json::array({-ctx.width * 0.5 + ox / ctx.tileWidth, -ctx.height * 0.5 - oy / ctx.tileHeight, 0.0});
    Json tilemap = {{"type", "Tilemap"}, {"width", w}, {"height", h}, {"cellSize", 1}, {"tileset", set ? set->name : std::string()}};
    // An outline has no tileData at all, rather than a block of empty cells.
    if (data) tilemap["tileData"] = Tilemap::PackTiles(cells);
    Json comps = Json::array({tilemap});
    // A hidden layer loses only its renderer, so a hidden solid layer keeps its collider.
    if (parentVisible && layer.attribute("visible").as_int(1) != 0) {
        Json r = {{"type", "TilemapRenderer"}, {"sortingLayerName", sortingLayer}, {"sortingOrder", order}};
        double opacity = layer.attribute("opacity").as_double(1);
        std::string tint = layer.attribute("tintcolor").as_string();
        if (opacity < 1 || !tint.empty()) {
            Json c = Json::array({1.0, 1.0, 1.0, opacity});
            if (tint.size() == 7 || tint.size() == 9) {
                // The last six digits hold the colour in both the short and the long form, and
                // alpha comes from the opacity. "#FF8000" gives 1, about 0.5 and 0.
                std::string rgb = tint.substr(tint.size() - 6);
                for (int k = 0; k < 3; ++k) c[k] = std::strtol(rgb.substr(k * 2, 2).c_str(), nullptr, 16) / 255.0;
            }
            r["color"] = c;
        }
        comps.push_back(r);
    }
    if (solid) comps.push_back({{"type", "TilemapCollider2D"}});
    entry["components"] = comps;
    // Collects the layer's properties apart from the entry, so that its own "layer" and "tag" come
    // before the ground defaults. The layer default is given only if a layer called Ground is
    // defined. Three keys are then copied over.
    Json ignored = Json::object();
    ApplyProperties(ctx, layer, where, ignored, {"sortingLayer", "sortingOrder"});
    // The solid layer is ground to the physics and to everything that asks what it stands on.
    if (solid && !ignored.contains("layer") && Layers::NameToLayer("Ground") >= 0) ignored["layer"] = "Ground";
    if (solid && !ignored.contains("tag")) ignored["tag"] = "Ground";
    if (ignored.contains("layer")) entry["layer"] = ignored["layer"];
    if (ignored.contains("tag")) entry["tag"] = ignored["tag"];
    if (ignored.contains("fields")) entry["fields"] = ignored["fields"];
    ctx.children.push_back(entry);
}

void ReadObject(Context& ctx, const pugi::xml_node& obj, double offX, double offY, bool parentVisible) {
    int id = obj.attribute("id").as_int(0);
    std::string type = obj.attribute("type").as_string();
    // Tiled versions differ in which attribute holds an object's class, so both are tried.
    if (type.empty()) type = obj.attribute("class").as_string();
    std::string name = obj.attribute("name").as_string();
    std::string where = "object " + std::to_string(id) + (name.empty() ? "" : " '" + name + "'");
    if (obj.attribute("template")) ctx.Error(where + ": Tiled object templates (.tx) are not supported");

    double x = obj.attribute("x").as_double() + offX, y = obj.attribute("y").as_double() + offY;
    double w = obj.attribute("width").as_double(), h = obj.attribute("height").as_double();
    double rot = obj.attribute("rotation").as_double();
    // The anchor inside the object, rotated with it (Tiled rotates clockwise about x, y; y runs down).
    double ax = 0, ay = 0;
    // Tile objects are placed by their bottom-left corner, so the anchor is the middle of the
    // bottom edge. Points, polygons and polylines keep x, y itself, and other shapes use their
    // centre.
    if (obj.attribute("gid")) ax = w * 0.5;
    else if (!obj.child("point") && !obj.child("polygon") && !obj.child("polyline")) ax = w * 0.5, ay = h * 0.5;
    double rad = rot * 3.14159265358979 / 180.0;
    // A turn that looks clockwise because y runs down. A 32 by 16 rectangle at (100, 50) turned by
    // 90 degrees has its anchor (16, 8) moved to (92, 66).
    double px = x + ax * std::cos(rad) - ay * std::sin(rad), py = y + ax * std::sin(rad) + ay * std::cos(rad);

    Json entry = Json::object();
    if (!type.empty()) entry["template"] = type;
    if (!name.empty()) entry["name"] = name;
    else if (type.empty()) entry["name"] = "Object" + std::to_string(id);
    // Written as text without "#"; object properties point to it as "#" and this id.
    if (id > 0) entry["id"] = std::to_string(id);
    entry["position"] = ctx.Point(px, py);
    // Tiled turns clockwise and the engine counter-clockwise, hence the minus.
    if (rot != 0) entry["rotation"] = -rot;
    // A hidden object is kept but inactive, so references to its id still have an entry to find.
    if (!parentVisible || obj.attribute("visible").as_int(1) == 0) entry["active"] = false;
    ApplyProperties(ctx, obj, where, entry);
    ctx.children.push_back(entry);
}

// Walks in file order, which the default sorting of tile layers depends on. Visibility can only be
// lost on the way down: a visible layer in a hidden group counts as hidden.
void ReadLayers(Context& ctx, const pugi::xml_node& parent, double offX, double offY, bool visible) {
    for (auto node : parent.children()) {
        std::string kind = node.name();
        double ox = offX + node.attribute("offsetx").as_double(0), oy = offY + node.attribute("offsety").as_double(0);
        bool vis = visible && node.attribute("visible").as_int(1) != 0;
        if (kind == "layer") {
            // Gets the parent's values, not ox, oy and vis, because ReadTileLayer adds the layer's
            // own offset and would count it twice.
            ReadTileLayer(ctx, node, offX, offY, visible);
        } else if (kind == "objectgroup") {
            for (auto obj : node.children("object")) ReadObject(ctx, obj, ox, oy, vis);
        } else if (kind == "group") {
            ReadLayers(ctx, node, ox, oy, vis);
        } else if (kind == "imagelayer") {
            ctx.Error(std::string("image layer '") + node.attribute("name").as_string() + "' is not supported");
        }
    }
}
}  // namespace

namespace {
// Writes to out only after all the checks that can fail, so a false return leaves it untouched.
bool Load(const std::string& path, const std::string& name, Json& out, bool outline) {
    Context ctx;
    ctx.outline = outline;
    ctx.file = RelativeName(path);
    ctx.dir = fs::path(path).parent_path();
    pugi::xml_document doc;
    pugi::xml_parse_result res = doc.load_file(path.c_str());
    if (!res) {
        Log::Error("[Rooms] " + ctx.file + " does not parse: " + res.description() + " at byte " + std::to_string(res.offset));
        return false;
    }
    pugi::xml_node map = doc.child("map");
    if (!map) {
        Log::Error("[Rooms] " + ctx.file + " is not a Tiled map");
        return false;
    }
    if (std::string(map.attribute("orientation").as_string("orthogonal")) != "orthogonal") {
        Log::Error("[Rooms] " + ctx.file + ": only orthogonal maps are supported");
        return false;
    }
    ctx.width = map.attribute("width").as_int();
    ctx.height = map.attribute("height").as_int();
    // At least 1, since pixel positions are divided by these.
    ctx.tileWidth = std::max(1, map.attribute("tilewidth").as_int(16));
    ctx.tileHeight = std::max(1, map.attribute("tileheight").as_int(16));
    if (ctx.width < 0 || ctx.height < 0 || ctx.width > kMaxSide || ctx.height > kMaxSide) {
        Log::Error("[Rooms] " + ctx.file + " is " + std::to_string(ctx.width) + "x" + std::to_string(ctx.height) +
                   " cells; at most " + std::to_string(kMaxSide) + " a side");
        return false;
    }
    if (map.attribute("infinite").as_int(0)) {
        Log::Error("[Rooms] " + ctx.file + ": infinite maps are not supported");
        return false;
    }
    // Sets come before layers, because the layers look up their cell numbers in them. An outline
    // has no cells and so opens no tile set files.
    if (!outline)
        for (auto ts : map.children("tileset")) ReadTileset(ctx, ts);
    ReadLayers(ctx, map, 0, 0, true);

    out = Json::object();
    // Keeps the part after the last slash: "rooms/Cave" becomes "Cave". Without a slash, rfind
    // gives npos, adding 1 wraps to 0 and the whole name stays.
    out["name"] = name.substr(name.rfind('/') + 1);
    std::string base = PropertyString(map, "template");
    if (!base.empty()) out["template"] = base;
    std::string comps = PropertyString(map, "components");
    // A list that does not parse is logged and left out; the room still loads.
    if (!comps.empty()) {
        Json c;
        if (ParseJson(comps, ctx.file + " map property 'components'", c) && c.is_array()) out["components"] = c;
        else Log::Error("[Rooms] " + ctx.file + ": the map property 'components' must be a JSON list");
    }
    // The two names are reserved because they were read above and would otherwise turn up again as
    // fields.
    ApplyProperties(ctx, map, "map", out, {"template", "components"});
    out["children"] = ctx.children;
    return true;
}
}  // namespace

bool LoadTmx(const std::string& path, const std::string& name, Json& out) { return Load(path, name, out, false); }
bool LoadTmxOutline(const std::string& path, const std::string& name, Json& out) { return Load(path, name, out, true); }

namespace {
// The comma expression performs both registrations while static objects are being initialised, and
// its last value, true, is what the constant holds.
const bool kRegistered = (RegisterTemplateLoader(".tmx", LoadTmx), RegisterTemplateOutlineLoader(".tmx", LoadTmxOutline), true);
}

}  // namespace engine::detail
