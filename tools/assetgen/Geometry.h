#pragma once
// Small double-precision vector used while building meshes. Everything is
// rounded to four decimals only when it is written, so building in double
// keeps the output independent of the order of the arithmetic.
#include <cmath>

namespace assetgen {

struct Vec3 {
    double X = 0.0;
    double Y = 0.0;
    double Z = 0.0;
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline Vec3 operator*(const Vec3& v, double s) { return {v.X * s, v.Y * s, v.Z * s}; }

// Turns v about the x axis through pivot. A positive angle swings a point
// below the pivot toward -z, which is "forward" for the bot.
inline Vec3 RotateAboutX(const Vec3& v, const Vec3& pivot, double angle) {
    const Vec3 d = v - pivot;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return pivot + Vec3{d.X, d.Y * c - d.Z * s, d.Y * s + d.Z * c};
}

}  // namespace assetgen
