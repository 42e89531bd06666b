/*
 * Drives small interface widgets, each of which keeps its own state and works without the others.
 * The sprite animator moves on the fixed clock, while the click colours, the focus recovery and
 * the bobbing use unscaled time and so ignore the game's time scale. Most references are looked up
 * again through get() at each use, and an empty one skips its step. The text fields are the
 * exception to working alone: each hands its leftover words to the next, so one call fills the
 * whole chain.
 */
#include "fx/UIEffects.h"

#include <sstream>

#include "audio/SoundObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UISmartAnimator)
BRAZIER_REGISTER_COMPONENT(UISmartToggle)
BRAZIER_REGISTER_COMPONENT(UIClickColorer)
BRAZIER_REGISTER_COMPONENT(CanvasForceDrop)
BRAZIER_REGISTER_COMPONENT(ContentPreferedSize)
BRAZIER_REGISTER_COMPONENT(UIHeightXParent)
BRAZIER_REGISTER_COMPONENT(UIAnchoredPositionAnimator)
BRAZIER_REGISTER_COMPONENT(UILiquidText)
BRAZIER_REGISTER_COMPONENT(BakedTransform)

// ---- UISmartAnimator

void UISmartAnimator::SmartAnimation::Describe(engine::Describer& d) {
    d.Field("sprites", sprites);
    d.Field("frameTime", frameTime);
    d.Field("circled", circled);
}
void UISmartAnimator::Describe(engine::Describer& d) {
    d.Field("image", image);
    d.Field("currentAnimation", currentAnimation);
    d.Field("animations", animations);
    d.Field("exitAnimation", exitAnimation);
    d.Field("restartOnAwake", restartOnAwake);
}
void UISmartAnimator::Awake() {
    if (!image) image = GetComponent<engine::Image>();
    // The countdown is not an authored field and starts at 0; without this the first fixed step
    // would already leave sprite 0.
    for (auto& a : animations) a.countdown = a.frameTime;
}
void UISmartAnimator::OnEnable() {
    if (restartOnAwake && currentAnimation >= 0 && currentAnimation < static_cast<int>(animations.size()))
        Restart(animations[currentAnimation]);
}
// Show draws from currentAnimation and not from the argument, so callers set currentAnimation to
// this clip's index first.
void UISmartAnimator::Restart(SmartAnimation& a) {
    a.index = 0;
    a.ended = false;
    a.countdown = a.frameTime;
    Show();
}
void UISmartAnimator::Show() {
    if (currentAnimation < 0 || currentAnimation >= static_cast<int>(animations.size())) return;
    const SmartAnimation& a = animations[currentAnimation];
    engine::Image* img = image.get();
    // The range check also covers a clip without sprites, which leaves the image as it was.
    if (img && a.index >= 0 && a.index < static_cast<int>(a.sprites.size())) img->SetSprite(a.sprites[a.index].name());
}
// One fixed step of the current clip. When a clip that does not loop reaches its end, its last
// sprite stays up, unless exitAnimation sends the animator back to clip 0. Clip 0 itself has
// nowhere to exit to and just ends.
void UISmartAnimator::Advance() {
    if (currentAnimation < 0 || currentAnimation >= static_cast<int>(animations.size())) return;
    SmartAnimation& a = animations[currentAnimation];
    if (a.ended) return;
    a.countdown -= engine::Time::fixedDeltaTime;
    if (a.countdown > 0) return;
    // The overshoot is dropped, so a sprite lasts a whole number of steps: with 0.05 s steps and a
    // frameTime of 0.12 the countdown runs 0.07, 0.02, -0.03 and the sprite stays for 0.15 s.
    a.countdown = a.frameTime;
    // At least 1, so that an empty clip does not divide by zero below; it wraps to 0 each time.
    const int count = std::max(1, static_cast<int>(a.sprites.size()));
    int next = (a.index + 1) % count;
    if (next == 0 && !a.circled) {
        a.ended = true;
        if (exitAnimation && currentAnimation != 0 && !animations.empty()) {
            currentAnimation = 0;
            Restart(animations[0]);
        }
        return;
    }
    a.index = next;
    Show();
}
void UISmartAnimator::FixedUpdate() { Advance(); }
// Clamps the id into the list, so -1 plays the first clip and a too large id the last. With
// restartIfEnded, asking for the current clip leaves it running and restarts it only once it has
// ended; without it, the same clip starts over at once.
void UISmartAnimator::SetAnimation(int id, bool restartIfEnded) {
    if (animations.empty()) return;
    id = std::clamp(id, 0, static_cast<int>(animations.size()) - 1);
    if (id == currentAnimation && restartIfEnded) {
        if (animations[id].ended) Restart(animations[id]);
        return;
    }
    currentAnimation = id;
    Restart(animations[id]);
    // One tick of the countdown at once, as a step would.
    Advance();
}

// ---- UISmartToggle

void UISmartToggle::Describe(engine::Describer& d) {
    d.Field("targetImage", targetImage);
    d.Field("toggleOn", toggleOn);
    d.Field("toggleOff", toggleOff);
    d.Field("toggleOnSound", toggleOnSound);
    d.Field("toggleOffSound", toggleOffSound);
    d.Field("isToggle", isToggle);
    d.Field("onChanged", onChanged);
    // Toggle is overloaded, so the cast picks the version without arguments.
    d.Op("Toggle", static_cast<void (UISmartToggle::*)()>(&UISmartToggle::Toggle));
    d.Op("UpdateVisuals", &UISmartToggle::UpdateVisuals);
}
void UISmartToggle::UpdateVisuals() {
    // Looked up on first need, so the sprite can be set even before Awake has run.
    if (!targetImage) targetImage = GetComponent<engine::Image>();
    if (engine::Image* img = targetImage.get()) img->SetSprite((isToggle ? toggleOff : toggleOn).name());
}
// The off sound plays before the listeners run and the on sound after them. Listeners already see
// the new value, and since isToggle is read again afterwards, one that sets it back to off also
// silences the on sound.
void UISmartToggle::Toggle() {
    const bool wasOn = isToggle;
    isToggle = !isToggle;
    if (wasOn) SoundObject::SingletonPlay("ToggleOff");
    UpdateVisuals();
    onChanged.Invoke();
    if (isToggle) SoundObject::SingletonPlay("ToggleOn");
}
void UISmartToggle::Toggle(bool value) {
    isToggle = value;
    UpdateVisuals();
}

// ---- UIClickColorer

void UIClickColorer::Describe(engine::Describer& d) {
    d.Field("normalTextColor", normalTextColor);
    d.Field("clickedTextColor", clickedTextColor);
    d.Field("normalImageColor", normalImageColor);
    d.Field("clickedImageColor", clickedImageColor);
    d.Field("texts", texts);
    d.Field("images", images);
    d.Field("isLocked", isLocked);
    d.Field("forceColorer", forceColorer);
    d.Op("ColorAll", &UIClickColorer::ColorAll);
    d.Op("SetSubForceColorer", &UIClickColorer::SetSubForceColorer);
}
void UIClickColorer::Paint(bool clicked) {
    for (auto& t : texts)
        if (auto* g = t.get()) g->color = clicked ? clickedTextColor : normalTextColor;
    for (auto& i : images)
        if (auto* g = i.get()) g->color = clicked ? clickedImageColor : normalImageColor;
}
// Drops a hold left over from before the object was disabled, so it comes back in its normal
// colours.
void UIClickColorer::OnEnable() {
    clicked_ = false;
    delay_ = 0;
    Paint(false);
}
void UIClickColorer::ColorAll() {
    if (isLocked) return;
    Paint(true);
    clicked_ = true;
    delay_ = kHold;
}
// Only the change from forced to free needs work here: while forced, Update paints the clicked
// colours itself.
void UIClickColorer::SetSubForceColorer(bool value) {
    const bool was = subForceColorer_;
    subForceColorer_ = value;
    if (was && !value) {
        // Back to normal at the next frame, without the hold.
        clicked_ = true;
        delay_ = 0;
    }
}
// A lock freezes everything, including a running hold. Forcing repaints each frame and returns
// before the countdown, so a hold resumes where it stood once the force ends.
void UIClickColorer::Update() {
    if (isLocked) return;
    if (forceColorer || subForceColorer_) {
        Paint(true);
        return;
    }
    // After a click the delay starts at 0.5; with frames of 0.2 s it runs 0.3, 0.1, -0.1 and the
    // third frame restores the colours.
    delay_ -= engine::Time::unscaledDeltaTime;
    if (clicked_ && delay_ <= 0) {
        clicked_ = false;
        Paint(false);
    }
}

// ---- CanvasForceDrop

void CanvasForceDrop::Describe(engine::Describer& d) { d.Field("canvas", canvas); }
// Runs on gaining and on losing focus alike. The canvas is off only until the next Update, which
// starts a second of clearing the selection and redoing the layout.
void CanvasForceDrop::OnApplicationFocus(bool) {
    if (auto* c = canvas.get()) c->SetEnabled(false);
    recovery_ = 1;
}
void CanvasForceDrop::Update() {
    // This is not tied to a focus change: a canvas that other code disables is switched on again
    // here too.
    if (auto* c = canvas.get(); c && !c->enabled()) c->SetEnabled(true);
    if (recovery_ <= 0) return;
    recovery_ -= engine::Time::unscaledDeltaTime;
    engine::UISystem::Get().SetSelected(nullptr);
    engine::UISystem::Get().Layout();
}

// ---- size followers

void ContentPreferedSize::Describe(engine::Describer& d) {
    d.Field("target", target);
    d.Field("rect", rect);
    d.Field("offset", offset);
    d.Field("lockPosition", lockPosition);
}
// Copies the target's size plus the offset. Unless the position is locked, it also takes the
// target's x and pins y to 0.
void ContentPreferedSize::Follow() {
    engine::UIRect* t = target.get();
    engine::UIRect* r = rect.get();
    if (!t || !r) return;
    r->sizeDelta = t->size() + offset;
    if (!lockPosition) r->anchoredPosition = {t->anchoredPosition.x, 0};
}

void UIHeightXParent::Describe(engine::Describer& d) {
    d.Field("offsetY", offsetY);
    d.Field("targetTransform", targetTransform);
    d.Field("thisTransform", thisTransform);
}
void UIHeightXParent::Update() {
    if (!thisTransform) thisTransform = GetComponent<engine::UIRect>();
    engine::UIRect* t = targetTransform.get();
    engine::UIRect* self = thisTransform.get();
    // Axis 1 is the vertical one: only the height follows the target.
    if (t && self) self->SetSizeWithCurrentAnchors(1, t->size().y + offsetY);
}

// Swings between the offset and its negative, two seconds for a full cycle: an offset of (0, 10)
// gives y = 10 at 0 s, 0 at 0.5 s, -10 at 1 s and 10 again at 2 s. The result replaces the
// position, so an authored one is not kept.
void UIAnchoredPositionAnimator::Update() {
    const float k = engine::Mathf::PingPong(engine::Time::unscaledTime, 1);
    engine::Vector2 p = engine::Vector2::Lerp(animatorOffset, animatorOffset * -1.0f, k);
    if (auto* r = GetComponent<engine::UIRect>()) r->anchoredPosition = p;
    else transform()->SetLocalPosition({p.x, p.y, 0});
}

// ---- UILiquidText

void UILiquidText::Describe(engine::Describer& d) {
    d.Field("currentText", currentText);
    d.Field("nextText", nextText);
    d.Field("charsLimit", charsLimit);
    d.Field("isFirst", isFirst);
    d.Op("FitText", &UILiquidText::FitText);
}
namespace {
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks ends here; substr would throw on npos.
    if (b == std::string::npos) return "";
    const auto e = s.find_last_not_of(" \t\r\n");
    return s.substr(b, e - b + 1);
}
}  // namespace
// With a charsLimit of 9, "one two three" shows "one two" (7), because adding "three" would make
// 13. The rest goes on with its leading space, which the next field trims.
void UILiquidText::FitText(std::string text) {
    if (fitting_) return;
    text = Trim(text);
    std::istringstream words(text);
    std::string word, taken;
    while (words >> word) {
        std::string joined = taken.empty() ? word : taken + " " + word;
        // A first word longer than the limit leaves this field empty and passes on whole.
        if (static_cast<int>(joined.size()) > charsLimit) break;
        taken = std::move(joined);
    }
    shown_ = taken;
    if (!currentText) currentText = GetComponent<engine::Text>();
    if (engine::Text* t = currentText.get()) t->SetText(taken);
    // The next field is called even when nothing is left, which clears words it showed before.
    if (UILiquidText* next = nextText.get()) {
        fitting_ = true;
        next->FitText(text.substr(std::min(taken.size(), text.size())));
        fitting_ = false;
    }
}

void BakedTransform::Describe(engine::Describer& d) {
    d.Field("locked", locked);
    d.Field("autoFit", autoFit);
    d.Field("offset", offset);
}

}  // namespace game
