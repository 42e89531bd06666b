/*
 * Shows short notices by copying a hidden one into a container. ShowTitle gives the copy its full
 * lifetime, fills it and activates it; from then on the copy counts down in its own Update,
 * derives its fade from the timer and destroys itself at the end. No list of notices is kept:
 * Shown reads them back from the container's children.
 */
#include "ui/UIObtainingTitles.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIObtainingTitle)
BRAZIER_REGISTER_COMPONENT(UIObtainingTitles)

void UIObtainingTitle::Describe(engine::Describer& d) {
    d.Field("icon", icon);
    d.Field("title", title);
    d.Field("group", group);
    d.Field("timer", timer);
}

void UIObtainingTitle::Set(const engine::SpriteRef& iconSprite, const std::string& text) {
    engine::Text* label = title.get();
    if (engine::Image* image = icon.get()) {
        if (!iconSprite.empty()) {
            image->SetSprite(iconSprite.name());
            image->SetNativeSize();
            image->gameObject()->SetActive(true);
        } else {
            image->gameObject()->SetActive(false);
        }
    }
    if (label) {
        label->SetText(text);
        if (iconSprite.empty()) {
            label->alignment = engine::TextAnchor::MiddleCenter;
            // The margin kept for the icon goes to both sides alike.
            engine::UIRect* r = label->rectTransform();
            engine::Vector2 lo = r->offsetMin(), hi = r->offsetMax();
            // With lo.x at 60 and hi.x at -10 the new lo.x is 10, so the left edge mirrors the
            // right; the vertical offsets stay.
            r->SetOffsets({-hi.x, lo.y}, hi);
        }
    }
}

void UIObtainingTitle::Update() {
    timer -= engine::Time::deltaTime;
    // The smaller ramp wins. At timer 2.9 the fade-in gives 0.1 / 0.2 = 0.5, at 0.25 the fade-out
    // gives 0.25 / 0.5 = 0.5, and in between both reach 1 or more and are clamped.
    if (engine::CanvasGroup* g = group.get())
        g->SetAlpha(engine::Mathf::Clamp01(std::min((kLifetime - timer) / kFadeIn, timer / kFadeOut)));
    if (timer <= 0) engine::Destroy(gameObject());
}

void UIObtainingTitles::Describe(engine::Describer& d) {
    d.Field("fieldsList", fieldsList);
    d.Field("fieldPreff", fieldPreff);
}

void UIObtainingTitles::ShowTitle(const engine::SpriteRef& icon, const std::string& text) {
    UIObtainingTitles* m = manager.get();
    if (!m) return;
    engine::GameObject* list = m->fieldsList.get();
    UIObtainingTitle* preff = m->fieldPreff.get();
    if (!list || !preff) {
        engine::Log::Error("[UIObtainingTitles] No notice container or notice to copy; \"" + text + "\" not shown");
        return;
    }
    engine::GameObject* copy = engine::Instantiate(preff->gameObject(), list->transform());
    if (!copy) return;
    copy->transform()->SetLocalScale({1, 1, 1});
    if (UIObtainingTitle* notice = copy->GetComponent<UIObtainingTitle>()) {
        // Starts the full time here, whatever timer value the copy was created with.
        notice->timer = UIObtainingTitle::kLifetime;
        notice->Set(icon, text);
    }
    // Activated last, so the notice first appears with its text and icon in place.
    copy->SetActive(true);
}

std::vector<UIObtainingTitle*> UIObtainingTitles::Shown() {
    std::vector<UIObtainingTitle*> out;
    UIObtainingTitles* m = manager.get();
    engine::GameObject* list = m ? m->fieldsList.get() : nullptr;
    if (!list) return out;
    for (engine::Transform* child : list->transform()->children()) {
        engine::GameObject* g = child->gameObject();
        // A notice that has asked to be destroyed may still hang in the container for a while. The
        // activity test also leaves out the hidden original, should it sit there.
        if (g->IsDestroyRequested() || !g->activeSelf()) continue;
        if (auto* notice = g->GetComponent<UIObtainingTitle>()) out.push_back(notice);
    }
    return out;
}

}  // namespace game
