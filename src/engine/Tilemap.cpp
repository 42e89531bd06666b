/*
 * Turns a tile list into comma-separated text and back, with one entry per cell in list order.
 */
#include "engine/Tilemap.h"

#include <charconv>

namespace engine {
BRAZIER_REGISTER_COMPONENT(Tilemap)

std::vector<int> Tilemap::UnpackTiles(std::string_view text) {
    std::vector<int> out;
    out.reserve(text.size() / 2 + 1);
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* comma = p;
        while (comma < end && *comma != ',') ++comma;
        int v = 0;
        auto [last, ec] = std::from_chars(p, comma, v);
        // An entry must be a number from end to end: "4,7x,-2" gives {4, 0, 0}. The bad ones still
        // take a place, so later cells do not shift.
        out.push_back(ec == std::errc() && last == comma && v >= 0 ? v : 0);
        p = comma + 1;
    }
    return out;
}

std::string Tilemap::PackTiles(const std::vector<int>& tiles) {
    std::string out;
    out.reserve(tiles.size() * 3);
    char buf[16];
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (i) out += ',';
        auto [last, ec] = std::to_chars(buf, buf + sizeof buf, tiles[i]);
        out.append(buf, last);
    }
    return out;
}

}  // namespace engine
