// A knight built in code the way the knight template builds him: a dynamic body with a solid box on the
// "Character" layer and a foot sensor probing ground, crates and platforms; and a static floor to stand on.
#pragma once

#include <string>

#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/character/Character.h"
#include "game/character/GroundCheck.h"

namespace testutil {

inline engine::GameObject* MakeSolid(engine::Vector2 center, engine::Vector2 size, const char* name = "Floor") {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->tag = "Ground";
    g->layer = engine::Layers::NameToLayer("Ground");
    g->transform()->SetPosition({center.x, center.y, 0});
    g->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return g;
}

// The knight at `feet`, with his foot sensor at the feet.
inline game::Character* MakePhysicsKnight(engine::Vector2 feet, game::GroundCheck** footOut = nullptr) {
    engine::GameObject* g = engine::GameObject::Create("Knight");
    g->layer = engine::Layers::NameToLayer("Character");
    g->transform()->SetPosition({feet.x, feet.y, 0});
    auto* body = g->AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    body->SetGravityScale(2);
    auto* box = g->AddComponent<engine::BoxCollider2D>();
    box->SetSize({0.5f, 1.1f});
    box->SetOffset({0, 0.55f});
    box->SetFriction(0);
    auto* foot = engine::GameObject::Create("GroundCheck", g->transform())->AddComponent<game::GroundCheck>();
    foot->overlapMask = engine::Layers::GetMask({"Ground", "Platform", "Crate"});
    foot->useCircle = true;
    engine::GameObject* model = engine::GameObject::Create("Model", g->transform());
    model->AddComponent<engine::SpriteRenderer>();
    auto* anim = model->AddComponent<engine::Animator>();
    anim->controller = "knight";
    auto* knight = g->AddComponent<game::Character>();
    knight->groundCheck = foot;
    knight->currentModel = model;
    knight->anim = anim;
    if (footOut) *footOut = foot;
    return knight;
}

}  // namespace testutil
