// The single game camera: keeps the view inside the current room, sets the pixel-perfect zoom from the
// screen width, shakes on a hit, runs scripted camera moves, and lets a tap kill the menu knight.
//
// Scale, used everywhere: PPU = floor((lerp(32, 96, zoomScale) + 8) * screen width / 1000), at least 1 so
// that a narrow or minimised window never divides by zero. The view's half height is screen height * 0.5 /
// PPU and its half width the half height times the aspect ratio. The camera always sits at depth -10.
#pragma once

#include "engine/Describe.h"
#include "engine/render/Camera.h"

namespace game {

class CameraManager : public engine::Component {
    BRAZIER_COMPONENT(CameraManager)
public:
    static constexpr float ZOOM_OUT_PIXEL_SIZE = 32;
    static constexpr float ZOOM_IN_PIXEL_SIZE = 96;
    static constexpr float kDepth = -10;

    static inline engine::Ref<CameraManager> cameraManager;
    // The running cinematic. Stopping one leaves the handle set; it is cleared when a cinematic ends by
    // itself and replaced when the next starts. Whether one runs is read from the routine itself.
    static inline engine::RoutineHandle cinematicCamera;

    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::PixelPerfectCamera> pixelPerfectCamera;
    float zoomScale = 0;  // 0: widest view; above 1 acts as 1
    engine::Vector2 shockPoint;
    float shockTime = 0;
    // The point last asked for through SetCameraPosition, before the room bounds. Followers move from it.
    engine::Vector3 targetPosition;

    // The manager's camera, or the main camera when there is no manager.
    static engine::Camera* main();
    static int PixelsPerUnit(float zoomScale, int screenWidth);

    // Moves the camera to the position kept inside the current room; the depth of the argument is ignored.
    // Does nothing without a current room, or without a camera manager.
    static void SetCameraPosition(engine::Vector3 position);
    // A short shake (the knight's absorbed hits, the menu knight's death). Nothing without a camera manager.
    static void ShockCamera();
    // A setting: false keeps the camera still on hits (some players get sick of shaking views).
    static inline bool shakeEnabled = true;

    // Whether a touch, or the pointer, is over the user interface.
    static bool UnderUI();

    static void CinematicAttachToObject(engine::GameObject* obj);
    static void CinematicMove(engine::Vector3 target, float speed);
    static void CinematicScale(float cameraSize, float speed);
    static void CinematicMoveAndScale(engine::Vector3 target, float cameraSize, float speed);
    static void CinematicFixed(engine::Vector3 start, engine::Vector3 target, float speed, float cameraSize);
    static void StopCinematic();
    static bool IsCinematicRunning() { return cinematicCamera.IsRunning(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override;

private:
    void PlaceInRoom(engine::Vector3 position);
    void StartShock();
    // Sets the zoom's PPU on the pixel-perfect camera; false while the screen has no size.
    bool ApplyScale();
    engine::Transform* CameraTransform() const;
    void Place(engine::Vector3 p);
    void MenuTap();
    static void StartCinematic(engine::Routine routine);

    engine::Routine Shock();
    engine::Routine AttachToObject(engine::Ref<engine::GameObject> obj);
    engine::Routine Move(engine::Vector3 target, float speed);
    engine::Routine Scale(float cameraSize, float speed);
    engine::Routine MoveAndScale(engine::Vector3 target, float cameraSize, float speed);
    engine::Routine Fixed(engine::Vector3 start, engine::Vector3 target, float speed, float cameraSize);
};

}  // namespace game
