/*
 * Checks a room in two passes and returns what is wrong as lines of text: first the map file as
 * plain XML, then the objects it turns into once spawned. CheckRoom drives both and gathers the
 * findings in one list, stopping early only where later checks would have nothing to work on.
 * CheckEventLists stands on its own, so it can also be run on other object trees. The helpers
 * return no verdict; they append to the caller's list or describe an object for a message.
 */
#include "content/RoomCheck.h"

#include <pugixml.hpp>

#include <filesystem>
#include <set>
#include <sstream>

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/Describe.h"
#include "engine/EventList.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/TilemapCollider2D.h"
#include "game/bosses/Boss.h"
#include "game/bosses/BossRoom.h"
#include "game/level/BoxExit.h"
#include "game/level/DynamicDoor.h"
#include "game/level/ExitDoor.h"
#include "game/level/GeneratorPoint.h"
#include "game/level/LevelBox.h"
#include "game/world/BrazierCheckpoint.h"

namespace testutil {
namespace fs = std::filesystem;
using engine::GameObject;

namespace {

// The tile ids one tile set owns: `count` ids from `firstGid` on. With firstGid 5 and count 4
// these are 5 to 8; a count of 0 owns none.
struct Tileset {
    unsigned firstGid = 1;
    unsigned count = 0;
};

// The map as written: size, layers, tiles and object types.
void CheckMap(const std::string& file, std::vector<std::string>& problems) {
    auto bad = [&](const std::string& text) { problems.push_back(file + ": " + text); };
    const std::string path = engine::Assets::Path(file);
    pugi::xml_document doc;
    // Without a parsed document there is nothing to look at, so this is the one finding that ends
    // the map check; the others add up.
    if (auto res = doc.load_file(path.c_str()); !res) {
        bad(std::string("does not parse: ") + res.description());
        return;
    }
    pugi::xml_node map = doc.child("map");
    if (map.attribute("width").as_int() != 40 || map.attribute("height").as_int() != 40)
        bad("a room is 40 x 40 tiles");
    std::vector<Tileset> sets;
    for (auto ts : map.children("tileset")) {
        Tileset set;
        set.firstGid = ts.attribute("firstgid").as_uint(1);
        // `node` is only a handle into `external`, so the document is declared beside it and lives
        // until the tile count has been read.
        pugi::xml_document external;
        pugi::xml_node node = ts;
        if (auto src = ts.attribute("source")) {
            // The source is written relative to the map's own folder, not to the assets root.
            fs::path p = fs::path(path).parent_path() / src.as_string();
            if (!external.load_file(p.c_str())) {
                bad(std::string("tile set ") + src.as_string() + " cannot be read");
                // A set that cannot be read is left out of `sets`, so the tiles drawn from it are
                // reported as unknown as well.
                continue;
            }
            node = external.child("tileset");
        }
        // A missing tile count reads as 0, which makes the set's range empty and its tiles
        // unknown.
        set.count = node.attribute("tilecount").as_uint(0);
        sets.push_back(set);
    }
    bool solid = false, back = false;
    for (auto layer : map.children("layer")) {
        const std::string name = layer.attribute("name").as_string();
        // "Tiles" must match exactly, while the background layer only has to contain its word; the
        // flags gather over the layers, so their order is free.
        solid = solid || name == "Tiles";
        back = back || name.find("TileBack") != std::string::npos;
        std::stringstream csv(layer.child("data").text().as_string());
        std::string cell;
        int index = 0;
        std::set<unsigned> reported;
        while (std::getline(csv, cell, ',')) {
            // Tiled keeps a tile's flips in the top bits of its id. The mask clears the top three,
            // so 0x80000005 is looked up as tile 5.
            unsigned gid = static_cast<unsigned>(std::stoul(cell)) & 0x1FFFFFFFu;
            // Id 0 is an empty cell and belongs to no set.
            if (gid) {
                bool known = false;
                for (auto& s : sets) known = known || (gid >= s.firstGid && gid < s.firstGid + s.count);
                // One line per unknown id and layer, at its first cell, or a wrongly numbered set
                // would fill the list. Index 85 gives column 5, row 2.
                if (!known && reported.insert(gid).second)
                    bad("layer '" + name + "': unknown tile " + std::to_string(gid) + " at column " +
                        std::to_string(index % 40) + ", row " + std::to_string(index / 40));
            }
            // Empty cells count too, otherwise the reported column and row would drift.
            ++index;
        }
    }
    if (!solid) bad("no tile layer \"Tiles\"");
    if (!back) bad("no tile layer whose name contains \"TileBack\"");
    for (auto group : map.children("objectgroup"))
        for (auto obj : group.children("object")) {
            std::string type = obj.attribute("type").as_string();
            // The template name may stand in either attribute; `type` wins when both are filled.
            if (type.empty()) type = obj.attribute("class").as_string();
            const std::string who = "object " + std::string(obj.attribute("id").as_string()) + " '" +
                                    obj.attribute("name").as_string() + "'";
            if (type.empty()) bad(who + " names no template");
            else if (!engine::Templates::Exists(type)) bad(who + ": unknown template '" + type + "'");
        }
}

std::string Who(const GameObject* go) { return "object '" + go->name + "'"; }

// A passage must be a trigger, with its arrival point outside it (else the knight would bounce back at once).
void CheckPassage(const std::string& file, const game::BoxExit* exit, bool backWay, std::vector<std::string>& problems) {
    const std::string who = file + ": " + Who(exit->gameObject());
    if (exit->isBackWay != backWay) problems.push_back(who + ": isBackWay must be " + (backWay ? "true" : "false"));
    auto* trigger = exit->GetComponent<engine::Collider2D>();
    if (!trigger || !trigger->isTrigger()) problems.push_back(who + ": a passage needs a trigger collider");
    // The overlap test below needs both the point and a collider, so a passage lacking one gets
    // the message for that part only.
    const engine::Transform* point = exit->exitPoint.get();
    if (!point) problems.push_back(who + ": a passage needs an exit point");
    else if (trigger && trigger->OverlapPoint(point->position()))
        problems.push_back(who + ": its exit point lies inside its own trigger");
}

// Visits a component's fields without changing them and keeps its event lists.
class EventListFinder : public engine::Describer {
public:
    // Pointers into the visited component, not copies: they are good only as long as that
    // component lives.
    std::vector<std::pair<std::string, engine::EventList*>> found;
    Mode mode() const override { return Mode::Write; }
    void Value(const char*, bool&) override {}
    void Value(const char*, int&) override {}
    void Value(const char*, float&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, engine::Vector2&) override {}
    void Value(const char*, engine::Vector3&) override {}
    void Value(const char*, engine::Color&) override {}
    void EnumValue(const char*, int&, const engine::EnumInfo&) override {}
    void Reference(const char*, engine::RefBase&, const engine::RefKind&) override {}
    void Events(const char* name, engine::EventList& events) override { found.push_back({name ? name : "?", &events}); }
    void TemplateValue(const char*, engine::TemplateRef&) override {}
    bool BeginStruct(const char*) override { return true; }
    void EndStruct() override {}
    // The size comes in by reference and is left as it is, so the visit does not resize the list.
    bool BeginList(const char*, std::size_t&) override { return true; }
    void EndList() override {}
};

}  // namespace

std::vector<std::string> CheckEventLists(GameObject* root, const std::string& file) {
    std::vector<std::string> problems;
    if (!root) return problems;
    for (engine::Component* c : root->GetComponentsInChildren<engine::Component>(true)) {
        // A new finder per component keeps `found` to that component's lists, which the message
        // below relies on when it names `c`.
        EventListFinder finder;
        c->Describe(finder);
        for (auto& [list, events] : finder.found) {
            // Counted by index because the position goes into the message: the third call of a
            // list shows as [2].
            for (std::size_t i = 0; i < events->calls.size(); ++i) {
                const engine::EventCall& call = events->calls[i];
                std::ostringstream where;
                where << file << ": " << c->gameObject()->Path() << " " << c->TypeName() << "." << list << "[" << i
                      << "] '" << call.operation << "': ";
                engine::Object* target = call.target.get();
                // The loader leaves the target empty when it is missing or offers no such operation.
                if (!target) problems.push_back(where.str() + "no target that offers it");
                else if (!engine::EventList::FindOperation(target, call.operation))
                    problems.push_back(where.str() + "its target offers no such operation");
            }
        }
    }
    return problems;
}

// The room stays in the world afterwards; clearing it is up to the caller. `facts` may be null,
// and its `loaded` stays untouched when the room does not spawn, has no LevelBox or is checked
// without level rules.
std::vector<std::string> CheckRoom(const std::string& name, RoomFacts* facts, bool levelRules) {
    std::vector<std::string> problems;
    const std::string file = name + ".tmx";
    if (!fs::exists(engine::Assets::Path(file))) return {file + ": no such room"};
    // Must exist before the spawn, whose logged errors are read back from it.
    LogCapture log;
    CheckMap(file, problems);
    // What loading the room logs is a problem of the room; the map check has named its own findings.
    const std::size_t before = log.errors.size();
    GameObject* room = engine::Spawn(name, engine::Vector3(0, 0, 0));
    // Only errors from `before` on are taken: with 2 logged earlier and 5 now, entries 2, 3 and 4
    // are added. This comes ahead of the null test so that a failed load still shows its reasons.
    for (std::size_t i = before; i < log.errors.size(); ++i) problems.push_back(file + ": " + log.errors[i]);
    if (!room) {
        problems.push_back(file + ": does not load");
        return problems;
    }
    for (auto& p : CheckEventLists(room, file)) problems.push_back(p);
    // Event lists are checked for rooms of both kinds; from here on the rules concern only rooms
    // the generator places.
    if (!levelRules) return problems;
    auto* box = room->GetComponent<game::LevelBox>();
    if (!box) {
        problems.push_back(file + ": no LevelBox on the room");
        return problems;
    }
    // Filled before the rules are applied, so a room that breaks some of them still reports its
    // facts. The vectors are appended to, so pass a fresh RoomFacts for each room.
    if (facts) {
        facts->loaded = true;
        facts->levelBoxID = box->levelBoxID;
        facts->isCampaignLevel = box->isCampaignLevel;
        facts->isNestedLevel = box->isNestedLevel;
        // The transition is asked for only when the passage exists; an empty name tells the caller
        // there is none.
        facts->enterTransition = box->enterShadow ? engine::EnumName(box->enterTransition()) : "";
        facts->exitTransition = box->exitShadow ? engine::EnumName(box->exitTransition()) : "";
    }
    auto bad = [&](const std::string& text) { problems.push_back(file + ": " + text); };
    GameObject* tiles = box->tileMapCollider.get();
    if (!tiles || !tiles->GetComponent<engine::TilemapCollider2D>()) bad("tileMapCollider must be the \"Tiles\" layer");
    if (!box->logicFields) bad("no background map for the room's logic");

    const auto exits = room->GetComponentsInChildren<game::BoxExit>(true);
    for (auto* e : exits)
        if (e != box->enterShadow.get() && e != box->exitShadow.get())
            bad(Who(e->gameObject()) + ": a passage that is neither the room's entrance nor its exit");
    // Either sign makes a room nested, and the id is then held to exactly -1: a room flagged
    // nested with id 0 is judged as nested and reported for its id.
    const bool nested = box->levelBoxID < 0 || box->isNestedLevel;
    if (nested) {
        if (!exits.empty()) bad("a nested location has no passages");
        if (box->levelBoxID != -1) bad("a nested location has levelBoxID -1");
        if (room->GetComponentsInChildren<game::BackDoor>(true).size() != 1) bad("a nested location holds exactly one BackDoor");
    } else {
        if (box->levelBoxID < 0 || box->levelBoxID > 2) bad("levelBoxID must be 0, 1 or 2");
        // Id 0 needs only an exit, 1 needs both passages, and 2 needs only an entrance.
        const bool needsEnter = box->levelBoxID > 0, needsExit = box->levelBoxID < 2;
        if (needsEnter && !box->enterShadow) bad("a middle or end room needs an entrance passage (enterShadow)");
        if (!needsEnter && box->enterShadow) bad("a start room has no entrance passage");
        if (needsExit && !box->exitShadow) bad("a start or middle room needs an exit passage (exitShadow)");
        if (!needsExit && box->exitShadow) bad("an end room has no exit passage");
        // A missing passage has been reported above if it was needed, so null is simply skipped.
        // The entrance leads back and must have isBackWay set, the exit must not.
        if (auto* e = box->enterShadow.get()) CheckPassage(file, e, true, problems);
        if (auto* e = box->exitShadow.get()) CheckPassage(file, e, false, problems);
        const auto doors = room->GetComponentsInChildren<game::ExitDoor>(true);
        if (box->levelBoxID == 2 && doors.empty()) bad("an end room needs an ExitDoor");
        if (box->levelBoxID != 2 && !doors.empty()) bad(Who(doors[0]->gameObject()) + ": only end rooms have an exit door");
        for (auto* d : doors) {
            auto* trigger = d->GetComponent<engine::Collider2D>();
            if (!trigger || !trigger->isTrigger()) bad(Who(d->gameObject()) + ": an exit door needs a trigger collider");
        }
        if (room->GetComponentsInChildren<game::BrazierCheckpoint>(true).empty()) bad("a main room needs a brazier");
        if (!room->GetComponentsInChildren<game::BackDoor>(true).empty()) bad("only nested locations have a back door");
    }
    // A set, because the fact wanted is the number of different types: points of types 2, 2 and 5
    // count as 2.
    std::set<int> types;
    for (auto* p : room->GetComponentsInChildren<game::GeneratorPoint>(true)) types.insert(static_cast<int>(p->pointType));
    for (auto* d : room->GetComponentsInChildren<game::NestedLocationDoor>(true)) {
        if (d->locations.empty()) bad(Who(d->gameObject()) + ": a side door with no nested location");
        // Names are recorded even when no such template exists, and repeats are kept, so the
        // caller sees the doors as they are written.
        for (auto& l : d->locations) {
            if (!engine::Templates::Exists(l.nestedLocation.name))
                bad(Who(d->gameObject()) + ": unknown nested location '" + l.nestedLocation.name + "'");
            if (facts) facts->nestedLocations.push_back(l.nestedLocation.name);
        }
    }
    for (auto* d : room->GetComponentsInChildren<game::BossRoomDoor>(true)) {
        if (d->locations.empty()) bad(Who(d->gameObject()) + ": a boss door with no boss room");
        for (auto& l : d->locations) {
            if (!engine::Templates::Exists(l.nestedLocation.name))
                bad(Who(d->gameObject()) + ": unknown boss room '" + l.nestedLocation.name + "'");
            if (facts) facts->nestedLocations.push_back(l.nestedLocation.name);
            // The tag is kept with the room name so that a caller can compare it with the
            // `bossTag` recorded for that boss room.
            if (facts) facts->bossDoors.emplace_back(d->bossTag, l.nestedLocation.name);
        }
    }
    for (auto* r : room->GetComponentsInChildren<game::BossRoom>(true)) {
        const std::string who = Who(r->gameObject());
        if (facts) facts->bossTag = r->bossTag;
        if (r->bossTag.empty()) bad(who + ": a boss room needs a boss tag");
        if (r->roomGates.empty()) bad(who + ": a boss room needs gates");
        for (auto& g : r->roomGates)
            if (!g || g->parentBossRoom.get() != r) bad(who + ": each gate names its boss room");
        if (!r->bossAwakePoint || !r->characterAwakePoint) bad(who + ": a boss room needs its awake points");
        if (r->bossDefeatGoldCount <= 0) bad(who + ": a boss room pays a reward");
        // The tag to compare sits on the boss itself, so its template is really spawned, 500 units
        // below the room at the origin to keep the two apart. An empty reference spawns nothing
        // and is reported as holding no boss.
        engine::GameObject* boss = r->bossPreff.empty() ? nullptr : engine::Spawn(r->bossPreff, {0, -500, 0});
        game::Boss* b = boss ? boss->GetComponentInChildren<game::Boss>(true) : nullptr;
        if (!b) bad(who + ": boss template '" + r->bossPreff.name + "' holds no boss");
        else if (b->bossTag != r->bossTag) bad(who + ": the boss's tag " + b->bossTag + " differs from the room's");
        // Destroyed only after the last use of `b`, which belongs to this object's tree. It also
        // removes a spawned template that turned out to hold no boss.
        if (boss) engine::Destroy(boss);
    }
    if (facts) facts->pointTypes = static_cast<int>(types.size());
    return problems;
}

}  // namespace testutil
