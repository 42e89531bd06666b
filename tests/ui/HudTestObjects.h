// Small code-built stand-ins of the authored HUD pieces, for tests that need the real screens' rules without
// the whole HUD template: a notices stack, the black slides, the black mask and the splash title.
#pragma once

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "ui/UIBlackmask.h"
#include "ui/UIBlackslides.h"
#include "ui/UIObtainingTitles.h"
#include "ui/UISplashTitle.h"

namespace hudtest {

inline engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    engine::GameObject* go = engine::GameObject::Create(name, parent ? parent->transform() : nullptr);
    go->AddComponent<engine::UIRect>();
    return go;
}

// A notices manager with a stacking list and a hidden notice (icon, text, fade group) to copy.
inline game::UIObtainingTitles* MakeNotices() {
    engine::GameObject* root = Child(nullptr, "Notices");
    auto* m = root->AddComponent<game::UIObtainingTitles>();
    engine::GameObject* list = Child(root, "List");
    list->AddComponent<engine::VerticalLayoutGroup>();
    engine::GameObject* notice = Child(root, "Notice");
    auto* title = notice->AddComponent<game::UIObtainingTitle>();
    title->group = notice->AddComponent<engine::CanvasGroup>();
    engine::GameObject* icon = Child(notice, "Icon");
    title->icon = icon->AddComponent<engine::Image>();
    engine::GameObject* text = Child(notice, "Text");
    text->GetComponent<engine::UIRect>()->SetStretch(110, 20, 0, 0);
    title->title = text->AddComponent<engine::Text>();
    title->title->alignment = engine::TextAnchor::MiddleLeft;
    notice->SetActive(false);
    m->fieldsList = list;
    m->fieldPreff = title;
    return m;
}

inline game::UIBlackslides* MakeSlides() {
    engine::GameObject* root = Child(nullptr, "Slides");
    auto* s = root->AddComponent<game::UIBlackslides>();
    engine::GameObject* panel = Child(root, "Panel");
    panel->AddComponent<engine::Image>()->color = engine::Color::black();
    panel->SetActive(false);
    s->rectTransform = panel->GetComponent<engine::UIRect>();
    return s;
}

inline game::UIBlackmask* MakeMask() {
    engine::GameObject* root = Child(nullptr, "Mask");
    auto* m = root->AddComponent<game::UIBlackmask>();
    engine::GameObject* image = Child(root, "Black");
    m->blackMask = image->AddComponent<engine::Image>();
    m->blackMask->color = engine::Color::black();
    return m;
}

inline game::UISplashTitle* MakeSplash() {
    engine::GameObject* root = Child(nullptr, "Splash");
    auto* s = root->AddComponent<game::UISplashTitle>();
    engine::GameObject* panel = Child(root, "Panel");
    s->mainPanel = panel;
    s->blackmask = Child(panel, "Dim")->AddComponent<engine::Image>();
    engine::GameObject* field = Child(panel, "Field");
    s->titleField = field->GetComponent<engine::UIRect>();
    s->titleBack = Child(field, "Back")->AddComponent<engine::Image>();
    s->title = Child(field, "Title")->AddComponent<engine::Text>();
    s->difficulty = Child(field, "Difficulty")->AddComponent<engine::Text>();
    s->titleLists.push_back({game::EndlessWorld::DungeonWorld, 4, 3});
    panel->SetActive(false);
    return s;
}

// The text of the newest notice on screen, or "" with none.
inline std::string LastNotice() {
    auto shown = game::UIObtainingTitles::Shown();
    return shown.empty() || !shown.back()->title ? std::string() : shown.back()->title->text;
}

}  // namespace hudtest
