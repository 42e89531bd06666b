// Shared pieces of the physics tests: a fixture that steps the world exactly, and a component that records
// every contact callback it receives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "EngineFixture.h"
#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/Tilemap.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"

namespace testutil {

// Put on both partners of a contact, this lets a test compare what each side heard and in which
// order. Events are kept as text in order of arrival, so whole sequences can be compared with a
// vector of strings.
class ContactLog : public engine::Component {
    BRAZIER_COMPONENT(ContactLog)
public:
    std::vector<std::string> events;  // "TriggerEnter:Other", "CollisionExit:Other", ...
    // Full copies of the collision data for enters, since the text in events keeps no more than
    // the partner's name.
    std::vector<engine::Collision2D> collisionEnters;
    // Optional hook that runs inside the trigger callback, so a test can disable, destroy or spawn
    // objects while contacts are being delivered.
    std::function<void(engine::Collider2D*)> onTriggerEnter;

    // Matches a whole event or everything before a colon. "TriggerEnter" counts
    // "TriggerEnter:Knight", while "TriggerEnter:Knife1" does not count "TriggerEnter:Knife10",
    // because the colon must follow directly.
    int Count(std::string_view what) const {
        int n = 0;
        for (auto& e : events)
            if (e == what || e.rfind(std::string(what) + ":", 0) == 0) ++n;
        return n;
    }
    void Clear() {
        events.clear();
        collisionEnters.clear();
    }

    void OnTriggerEnter2D(engine::Collider2D* o) override {
        // Logged before the hook runs, so an exit caused by the hook lands after its enter.
        events.push_back("TriggerEnter:" + o->name());
        if (onTriggerEnter) onTriggerEnter(o);
    }
    void OnTriggerStay2D(engine::Collider2D* o) override { events.push_back("TriggerStay:" + o->name()); }
    void OnTriggerExit2D(engine::Collider2D* o) override { events.push_back("TriggerExit:" + o->name()); }
    void OnCollisionEnter2D(const engine::Collision2D& c) override {
        events.push_back("CollisionEnter:" + c.gameObject->name);
        collisionEnters.push_back(c);
    }
    void OnCollisionStay2D(const engine::Collision2D& c) override {
        events.push_back("CollisionStay:" + c.gameObject->name);
    }
    void OnCollisionExit2D(const engine::Collision2D& c) override {
        events.push_back("CollisionExit:" + c.gameObject->name);
    }
};

class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The settings are static and outlive a test. They are reset before Init, so that Init
        // starts from the defaults and not from what an earlier test left.
        engine::Physics2D::ResetSettings();
        engine::Physics2D::Init();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Done after the base class has taken its world down, so that changed query flags or layer
        // rules do not reach tests that use another fixture.
        engine::Physics2D::ResetSettings();
    }

    // Frames of exactly one physics step each.
    static void Steps(int n) {
        for (int i = 0; i < n; ++i) engine::Engine::Get().Frame(engine::Time::fixedDeltaTime);
    }

    // An object with a box collider and, unless `type` is empty, a rigidbody (no gravity unless asked).
    static engine::GameObject* Box(const std::string& name, engine::Vector2 pos, engine::Vector2 size,
                                   std::optional<engine::RigidbodyType2D> type, bool trigger = false,
                                   float gravity = 0) {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition({pos.x, pos.y, 0});
        // Without a type no Rigidbody2D is added, and the collider counts as static. That differs
        // from passing Static, which adds a body of that type.
        if (type) {
            auto* rb = go->AddComponent<engine::Rigidbody2D>();
            rb->SetBodyType(*type);
            rb->SetGravityScale(gravity);
        }
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        go->AddComponent<ContactLog>();
        return go;
    }

    // Gives null for an object without a log; those made by Box and Tiles have one.
    static ContactLog* LogOf(engine::GameObject* go) { return go->GetComponent<ContactLog>(); }

    // A tile map object whose cells are given bottom row first: '#' solid, anything else empty.
    static engine::GameObject* Tiles(const std::string& name, engine::Vector2 origin, std::vector<std::string> rowsBottomUp) {
        auto* go = engine::GameObject::Create(name);
        go->tag = "Ground";
        auto* map = go->AddComponent<engine::Tilemap>();
        int w = 0;
        // Rows may differ in length: the longest sets the width, and cells past the end of a
        // shorter row are not set.
        for (auto& r : rowsBottomUp) w = std::max(w, static_cast<int>(r.size()));
        map->Resize(w, static_cast<int>(rowsBottomUp.size()));
        // The row index is used directly as y, so the first string is the lowest row and the map
        // reads upside down in the source.
        for (int y = 0; y < map->height; ++y)
            for (int x = 0; x < static_cast<int>(rowsBottomUp[y].size()); ++x)
                if (rowsBottomUp[y][x] == '#') map->SetTile(x, y, 1);
        map->origin = origin;
        // Added after the size, tiles and origin are in place, so the collider starts from the
        // finished map.
        go->AddComponent<engine::TilemapCollider2D>();
        go->AddComponent<ContactLog>();
        return go;
    }
};

}  // namespace testutil
