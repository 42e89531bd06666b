/*
 * Runs the rolling credits and holds two small menu components, the version label and the outgoing
 * link. OnEnable translates the roles, Redraw writes the entry at ID with its texts made
 * transparent where they should fade, and Update brings the alpha back and moves ID on when the
 * delay runs out. Roles pass through ToUpper, which decodes UTF-8, changes the letters and encodes
 * them again. A link opens only after the player agrees in a modal panel.
 */
#include "ui/UICredits.h"

#include "data/Lexicon.h"
#include "engine/Time.h"
#include "engine/host/OpenURL.h"
#include "engine/ui/Text.h"
#include "ui/UIModalPanelsManager.h"

#ifndef BRAZIER_VERSION
// Used when the build does not define a version itself.
#define BRAZIER_VERSION "0.0.0"
#endif

namespace game {

BRAZIER_REGISTER_COMPONENT(UICredits)
BRAZIER_REGISTER_COMPONENT(UIAppVersion)
BRAZIER_REGISTER_COMPONENT(UISocialLink)

void UICredits::CreditsPlacement::Describe(engine::Describer& d) {
    d.Field("LXCreditsActor", LXCreditsActor);
    d.Field("creditsName", creditsName);
}

void UICredits::Describe(engine::Describer& d) {
    d.Field("creditsActor", creditsActor);
    d.Field("creditsName", creditsName);
    d.Field("creditPlacements", creditPlacements);
    d.Field("switchingTime", switchingTime);
    d.Field("switchingDelay", switchingDelay);
}

namespace {
// Writes one code point as one to four UTF-8 bytes: 0x451 (ё) takes two, 0xD1 and 0x91.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t Upper(char32_t c) {
    if (c >= 'a' && c <= 'z') return c - 32;
    // 0xF7 is the division sign and has no capital. 0xFF (ÿ) is left as it is, because its capital
    // lies outside this block and the fixed distance of 32 would be wrong.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;    // Latin-1 letters
    if (c >= 0x430 && c <= 0x44F) return c - 32;                // а..я
    if (c >= 0x450 && c <= 0x45F) return c - 0x50;              // ѐ..џ (ё among them)
    return c;
}
}  // namespace

std::string UICredits::ToUpper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool inTag = false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the sequence. A stray continuation byte gives 0 and,
        // like a sequence cut off by the end of the text, is copied as a single byte, so the loop
        // always moves on.
        const int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > text.size()) {  // not UTF-8: kept as it is
            out += text[i++];
            continue;
        }
        // The mask strips the length bits from the lead byte, then each further byte adds six
        // bits. For 0xD1 0x91 that is 0x11, then 0x451, which Upper turns into 0x401.
        char32_t c = len == 1 ? b : b & (0xFF >> (len + 1));
        for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        // The flag is raised before the character is written and lowered after it, so both
        // brackets belong to the tag. A '<' that is never closed leaves the rest of the text
        // unchanged.
        if (c == '<') inTag = true;
        AppendUtf8(out, inTag ? c : Upper(c));
        if (c == '>') inTag = false;
        i += static_cast<std::size_t>(len);
    }
    return out;
}

void UICredits::OnEnable() {
    // Must run before Redraw, which shows the translated role and not its key.
    for (CreditsPlacement& p : creditPlacements) p.creditsActor = Lexicon::GetDef("Credits.Actor." + p.LXCreditsActor);
    Redraw();
}

void UICredits::Redraw() {
    if (creditPlacements.empty()) return;
    // ID is a public field and the list is authored data, so the index is forced into range before
    // use.
    ID = std::clamp(ID, 0, static_cast<int>(creditPlacements.size()) - 1);
    const CreditsPlacement& p = creditPlacements[static_cast<std::size_t>(ID)];
    const std::string role = ToUpper(p.creditsActor);
    if (engine::Text* actor = creditsActor.get()) {
        // The shown role is upper case: compared as such, an unchanged role does not fade again.
        if (actor->text != role) actor->SetAlpha(0);
        actor->SetText(role);
    }
    if (engine::Text* name = creditsName.get()) {
        name->SetAlpha(0);
        name->SetText(p.creditsName);
    }
}

void UICredits::Update() {
    if (creditPlacements.empty()) return;
    const float dt = engine::Time::deltaTime;
    // Alpha grows by the frame's time, so a fade from 0 takes one second.
    for (engine::Text* t : {creditsActor.get(), creditsName.get()})
        if (t && t->color.a < 1) t->SetAlpha(std::min(1.0f, t->color.a + dt));
    switchingDelay -= dt;
    if (switchingDelay <= 0) {
        switchingDelay = switchingTime;
        // After the last entry comes the first again: with three entries, 2 is followed by 0.
        ID = (ID + 1) % static_cast<int>(creditPlacements.size());
        Redraw();
    }
}

std::string UIAppVersion::ApplicationVersion() { return BRAZIER_VERSION; }

void UIAppVersion::OnEnable() {
    if (engine::Text* t = version.get()) t->SetText(Lexicon::GetDef("UI.Settings.Version", ApplicationVersion()));
}

void UISocialLink::Describe(engine::Describer& d) {
    d.Field("url", url);
    d.Op("OnClick", &UISocialLink::OnClick);
}

void UISocialLink::OnClick() {
    // The answer comes through a callback, so it carries its own copy of the address and does not
    // depend on this component still existing.
    const std::string address = url;
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Modal.OpenURLTitle"), Lexicon::GetDef("UI.Modal.OpenURLDesc"),
                                    [address](bool yes) {
                                        if (yes) engine::host::OpenURL(address);
                                    },
                                    this);
}

}  // namespace game
