// The modal layer built in code, for tests that run without the game's templates.
#pragma once

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "ui/UIDialogs.h"
#include "ui/UIModalPanelsManager.h"

namespace testutil {

// Builds a root with MainPanel, which holds HelpBox and Modal, each with a Title and a Text, and
// wires them into a new UIModalPanelsManager. The objects belong to the engine's scene; the
// returned pointer is only for access.
inline game::UIModalPanelsManager* MakeModalPanels() {
    using engine::GameObject;
    GameObject* root = GameObject::Create("ModalPanels");
    auto child = [](GameObject* parent, const char* name) {
        GameObject* g = GameObject::Create(name);
        g->transform()->SetParent(parent->transform(), false);
        return g;
    };
    GameObject* main = child(root, "MainPanel");
    GameObject* help = child(main, "HelpBox");
    GameObject* modal = child(main, "Modal");
    auto* m = root->AddComponent<game::UIModalPanelsManager>();
    m->mainPanel = main;
    m->helpBoxPanel = help;
    m->modalPanel = modal;
    m->helpBoxTitle = child(help, "Title")->AddComponent<engine::Text>();
    m->helpBoxText = child(help, "Text")->AddComponent<engine::Text>();
    m->modalTitle = child(modal, "Title")->AddComponent<engine::Text>();
    m->modalText = child(modal, "Text")->AddComponent<engine::Text>();
    // All three panels start hidden, while the root that carries the manager stays active.
    for (GameObject* g : {main, help, modal}) g->SetActive(false);
    return m;
}

inline std::string ModalTitle() {
    game::UIModalPanelsManager* m = game::UIModalPanelsManager::manager.get();
    // The placeholder lets a comparison fail with readable text when there is no manager or title,
    // instead of following a null pointer.
    return m && m->modalTitle ? m->modalTitle->text : std::string("<no modal>");
}

// A conversation of one line on a panel built in code, shown until EndDialog.
inline void ShowDialog() {
    using engine::GameObject;
    // An existing dialog component is reused, so repeated calls build the panel only once.
    game::UIDialogs* ui = game::UIDialogs::manager.get();
    if (!ui) {
        GameObject* root = GameObject::Create("Dialogs");
        GameObject* main = GameObject::Create("MainPanel");
        main->transform()->SetParent(root->transform(), false);
        // The panel is hidden before the component is added, so the conversation starts from a
        // closed panel.
        main->SetActive(false);
        ui = root->AddComponent<game::UIDialogs>();
        ui->mainPanel = main;
    }
    game::UIDialogs::ShowDialog({game::UIDialogs::DialogFrame("King", 0, false)}, nullptr);
}
// One tap is enough because ShowDialog's conversation has a single line. Without a dialog
// component this does nothing.
inline void EndDialog() {
    if (game::UIDialogs* ui = game::UIDialogs::manager.get()) ui->OnTap();
}

}  // namespace testutil
