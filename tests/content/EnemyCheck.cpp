/*
 * Spawns an enemy template and gathers everything wrong with it as readable lines, so one run
 * shows all the faults of a file. Only a failed spawn or a missing Unit ends the check early,
 * since the later steps read the unit's fields. Those steps go through body, animator states,
 * sprite, the parts special to each kind, optional templates and sounds. The sound names come from
 * a separate walk over the catalogue file.
 */
#include "content/EnemyCheck.h"

#include <fstream>
#include <set>

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/anim/Animator.h"
#include "engine/detail/Json.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/Bullet.h"
#include "game/enemies/Archer.h"
#include "game/enemies/Ghost.h"
#include "game/enemies/Segment.h"
#include "game/enemies/Spellbinder.h"
#include "game/enemies/Worm.h"

namespace testutil {

namespace {

// Collects every string stored under singletonTag at any depth, so the catalogue's nesting does
// not matter. If the file cannot be read the set is empty, and each named unit is then reported
// for both of its sounds.
std::set<std::string> CatalogueSounds() {
    std::set<std::string> tags;
    engine::detail::Json j;
    if (!engine::detail::ReadJsonFile(engine::Assets::Path("templates/audio/SoundCatalogue.json"), j)) return tags;
    // A std::function rather than auto, because the lambda calls itself by name.
    std::function<void(const engine::detail::Json&)> walk = [&](const engine::detail::Json& n) {
        if (n.is_object()) {
            if (auto t = n.find("singletonTag"); t != n.end() && t->is_string()) tags.insert(t->get<std::string>());
            for (auto& [k, v] : n.items()) walk(v);
        } else if (n.is_array()) {
            for (auto& v : n) walk(v);
        }
    };
    walk(j);
    return tags;
}

}  // namespace

std::vector<std::string> CheckEnemy(const std::string& name) {
    std::vector<std::string> problems;
    const std::string file = "templates/" + name + ".json";
    // An empty field name leaves out the quoted part, for problems that concern the file as a
    // whole.
    auto problem = [&](const std::string& field, const std::string& what) {
        problems.push_back(file + ": " + (field.empty() ? "" : "\"" + field + "\" ") + what);
    };
    // The capture has to exist before the spawn, or load errors would be missed. They are copied
    // right after it, so errors from the projectile spawns further down are not listed.
    LogCapture log;
    engine::GameObject* g = engine::Spawn(name, {0, 0, 0});
    for (auto& e : log.errors) problem("", "loads with an error: " + e);
    if (!g) {
        problem("", "does not spawn");
        return problems;
    }
    game::Unit* unit = g->GetComponent<game::Unit>();
    if (!unit) {
        problem("", "has no Unit component");
        return problems;
    }
    if (!unit->physics) problem("physics", "names no Rigidbody2D: the unit has no body");
    engine::Animator* anim = unit->anim.get();
    if (!anim) {
        problem("anim", "names no Animator");
    } else {
        const engine::AnimationSet* set = engine::AnimationSets::Find(anim->controller);
        // An unknown controller is reported once. The state check below is then skipped, as it
        // would otherwise blame each state in turn.
        if (!set || !set->ok) problem("anim", "plays the unknown controller '" + anim->controller + "'");
        std::vector<std::string> states = {"Idle", "Damaged"};
        // Flying units are not asked for the ground states. The kinds that attack add Attack, and
        // a Ghost needs Death as well.
        if (!unit->isFlying) states.insert(states.end(), {"Walk", "Jump", "Falling"});
        if (dynamic_cast<game::Archer*>(unit) || dynamic_cast<game::Spellbinder*>(unit) ||
            dynamic_cast<game::Ghost*>(unit))
            states.push_back("Attack");
        if (dynamic_cast<game::Ghost*>(unit)) states.push_back("Death");
        for (const std::string& s : states)
            if (set && set->ok && !set->Find(s)) problem("anim", "has no clip for the state " + s);
    }
    if (!unit->currentModel || !unit->currentModel->GetComponent<engine::SpriteRenderer>())
        problem("currentModel", "names no sprite");
    // Goes from cheap to costly: a name is given, the template exists, and a trial spawn carries a
    // Bullet. The shot appears 30 units above the unit and is destroyed whether or not it passes.
    auto projectile = [&](const char* field, const engine::TemplateRef& t) {
        if (t.empty()) return problem(field, "names no projectile template");
        if (!engine::Templates::Exists(t.name)) return problem(field, "names the missing template '" + t.name + "'");
        engine::GameObject* shot = engine::Spawn(t, {0, 30, 0});
        if (!shot || !shot->GetComponent<game::Bullet>()) problem(field, "'" + t.name + "' is not a projectile");
        if (shot) engine::Destroy(shot);
    };
    if (auto* a = dynamic_cast<game::Archer*>(unit)) projectile("arrow", a->arrow);
    if (auto* s = dynamic_cast<game::Spellbinder*>(unit)) projectile("flameOrb", s->flameOrb);
    if (auto* gh = dynamic_cast<game::Ghost*>(unit)) projectile("ghostBullet", gh->ghostBullet);
    if (auto* w = dynamic_cast<game::Worm*>(unit)) {
        // An empty list and a null entry are separate problems, and each null entry adds its own
        // line.
        if (w->segments.empty()) problem("segments", "lists no segments");
        for (auto& s : w->segments)
            if (!s) problem("segments", "names a node without a Segment");
    }
    // Both templates are optional: an empty name passes, and only a name without a template is
    // reported.
    for (auto [field, t] : {std::pair{"unitDebris", &unit->unitDebris}, std::pair{"footsteps", &unit->footsteps}})
        if (!t->empty() && !engine::Templates::Exists(t->name)) problem(field, "names the missing template '" + t->name + "'");
    const std::set<std::string> sounds = CatalogueSounds();
    if (unit->unitName.empty()) problem("unitName", "is empty");
    // A unit named Archer needs ArcherDamaged and ArcherDeath. An empty name was reported above
    // and is skipped here, so it does not yield two more lines.
    for (const char* suffix : {"Damaged", "Death"})
        if (!unit->unitName.empty() && !sounds.count(unit->unitName + suffix))
            problem("unitName", "has no sound '" + unit->unitName + suffix + "' in the catalogue");
    return problems;
}

}  // namespace testutil
