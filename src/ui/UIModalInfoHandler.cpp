/*
 * Counts how long a button is held, in unscaled time, and opens the help box once showTime is
 * reached. Releasing or disabling the button resets the count, so a shorter tap opens nothing.
 */
#include "ui/UIModalInfoHandler.h"

#include "data/Lexicon.h"
#include "engine/Time.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIModalInfoHandler)

void UIModalInfoHandler::Describe(engine::Describer& d) {
    d.Field("LXTitle", LXTitle);
    d.Field("LXContent", LXContent);
    d.Field("showTime", showTime);
    d.Op("OnButtonDown", &UIModalInfoHandler::OnButtonDown);
    d.Op("OnButtonUp", &UIModalInfoHandler::OnButtonUp);
}

void UIModalInfoHandler::Update() {
    if (!isPressed) return;
    usageTime += engine::Time::unscaledDeltaTime;
    if (usageTime < showTime) return;
    // Ends the press first, so one hold opens one box instead of another every frame.
    OnButtonUp();
    UIModalPanelsManager::ShowHelpBox(Lexicon::GetDef(LXTitle), Lexicon::GetDef(LXContent), nullptr);
}

}  // namespace game
