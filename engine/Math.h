#pragma once
// Vector and rotation math. The operations that take a destination read
// all their inputs before writing it, so callers may pass the same variable
// as destination and operand (p = p + d, m = m x r).
#include <cstdint>

#include "engine/Types.h"

// Angles are written with these literal values everywhere in the game.
inline constexpr float PI_VALUE = 3.1415f;
inline constexpr float HALF_PI_VALUE = 1.57075f;
inline constexpr float TWO_PI_VALUE = 6.283f;

Vector3 MakeVector(float x, float y, float z);
Vector3 VertexPosition(const Vertex& v);
Vertex MakeVertex(const Vector3& p);
Vertex SetVertexPosition(const Vector3& p, const Vertex& v);
Vector3 RotateVector(const Vector3& v, const EulerAngles& a);
// The composite rotation Rx(a.x) x Ry(a.y) x Rz(a.z) that RotateVector and
// mesh rotation share.
Matrix RotationMatrix(const EulerAngles& a);
Vector3 TransformPoint(const Vector3& p, const Matrix& m);

void IdentityMatrix(Matrix& m);
void RotateXMatrix(Matrix& m, float angle);
void RotateYMatrix(Matrix& m, float angle);
void RotateZMatrix(Matrix& m, float angle);
void MatrixMultiply(Matrix& dest, const Matrix& a, const Matrix& b);

void VectorAdd(Vector3& dest, const Vector3& a, const Vector3& b);
void VectorSubtract(Vector3& dest, const Vector3& a, const Vector3& b);
void VectorScale(Vector3& dest, const Vector3& v, float s);
// A zero-length vector stays zero rather than turning into NaNs.
void VectorNormalize(Vector3& v);

// Left-handed look-at: the view direction maps to +z, up to +y, +x to the
// right of the picture.
void ViewMatrix(Matrix& m, const Vector3& from, const Vector3& to, const Vector3& up, float roll);
// Left-handed perspective with the same field of view on both axes and depth
// 0 at the near plane to 1 at the far plane.
void ProjectionMatrix(Matrix& m, float nearPlane, float farPlane, float fov);
// The same with its own angle on each axis.
void ProjectionMatrix(Matrix& m, float nearPlane, float farPlane, float horizontalFov, float verticalFov);

// Packs components 0..1 as 0xAARRGGBB with full alpha.
uint32_t CreateColorRGB(float r, float g, float b);
