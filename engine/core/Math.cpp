/*
 * Implements hex colour parsing and the affine matrix operations. TRS builds a matrix, the product
 * chains two of them, and Inverse gives the way back. All of them treat column 3 as the
 * translation and leave out the constant last row.
 */
#include "engine/core/Math.h"

#include <cstdlib>
#include <cstring>

namespace engine {

Color Color::FromHex(const char* hex) {
    if (!hex || hex[0] != '#') return {};
    std::size_t len = std::strlen(hex + 1);
    if (len != 6 && len != 8) return {};
    unsigned long v = std::strtoul(hex + 1, nullptr, 16);
    // Shifts six digits up and adds full alpha, so both lengths unpack alike: "#FF8000" becomes
    // FF8000FF.
    if (len == 6) v = (v << 8) | 0xFF;
    return {((v >> 24) & 0xFF) / 255.0f, ((v >> 16) & 0xFF) / 255.0f, ((v >> 8) & 0xFF) / 255.0f,
            (v & 0xFF) / 255.0f};
}

// Scales first, then rotates, then translates. With t (5, 0, 0), 90 degrees and scale (2, 1, 1),
// the point (1, 0, 0) goes to (2, 0, 0), then (0, 2, 0), then (5, 2, 0).
Mat4 Mat4::TRS(Vec3 t, float rotationZDegrees, Vec3 s) {
    float c = std::cos(rotationZDegrees * kDegToRad), sn = std::sin(rotationZDegrees * kDegToRad);
    Mat4 r;
    r.m[0][0] = c * s.x; r.m[0][1] = -sn * s.y; r.m[0][2] = 0;   r.m[0][3] = t.x;
    r.m[1][0] = sn * s.x; r.m[1][1] = c * s.y;  r.m[1][2] = 0;   r.m[1][3] = t.y;
    r.m[2][0] = 0;       r.m[2][1] = 0;         r.m[2][2] = s.z; r.m[2][3] = t.z;
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
            // The implied last row of `o` is 0 0 0 1, so this matrix's own translation enters only
            // in the last column.
            if (j == 3) v += m[i][3];
            r.m[i][j] = v;
        }
    }
    return r;
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the translation, as suits directions and offsets.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

Mat4 Mat4::Inverse() const {
    // Inverse of the 3x3 part by cofactors; a degenerate (zero-scale) matrix inverts to identity
    // so that conversions into a collapsed space stay finite.
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // Very small scales count as degenerate too: 0.00001 on each axis gives a determinant near
    // 1e-15.
    if (std::abs(det) < 1e-12f) return Identity();
    float inv = 1.0f / det;
    Mat4 r;
    r.m[0][0] = (e * i - f * h) * inv; r.m[0][1] = (c * h - b * i) * inv; r.m[0][2] = (b * f - c * e) * inv;
    r.m[1][0] = (f * g - d * i) * inv; r.m[1][1] = (a * i - c * g) * inv; r.m[1][2] = (c * d - a * f) * inv;
    r.m[2][0] = (d * h - e * g) * inv; r.m[2][1] = (b * g - a * h) * inv; r.m[2][2] = (a * e - b * d) * inv;
    // Undoing q = R * p + t gives p = R⁻¹ * q - R⁻¹ * t, so the new translation needs the inverted
    // 3x3 part, which must be filled in first.
    Vec3 t = Translation();
    for (int row = 0; row < 3; ++row)
        r.m[row][3] = -(r.m[row][0] * t.x + r.m[row][1] * t.y + r.m[row][2] * t.z);
    return r;
}

}  // namespace engine
