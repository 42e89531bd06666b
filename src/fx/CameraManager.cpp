/*
 * Decides where the camera stands and how far it is zoomed, and writes both to the camera in use.
 * PlaceInRoom clamps a requested point to the current room, while Place writes a point as it is.
 * Static calls reach the instance through cameraManager, which Awake sets and OnDestroy clears.
 * Update leaves the view alone while a cinematic or a shake runs, because those routines move the
 * camera themselves. Starting a cinematic stops the one before it.
 */
#include "fx/CameraManager.h"

#include <cfloat>
#include <cmath>

#include "audio/SoundListener.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/UISystem.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelBox.h"
#include "ui/MenuCharacter.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(CameraManager)

using engine::Mathf::Lerp;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

engine::Camera* CameraManager::main() {
    if (cameraManager && cameraManager->mainCamera) return cameraManager->mainCamera.get();
    return engine::Camera::main();
}

int CameraManager::PixelsPerUnit(float zoom, int screenWidth) {
    float base = Lerp(ZOOM_OUT_PIXEL_SIZE, ZOOM_IN_PIXEL_SIZE, zoom);
    // At a screen width of 1920, zoom 0 gives 40 * 1.92 = 76.8, so 76, and zoom 1 gives 104 * 1.92
    // = 199.68, so 199.
    int ppu = engine::Mathf::FloorToInt((base + 8) * static_cast<float>(screenWidth) / 1000.0f);
    return std::max(1, ppu);
}

void CameraManager::Awake() {
    cameraManager = this;
    // A camera assigned beforehand wins, then one on this object, then the engine's main camera.
    if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
    if (!mainCamera) mainCamera = engine::Camera::main();
    if (!pixelPerfectCamera && mainCamera) pixelPerfectCamera = mainCamera->GetComponent<engine::PixelPerfectCamera>();
}

void CameraManager::OnDestroy() {
    // Clears the reference only if it still points here, so a manager that has registered since
    // then stays in place.
    if (cameraManager.get() == this) cameraManager = nullptr;
}

engine::Transform* CameraManager::CameraTransform() const {
    return mainCamera ? mainCamera->transform() : transform();
}

void CameraManager::Place(Vector3 p) { CameraTransform()->SetPosition({p.x, p.y, kDepth}); }

bool CameraManager::ApplyScale() {
    int w = engine::Display::Width(), h = engine::Display::Height();
    if (w <= 0 || h <= 0) return false;
    if (pixelPerfectCamera) pixelPerfectCamera->assetsPPU = PixelsPerUnit(zoomScale, w);
    return true;
}

void CameraManager::SetCameraPosition(Vector3 position) {
    if (CameraManager* c = cameraManager.get()) c->PlaceInRoom(position);
}

void CameraManager::PlaceInRoom(Vector3 position) {
    // Stored before the room check, so it changes even when the camera can't be placed. Update,
    // the shake and the cinematics that pass through here overwrite it too.
    targetPosition = position;
    GameRules* rules = GameRules::gameRules.get();
    LevelBox* room = rules ? rules->currentLevelBox.get() : nullptr;
    if (!room) return;
    // While the screen has no size these stay 0, and only the centre of the view is kept inside
    // the room.
    float hw = 0, hh = 0;
    if (ApplyScale()) {
        int ppu = PixelsPerUnit(zoomScale, engine::Display::Width());
        hh = engine::Display::Height() * 0.5f / static_cast<float>(ppu);
        hw = engine::Display::Width() * 0.5f / static_cast<float>(ppu);  // the half height times the aspect
    }
    Vector2 lo = room->leftDown(), hi = room->rightTop();
    // Both pushes come from the requested point, so a room narrower than the view mirrors it: x0 + x1 - x.
    auto clampAxis = [](float v, float half, float a, float b) {
        // In a room from 0 to 100 with a half width of 30, a request for 10 is pushed up by 20 to
        // 30, and one for 90 is pushed down by 20 to 70.
        float pushLow = v - half < a ? a - (v - half) : 0;
        float pushHigh = v + half > b ? (v + half) - b : 0;
        return v + pushLow - pushHigh;
    };
    Place({clampAxis(position.x, hw, lo.x, hi.x), clampAxis(position.y, hh, lo.y, hi.y), kDepth});
}

void CameraManager::Update() {
    // Done before the early return below, so the listener keeps following the knight during
    // cinematics and shakes.
    if (Character* knight = Character::active.get(); knight && SoundListener::instance) {
        SoundListener::instance->SetPosition(knight->transform()->position());
        SoundListener::instance->SetZooming(1);
    }
    if (IsCinematicRunning() || shockTime > 0) return;
    // PlaceInRoom scales only when there is a room; this call keeps the zoom right without one.
    ApplyScale();
    MenuTap();
    // Clamps the camera again from where it stands, so a change of room, zoom or window size can't
    // leave the view outside the bounds.
    PlaceInRoom(CameraTransform()->position());
}

void CameraManager::MenuTap() {
    MenuCharacter* knight = MenuCharacter::active.get();
    if (!knight || engine::Input::touchCount() != 1 || UnderUI()) return;
    engine::Touch t = engine::Input::GetTouch(0);
    // A tap counts when the finger lifts, not when it lands.
    if (t.phase != engine::TouchPhase::Ended) return;
    engine::Camera* cam = main();
    if (!cam) return;
    Vector3 w = cam->ScreenToWorldPoint({t.position.x, t.position.y, 0});
    // In the plane: the camera's depth would keep a 3D distance above 2 for ever.
    if (Vector2::Distance({w.x, w.y}, Vector2(knight->transform()->position())) < 2) knight->Kill();
}

bool CameraManager::UnderUI() {
    const engine::UISystem& ui = engine::UISystem::Get();
    for (const engine::Touch& t : engine::Input::touches())
        if (ui.IsPointerOverUI(t.position)) return true;
    return ui.IsPointerOverUI(engine::Input::mousePosition());
}

// ---- shake

void CameraManager::ShockCamera() {
    if (!shakeEnabled) return;
    if (CameraManager* c = cameraManager.get()) c->StartShock();
}

void CameraManager::StartShock() {
    // The centre is fixed here, so the random offsets in Shock are taken around one point and
    // don't add up to a drift.
    shockPoint = Vector2(CameraTransform()->position());
    shockTime = 0.1f;
    StartRoutine(Shock());
}

engine::Routine CameraManager::Shock() {
    while (shockTime > 0) {
        // Time runs down in odd seconds as well, so the shake holds Update off equally long
        // whether or not it shows.
        shockTime -= Time::deltaTime;
        // Only in even whole seconds of game time: a hit in an odd second shows no shake.
        if (engine::Mathf::FloorToInt(Time::time) % 2 == 0) {
            float r1 = engine::Random::Range(-1.0f, 1.0f);
            float r2 = engine::Random::Range(-1.0f, 1.0f);
            PlaceInRoom(Vector3(shockPoint + Vector2(r1 * 0.1f, r2 * 0.3f)));
        }
        co_await engine::NextFrame();
    }
    PlaceInRoom(Vector3(shockPoint));
}

// ---- cinematics: each resumes once per frame after drawing, on scaled time

void CameraManager::StartCinematic(engine::Routine routine) {
    // The old routine must stop before its handle is replaced, or both would go on moving the
    // camera with no way left to stop the first.
    cinematicCamera.Stop();
    if (!cameraManager) return;
    cinematicCamera = cameraManager->StartRoutine(std::move(routine));
}

void CameraManager::StopCinematic() { cinematicCamera.Stop(); }

void CameraManager::CinematicAttachToObject(engine::GameObject* obj) {
    if (cameraManager) StartCinematic(cameraManager->AttachToObject(obj));
}
void CameraManager::CinematicMove(Vector3 target, float speed) {
    if (cameraManager) StartCinematic(cameraManager->Move(target, speed));
}
void CameraManager::CinematicScale(float cameraSize, float speed) {
    if (cameraManager) StartCinematic(cameraManager->Scale(cameraSize, speed));
}
void CameraManager::CinematicMoveAndScale(Vector3 target, float cameraSize, float speed) {
    if (cameraManager) StartCinematic(cameraManager->MoveAndScale(target, cameraSize, speed));
}
void CameraManager::CinematicFixed(Vector3 start, Vector3 target, float speed, float cameraSize) {
    if (cameraManager) StartCinematic(cameraManager->Fixed(start, target, speed, cameraSize));
}

// Follows the object until it is gone, without the room bounds. Each frame covers deltaTime * 10
// of the remaining distance: a fifth at 0.02 s, and all of it from 0.1 s on, where the clamp
// prevents overshooting.
engine::Routine CameraManager::AttachToObject(engine::Ref<engine::GameObject> obj) {
    zoomScale = 3;
    while (obj) {
        Vector3 p = CameraTransform()->position();
        Vector3 d = obj->transform()->position() - p;
        p += d * engine::Mathf::Clamp01(Time::deltaTime * 10);
        Place(p);
        co_await engine::WaitForEndOfFrame();
    }
    cinematicCamera = {};
}

// Speed is the share of the path covered per second, whatever its length: 0.5 takes two seconds.
// The steps on the way are kept in the room, while the closing Place goes to the exact target.
engine::Routine CameraManager::Move(Vector3 target, float speed) {
    Vector3 start = CameraTransform()->position();
    target.z = kDepth;
    float progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + Time::deltaTime * speed);
        PlaceInRoom(Vector3::Lerp(start, target, progress));
        // Leaves before waiting, so the final values are set in the same frame as the last step.
        if (progress >= 1) break;
        co_await engine::WaitForEndOfFrame();
    }
    Place(target);
    cinematicCamera = {};
}

// Eases zoomScale and leaves the position alone. Since values above 1 act as 1, going from 0 to 3
// reaches the closest view after a third of the time.
engine::Routine CameraManager::Scale(float cameraSize, float speed) {
    float startSize = zoomScale;
    float progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + Time::deltaTime * speed);
        zoomScale = Lerp(startSize, cameraSize, progress);
        ApplyScale();
        if (progress >= 1) break;
        co_await engine::WaitForEndOfFrame();
    }
    zoomScale = cameraSize;
    ApplyScale();
    cinematicCamera = {};
}

// One progress value drives both position and zoom, so they finish together. The path ignores the
// room bounds, unlike that of Move.
engine::Routine CameraManager::MoveAndScale(Vector3 target, float cameraSize, float speed) {
    Vector3 start = CameraTransform()->position();
    target.z = kDepth;
    float startSize = zoomScale;
    float progress = 0;
    while (progress < 1) {
        progress = std::min(1.0f, progress + Time::deltaTime * speed);
        Place(Vector3::Lerp(start, target, progress));
        zoomScale = Lerp(startSize, cameraSize, progress);
        ApplyScale();
        if (progress >= 1) break;
        co_await engine::WaitForEndOfFrame();
    }
    Place(target);
    zoomScale = cameraSize;
    ApplyScale();
    cinematicCamera = {};
}

// Here speed is in world units per second, not a share of the path. There is no progress value:
// the routine watches the distance to the target and ends once it grows.
engine::Routine CameraManager::Fixed(Vector3 start, Vector3 target, float speed, float cameraSize) {
    zoomScale = cameraSize;
    ApplyScale();
    PlaceInRoom(start);
    // A start equal to its target gives no direction (zero, not NaN): the camera stays until stopped.
    Vector2 direction = (Vector2(target) - Vector2(start)).normalized();
    float best = FLT_MAX;
    for (;;) {
        Vector3 p = CameraTransform()->position();
        PlaceInRoom(p + Vector3(direction * (speed * Time::deltaTime)));
        float d = Vector2::Distance(Vector2(CameraTransform()->position()), Vector2(target));
        // A growing distance means the target was passed: with 0.5 left, a step of 2 lands 1.5
        // beyond it, and PlaceInRoom(target) below brings the camera back. The strict comparison
        // keeps the loop going through frames in which time stands still.
        if (d > best) break;
        best = d;
        co_await engine::WaitForEndOfFrame();
    }
    PlaceInRoom(target);
    cinematicCamera = {};
}

void CameraManager::Describe(engine::Describer& d) {
    d.Field("mainCamera", mainCamera);
    d.Field("pixelPerfectCamera", pixelPerfectCamera);
    d.Field("zoomScale", zoomScale);
}

}  // namespace game
