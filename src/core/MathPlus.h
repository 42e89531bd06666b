// Angle, rotation, ballistics, curve and random helpers used across the game. Angles are in degrees
// unless a function says radians.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "engine/Math.h"

namespace game {

class MathPlus {
public:
    MathPlus() = delete;

    // Gravity for ballistic aiming; the same number as the world's gravity.
    static constexpr engine::Vector3 Gravity{0, -9.81f, 0};

    // Signed angle between the +x axis and vecB - vecA, in [-180, 180]; negative when vecB is below vecA.
    static float AngleBetweenVector2(engine::Vector2 vecA, engine::Vector2 vecB);
    // Turns point around pivot by Euler angles in degrees (z first, then x, then y).
    static engine::Vector3 RotatePointAroundPivot(engine::Vector3 point, engine::Vector3 pivot,
                                                  engine::Vector3 angles);
    // Launch velocity that reaches target after t seconds under Gravity. Zero for t <= 0.
    static engine::Vector3 CalculateTrajectoryVelocity(engine::Vector3 origin, engine::Vector3 target, float t);
    // Nearest point of segment AB to P; A for a zero-length segment.
    static engine::Vector3 GetClosestPointOnLineSegment(engine::Vector3 A, engine::Vector3 B, engine::Vector3 P);
    // An entry picked by GetRandom(0, count - 1): the two ends come up half as often as inner entries.
    // An empty list gives 0 and a log line.
    static int GetRandomNumber(std::span<const int> numbers);
    // min when min >= max; else round-half-even of 0.1 x a uniform real in [min x 10, max x 10].
    static int GetRandom(int min, int max);
    // part as a percentage of full.
    static float Percent(float full, float part);

    static float ClampAngle(float angle, float min, float max);
    static bool IsBetweenNumbers(float number, float a, float b);
    // Shortest signed difference between two angles.
    static float CirclePolus(float current, float offset);

    static engine::Vector3 CalculateBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 cp0,
                                           engine::Vector3 cp1, float t);
    static engine::Vector3 CalculateBezier(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 cp0, float t);
    static engine::Vector3 CalculateBezierDerivative(engine::Vector3 p0, engine::Vector3 p1, engine::Vector3 cp0,
                                                     engine::Vector3 cp1, float t);

    // Counter-clockwise turn about the origin by angle radians.
    static engine::Vector2 LocalRotation(engine::Vector2 point, float angle);
    // Clockwise turn of direction about center by angle radians.
    static engine::Vector2 RotateByRadians(engine::Vector2 center, engine::Vector2 direction, float angle);
    // Moves a along its circle around center by an arc length. A point on the center stays put.
    static engine::Vector2 RotateByArc(engine::Vector2 center, engine::Vector2 a, float arc);
    // Half the extent of the points' bounding box (not its centre).
    static engine::Vector2 GetMiddlePoint(std::span<const engine::Vector2> points);
    // Triangle wave between min and max; inputs below -(max - min) leave the range.
    static float Oscillate(float input, float min, float max);
    // The two launch angles (degrees) that hit target at speed; both empty when it is out of reach.
    static void CalculateTrajectoryAngle(std::optional<float>& theta1, std::optional<float>& theta2,
                                         engine::Vector3 target, engine::Vector3 start, float speed);
    static float GetAngle(engine::Vector2 origin, engine::Vector2 destination, float force, float gravity);
    // count distinct integers from [min, max) in drawing order; never more than the range holds.
    static std::vector<int> GetArrayOfNumbersBetween(int min, int max, int count);

    // Reduces an angle into [0, 360).
    static float Repeat360(float angle);
};

}  // namespace game
