// A grid of tiles: the data that the tile renderer draws and the tile-map collider turns into chains.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Describe.h"

namespace engine {

class Tilemap : public Component {
    BRAZIER_COMPONENT(Tilemap)
public:
    int width = 0;   // cells
    int height = 0;
    float cellSize = 1;  // world units per cell
    // Local position of the bottom-left corner of cell (0, 0).
    Vector2 origin;
    // Row-major from the bottom row up. 0 is empty, otherwise the tile-set index + 1.
    std::vector<int> tiles;
    // The tile-set image under assets/art without extension, e.g. "tiles/dungeon" (16 px square tiles).
    std::string tileset;

    int GetTile(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && static_cast<std::size_t>(y * width + x) < tiles.size()
                   ? tiles[y * width + x]
                   : 0;
    }
    bool HasTile(int x, int y) const { return GetTile(x, y) != 0; }
    void SetTile(int x, int y, int tile) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        tiles.resize(static_cast<std::size_t>(width) * height);
        tiles[y * width + x] = tile;
        ++version_;
    }
    void Resize(int w, int h) {
        width = w;
        height = h;
        tiles.assign(static_cast<std::size_t>(w) * h, 0);
        ++version_;
    }
    // Local centre of a cell.
    Vector2 CellCenter(int x, int y) const { return origin + Vector2((x + 0.5f) * cellSize, (y + 0.5f) * cellSize); }
    // Changes whenever the tiles do, so dependants rebuild only when needed.
    uint32_t version() const { return version_; }

    // "0,0,12,3" to {0, 0, 12, 3}; what does not read as a whole number counts as empty.
    static std::vector<int> UnpackTiles(std::string_view text);
    static std::string PackTiles(const std::vector<int>& tiles);

    void Describe(Describer& d) override {
        d.Field("width", width);
        d.Field("height", height);
        d.Field("cellSize", cellSize);
        d.Field("origin", origin);
        d.Field("tiles", tiles);
        // Rooms from Tiled give their cells as one comma-separated text: a list of a thousand and more
        // values costs a JSON value each, for every room that is loaded.
        d.IntsText("tileData", tiles);
        d.Field("tileset", tileset);
        if (d.reading()) ++version_;
    }

private:
    uint32_t version_ = 0;
};

}  // namespace engine
