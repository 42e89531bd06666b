// Rooms drawn in the Tiled editor (assets/rooms/*.tmx, orthogonal, CSV tile layers) become template JSON:
//
//   root   {"name": <file stem>, "children": [...]}; the map's custom properties: "template" (a template the
//          root is a copy of), "components" (JSON text: a list of component entries), every other one a field
//          of the root's components ({"fields": {"*": ...}}).
//   tiles  one child per tile layer, at (-width/2, -height/2) so that the room's centre is its origin and cell
//          (i, j) covers local [i, i+1) x [j, j+1): a Tilemap (one tile = one world unit), a TilemapRenderer
//          (unless hidden) and, for the layer "Tiles", a TilemapCollider2D. Layers whose name contains
//          "TileBack" hold the room's logic map. Layer properties "sortingLayer", "sortingOrder", "layer" and "tag"
//          (the "Tiles" layer is on the physics layer "Ground" with the tag "Ground" unless they say otherwise).
//   objects  every object of every object layer becomes a direct child of the root: its type (Tiled 1.8
//          `type`, newer `class`) names the template, its name the object's name, its custom properties set
//          fields ("field" for whichever component declares it, "Component.field" for one), "tag" and "layer"
//          set those of the object. A string property holding a JSON list or object (an event list) is
//          passed as JSON; an object property becomes a reference "#<id>" to that object of the room.
//          Tile objects stand on their bottom centre; rectangles and ellipses on their centre; points and
//          polygons on their first point.
#pragma once

#include <string>

#include "engine/detail/Json.h"

namespace engine::detail {

// Converts a .tmx file; false, after logging what and where, when it cannot be used.
bool LoadTmx(const std::string& path, const std::string& name, Json& out);
// The same without the cells and the tile sets: the map's properties, its objects and a shell per tile layer
// (its Tilemap, renderer and collider with no tiles), for reading what a room declares before choosing it.
bool LoadTmxOutline(const std::string& path, const std::string& name, Json& out);

}  // namespace engine::detail
