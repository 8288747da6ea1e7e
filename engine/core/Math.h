/*
 * Provides plain vector, colour and matrix values that are copied freely and hold no shared state.
 * The arithmetic returns new values, except for the compound assignments of Vec3, which change it
 * in place. Mat4 turns a position, angle and scale into one matrix that can be chained, inverted
 * and applied to Vec3 values.
 */
#pragma once
// Small value types for positions, colours and transforms. Rotation is about the z axis only,
// which is all a 2D board and its UI need.

#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    // A zero `s` gives infinities or NaN rather than an error.
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    // Compares exactly, without tolerance, so results that differ by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Deliberately implicit, so a Vec2 can be passed where a Vec3 is expected; it lands on z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 xy() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    // Multiplies component by component: (2, 3, 1) and (4, 5, 1) give (8, 15, 1).
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // `t` is not clamped, so values outside 0 to 1 extrapolate: from 0 to 10 with t = 1.5 gives
    // 15.
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};

struct Color {
    // The default is opaque white, which is also what FromHex returns through its empty braces.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static constexpr Color Lerp(Color x, Color y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // "#RRGGBB" or "#RRGGBBAA"; anything else gives white.
    static Color FromHex(const char* hex);
};

// Affine transform stored as a 3x4 matrix (the implied last row is 0 0 0 1).
struct Mat4 {
    // Indexed as row, then column, with the translation in column 3. The default is the identity,
    // so Identity can return an empty initialiser.
    float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

    static Mat4 Identity() { return {}; }
    static Mat4 TRS(Vec3 t, float rotationZDegrees, Vec3 s);
    // Applies the right operand first: (a * b).MultiplyPoint(p) equals
    // a.MultiplyPoint(b.MultiplyPoint(p)), up to rounding.
    Mat4 operator*(const Mat4& o) const;
    Vec3 MultiplyPoint(Vec3 p) const;
    Vec3 MultiplyVector(Vec3 v) const;
    Mat4 Inverse() const;
    Vec3 Translation() const { return {m[0][3], m[1][3], m[2][3]}; }
};

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

}  // namespace engine
