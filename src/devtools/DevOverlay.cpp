/*
 * Runs an immediate-mode panel inside the engine's frame and turns its clicks into game actions.
 * Install registers the single overlay; each drawn frame then feeds engine input to ImGui, lays
 * out the windows and passes the resulting triangles to SDL. Draw records choices in chosen_,
 * pending_, openControls_ and guardChange_, and LateUpdate carries them out and empties them, so
 * an action can create or destroy objects without disturbing a layout in progress. The window
 * rectangles gathered by Draw also tell the UI system which points the panel covers.
 */
#include "devtools/DevOverlay.h"

#include <SDL.h>
#include <imgui.h>

#include <filesystem>
#include <string>

#include "devtools/DeveloperTools.h"
#include "devtools/TesterActions.h"
#include "game/character/Character.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UISystem.h"
#include "ui/UIControlsPanel.h"

namespace game {
namespace {
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

DevOverlay& DevOverlay::Get() {
    static DevOverlay overlay;
    return overlay;
}

void DevOverlay::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    engine::Engine::Get().AddSubsystem(&Get());
    // The texture belongs to the display's renderer, so it is released when the display closes,
    // not in the destructor. Nulling the pointer makes Draw build a new one if a display is open
    // again.
    engine::Display::AddCloseListener([] {
        DevOverlay& o = Get();
        if (o.fontTexture_) SDL_DestroyTexture(o.fontTexture_);
        o.fontTexture_ = nullptr;
    });
    engine::UISystem::Get().overlayCovers = [](engine::Vector2 p) { return Get().Covers(p.x, p.y); };
}

DevOverlay::~DevOverlay() {
    // The context is null if nothing was ever drawn. The font pointers belong to its atlas and go
    // with it.
    if (context_) ImGui::DestroyContext(context_);
}

bool DevOverlay::Covers(float x, float yFromBottom) const {
    // The caller measures y upwards and the boxes measure it downwards. At height 720, a point 500
    // from the bottom becomes y = 220, inside the toggle window's 140 to 272. Right and bottom
    // edges are exclusive.
    const float y = static_cast<float>(engine::Display::Height()) - yFromBottom;
    for (const Box& b : boxes_)
        if (x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) return true;
    return false;
}

void DevOverlay::EnsureContext() {
    if (context_) return;
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the panel keeps no files
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
    // Tells ImGui that commands may carry a vertex offset, which lets 16-bit indices serve large
    // lists. Render must therefore keep applying cmd.VtxOffset.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    // Keys by the engine's codes (SDL scancodes), which fit io.KeysDown.
    io.KeyMap[ImGuiKey_Tab] = SDL_SCANCODE_TAB;
    io.KeyMap[ImGuiKey_LeftArrow] = SDL_SCANCODE_LEFT;
    io.KeyMap[ImGuiKey_RightArrow] = SDL_SCANCODE_RIGHT;
    io.KeyMap[ImGuiKey_UpArrow] = SDL_SCANCODE_UP;
    io.KeyMap[ImGuiKey_DownArrow] = SDL_SCANCODE_DOWN;
    io.KeyMap[ImGuiKey_PageUp] = SDL_SCANCODE_PAGEUP;
    io.KeyMap[ImGuiKey_PageDown] = SDL_SCANCODE_PAGEDOWN;
    io.KeyMap[ImGuiKey_Home] = SDL_SCANCODE_HOME;
    io.KeyMap[ImGuiKey_End] = SDL_SCANCODE_END;
    io.KeyMap[ImGuiKey_Space] = SDL_SCANCODE_SPACE;
    io.KeyMap[ImGuiKey_Enter] = SDL_SCANCODE_RETURN;
    io.KeyMap[ImGuiKey_Escape] = SDL_SCANCODE_ESCAPE;
    io.KeyMap[ImGuiKey_KeyPadEnter] = SDL_SCANCODE_KP_ENTER;
    if (std::filesystem::exists(kFont)) {
        panelFont_ = io.Fonts->AddFontFromFileTTF(kFont, 16);
        // Read once, when the context is made: a later change of skin does not resize the label
        // font. 25 stands in when no skin is enabled.
        const float labelSize = CustomGUI::gui ? CustomGUI::gui->customSkin : 25;
        labelFont_ = io.Fonts->AddFontFromFileTTF(kFont, labelSize);
    }
    // Covers both a missing font file and one that fails to load; the panel and the label then
    // share ImGui's built-in font.
    if (!panelFont_) panelFont_ = labelFont_ = io.Fonts->AddFontDefault();
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 4;
}

void DevOverlay::BeginFrame() {
    // F1 opens and closes the list, as the toggle button does.
    if (engine::Input::GetKeyCodeDown(SDL_SCANCODE_F1)) {
        if (DeveloperTools* tools = DeveloperTools::Create()) tools->ToggleToolsView();
    }
}

void DevOverlay::LateUpdate() {
    // Create makes the panel object on the first late update if nothing has made it before; Draw
    // only looks it up.
    DeveloperTools* tools = DeveloperTools::Create();
    for (int id : chosen_) tools->UseToolWithID(id);
    chosen_.clear();
    // The queue is moved out before it runs, so an action that queues another does not grow the
    // vector being looped over; the new one waits for the next late update. The clear is needed
    // because a moved-from vector has no guaranteed content.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& run : pending) run();
    if (openControls_) UIControlsPanel::Open();
    openControls_ = false;
    // Adding only when absent keeps a repeated request from stacking a second guard on the object.
    if (guardChange_ > 0 && !tools->GetComponent<TimeScaleEditor>()) tools->gameObject()->AddComponent<TimeScaleEditor>();
    if (guardChange_ < 0)
        if (auto* guard = tools->GetComponent<TimeScaleEditor>()) engine::Destroy(guard);
    guardChange_ = 0;
}

void DevOverlay::Draw() {
    if (!engine::Display::IsOpen()) return;
    DeveloperTools* tools = DeveloperTools::developerTools.get();
    if (!tools) return;
    EnsureContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    const float w = static_cast<float>(engine::Display::Width()), h = static_cast<float>(engine::Display::Height());
    io.DisplaySize = ImVec2(w, h);
    const double now = engine::Time::unscaledTime;
    // ImGui needs a time step above zero, so a clock that has not moved counts as 1/60 s. Unscaled
    // time keeps the panel responsive while the game is paused.
    io.DeltaTime = now > lastTime_ ? static_cast<float>(now - lastTime_) : 1.0f / 60.0f;
    lastTime_ = now;
    const engine::Vector2 mouse = engine::Input::mousePosition();
    io.MousePos = ImVec2(mouse.x, h - mouse.y);
    // Either query is enough, so a press reported only as new this frame still reaches ImGui.
    for (int b = 0; b < 3; ++b) io.MouseDown[b] = engine::Input::GetMouseButton(b) || engine::Input::GetMouseButtonDown(b);
    io.MouseWheel = engine::Input::mouseScrollDelta().y;
    for (int c = 0; c < engine::Input::kKeyCodes; ++c) io.KeysDown[c] = engine::Input::GetKeyCode(c);
    io.KeyShift = engine::Input::GetKeyCode(SDL_SCANCODE_LSHIFT) || engine::Input::GetKeyCode(SDL_SCANCODE_RSHIFT);
    io.KeyCtrl = engine::Input::GetKeyCode(SDL_SCANCODE_LCTRL) || engine::Input::GetKeyCode(SDL_SCANCODE_RCTRL);
    io.KeyAlt = engine::Input::GetKeyCode(SDL_SCANCODE_LALT) || engine::Input::GetKeyCode(SDL_SCANCODE_RALT);

    // Runs on the first draw and again after the display has closed and reopened. The fonts were
    // added in EnsureContext, since fetching the pixels builds the atlas.
    if (!fontTexture_) {
        unsigned char* pixels = nullptr;
        int tw = 0, th = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &tw, &th);
        fontTexture_ = SDL_CreateTexture(engine::Display::Renderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, tw, th);
        if (!fontTexture_) {
            engine::Log::Error(std::string("[DeveloperTools] the panel's font cannot be made: ") + SDL_GetError());
            // Leaving before NewFrame means no ImGui frame is left open; the next draw tries
            // again.
            return;
        }
        // The pitch is in bytes, four to an RGBA pixel: a 512-pixel row takes 2048.
        SDL_UpdateTexture(fontTexture_, nullptr, pixels, tw * 4);
        SDL_SetTextureBlendMode(fontTexture_, SDL_BLENDMODE_BLEND);
        // ImGui copies this id into its draw commands, and Render casts it back to the texture, so
        // it must be set before the frame is laid out.
        io.Fonts->SetTexID(fontTexture_);
    }

    ImGui::NewFrame();
    boxes_.clear();
    // Must be called between a window's Begin and End, as it asks ImGui for the current window. A
    // window that skips it lets the pointer through to the UI, as the frame-rate label does.
    auto keep = [this] {
        ImVec2 p = ImGui::GetWindowPos(), s = ImGui::GetWindowSize();
        boxes_.push_back({p.x, p.y, s.x, s.y});
    };
    ImGui::PushFont(panelFont_);
    // Fixed sizes: a window that fits itself to its content shows nothing on its first frame, and a headless
    // run may draw only one.
    const ImGuiWindowFlags bare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    // Below the hearts, clear of the HUD and of the on-screen buttons.
    ImGui::SetNextWindowPos(ImVec2(8, 140), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(200, 132), ImGuiCond_Always);
    ImGui::SetNextWindowBgAlpha(0.75f);
    if (ImGui::Begin("##toggle", nullptr, bare)) {
        // The one click here that acts at once: it flips a flag tested further down, so the list
        // appears or goes in this same frame.
        if (ImGui::Button(tools->developerButtonText.c_str(), ImVec2(-1, 0))) tools->ToggleToolsView();
        if (ImGui::Button("Controls", ImVec2(-1, 0))) openControls_ = true;
        ImGui::TextUnformatted(UICharacterDebug::Readout().c_str());
        // The time-scale guard: holds the game's time at full speed, pauses included, while checked.
        bool guard = tools->GetComponent<TimeScaleEditor>() != nullptr;
        // The checkbox edits a local copy; the component itself is added or destroyed in
        // LateUpdate.
        if (ImGui::Checkbox("Time scale 1", &guard)) guardChange_ = guard ? 1 : -1;
        ImGui::SameLine();
        ImGui::Text("(%.2f)", static_cast<double>(engine::Time::timeScale));
        keep();
    }
    // End must follow Begin even when Begin returns false, unlike EndTable, which is called only
    // after BeginTable succeeds.
    ImGui::End();
    if (tools->toolsListShown) {
        ImGui::SetNextWindowPos(ImVec2(220, 110), ImGuiCond_Appearing);
        ImGui::SetNextWindowSize(ImVec2(500, 600), ImGuiCond_Appearing);
        ImGui::SetNextWindowBgAlpha(0.85f);
        if (ImGui::Begin("Developer Tools", nullptr, ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse)) {
            if (ImGui::BeginTable("actions", 2)) {
                for (std::size_t i = 0; i < tools->actions.size(); ++i) {
                    ImGui::TableNextColumn();
                    // ImGui derives a button's identity from its label, and two actions are both
                    // titled "Add Fire Orb"; the index keeps them apart.
                    ImGui::PushID(static_cast<int>(i));
                    if (ImGui::Button(tools->actions[i].title.c_str(), ImVec2(-1, 0))) chosen_.push_back(static_cast<int>(i));
                    ImGui::PopID();
                }
                ImGui::EndTable();
            }
            TesterSection();
            keep();
        }
        ImGui::End();
    }
    ImGui::PopFont();
    if (FPSCounter::isVisible) {
        // The counter's label: 200 x 30 at the middle of the top, in the skin's font.
        ImGui::SetNextWindowPos(ImVec2(w / 2 - 75, 65), ImGuiCond_Always);
        ImGui::SetNextWindowSize(ImVec2(200, 30), ImGuiCond_Always);
        ImGui::SetNextWindowBgAlpha(0);
        ImGui::PushFont(labelFont_);
        if (ImGui::Begin("##fps", nullptr, bare | ImGuiWindowFlags_NoInputs))
            ImGui::TextUnformatted(FPSCounter::Label().c_str());
        ImGui::End();
        ImGui::PopFont();
    }
    ImGui::Render();
    Render();
}

void DevOverlay::TesterSection() {
    // For testers: states of a level reached at once, and the spells at any level.
    ImGui::Separator();
    ImGui::TextUnformatted("Testers");
    struct Entry {
        const char* title;
        bool (*run)();
    };
    static const Entry entries[] = {{"Take a hit", devtools::HurtKnight},
                                    {"To a cold brazier", devtools::MoveKnightToColdBrazier},
                                    {"To the exit door", devtools::MoveKnightToExitDoor},
                                    {"Report the knight", devtools::ReportKnight}};
    if (ImGui::BeginTable("testers", 2)) {
        for (const Entry& e : entries) {
            ImGui::TableNextColumn();
            if (ImGui::Button(e.title, ImVec2(-1, 0))) pending_.push_back([run = e.run] { run(); });
        }
        ImGui::TableNextColumn();
        if (ImGui::Button("Skip this level", ImVec2(-1, 0))) pending_.push_back([] { Character::PlayVictory(); });
        ImGui::EndTable();
    }
    Character* knight = Character::active.get();
    // Without a knight there are no levels to show, so the sliders are left out while the buttons
    // above remain.
    if (!knight) return;
    struct Spell {
        const char* name;
        int level;
        void (Character::*add)(int);
    };
    const Spell spells[] = {{"Knives", knight->knivesLevel(), &Character::AddKnivesLevel},
                            {"Shields", knight->immortalsLevel(), &Character::AddImmortalsLevel},
                            {"Jumps", knight->jumpsLevel(), &Character::AddJumpsLevel}};
    for (const Spell& s : spells) {
        int level = s.level;
        // Queues the difference, not the new level, because the Add methods take a change: sliding
        // from 2 to 5 queues +3, and from 5 to 2 queues -3.
        if (ImGui::SliderInt(s.name, &level, 0, Character::kMaxSpellLevel) && level != s.level)
            pending_.push_back([add = s.add, by = level - s.level] {
                // The knight is looked up again since the one seen while drawing may be gone when
                // the queue runs.
                if (Character* k = Character::active.get()) {
                    (k->*add)(by);
                    k->UpdateSpells();
                }
            });
    }
}

void DevOverlay::Render() {
    ImDrawData* data = ImGui::GetDrawData();
    SDL_Renderer* renderer = engine::Display::Renderer();
    if (!data || !renderer) return;
    SDL_Rect oldClip;
    SDL_RenderGetClipRect(renderer, &oldClip);
    // An empty rectangle alone would not tell whether clipping was on, so the flag is saved too;
    // at the end nullptr switches clipping off again.
    const bool hadClip = SDL_RenderIsClipEnabled(renderer);
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        const ImDrawVert* vtx = list->VtxBuffer.Data;
        const ImDrawIdx* idx = list->IdxBuffer.Data;
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (cmd.UserCallback) {
                // ImDrawCallback_ResetRenderState is a marker value, not a function, and must not
                // be called.
                if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
                continue;
            }
            const ImVec4 c = cmd.ClipRect;
            if (c.z <= c.x || c.w <= c.y) continue;
            // ImGui gives two corners, SDL wants an origin and a size: (220, 110, 720, 710)
            // becomes 500 x 600 at (220, 110).
            SDL_Rect clip{static_cast<int>(c.x), static_cast<int>(c.y), static_cast<int>(c.z - c.x), static_cast<int>(c.w - c.y)};
            SDL_RenderSetClipRect(renderer, &clip);
            const ImDrawVert* v = vtx + cmd.VtxOffset;
            // Position, colour and texture coordinates are interleaved in one ImDrawVert, hence
            // the same stride three times. The vertex count shrinks by the offset so that it still
            // ends at the buffer's end.
            SDL_RenderGeometryRaw(renderer, static_cast<SDL_Texture*>(cmd.GetTexID()), &v->pos.x, sizeof(ImDrawVert),
                                  reinterpret_cast<const SDL_Color*>(&v->col), sizeof(ImDrawVert), &v->uv.x,
                                  sizeof(ImDrawVert), list->VtxBuffer.Size - static_cast<int>(cmd.VtxOffset),
                                  idx + cmd.IdxOffset, static_cast<int>(cmd.ElemCount), sizeof(ImDrawIdx));
        }
    }
    SDL_RenderSetClipRect(renderer, hadClip ? &oldClip : nullptr);
}

}  // namespace game
