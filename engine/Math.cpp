/*
 * Builds the vectors, matrices and packed colors that place and view the scene. Points are row
 * vectors multiplied from the left, so a matrix keeps its translation in row 3 and a product
 * applies its left factor first. The rotation, view and projection builders all rest on that
 * layout; transposing one of them or swapping factors would break the others.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>

Vector3 MakeVector(float x, float y, float z) { return Vector3{x, y, z}; }

Vector3 VertexPosition(const Vertex& v) { return Vector3{v.x, v.y, v.z}; }

Vertex MakeVertex(const Vector3& p) {
    Vertex v;
    v.x = p.x;
    v.y = p.y;
    v.z = p.z;
    return v;
}

// Unlike MakeVertex, which leaves the other fields at their defaults, this keeps whatever else v
// carries.
Vertex SetVertexPosition(const Vector3& p, const Vertex& v) {
    Vertex result = v;
    result.x = p.x;
    result.y = p.y;
    result.z = p.z;
    return result;
}

// With row vectors the x turn acts first, then y, then z. One axis matrix serves all three turns
// because each builder resets it to the identity.
Matrix RotationMatrix(const EulerAngles& a) {
    Matrix m;
    IdentityMatrix(m);
    Matrix axis;
    RotateXMatrix(axis, a.x);
    MatrixMultiply(m, m, axis);
    RotateYMatrix(axis, a.y);
    MatrixMultiply(m, m, axis);
    RotateZMatrix(axis, a.z);
    MatrixMultiply(m, m, axis);
    return m;
}

Vector3 TransformPoint(const Vector3& p, const Matrix& m) {
    return Vector3{p.x * m.m[0][0] + p.y * m.m[1][0] + p.z * m.m[2][0] + m.m[3][0],
                   p.x * m.m[0][1] + p.y * m.m[1][1] + p.z * m.m[2][1] + m.m[3][1],
                   p.x * m.m[0][2] + p.y * m.m[1][2] + p.z * m.m[2][2] + m.m[3][2]};
}

// Carries v in the translation row of an identity matrix; multiplying by the rotation turns that
// row, which is then read back. The result is what TransformPoint gives for the same rotation.
Vector3 RotateVector(const Vector3& v, const EulerAngles& a) {
    Matrix t;
    IdentityMatrix(t);
    t.m[3][0] = v.x;
    t.m[3][1] = v.y;
    t.m[3][2] = v.z;
    MatrixMultiply(t, t, RotationMatrix(a));
    return Vector3{t.m[3][0], t.m[3][1], t.m[3][2]};
}

void IdentityMatrix(Matrix& m) {
    m = Matrix{};
    for (int i = 0; i < 4; ++i) {
        m.m[i][i] = 1.0f;
    }
}

void RotateXMatrix(Matrix& m, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    IdentityMatrix(m);
    m.m[1][1] = c;
    m.m[1][2] = -s;
    m.m[2][1] = s;
    m.m[2][2] = c;
}

void RotateYMatrix(Matrix& m, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    IdentityMatrix(m);
    m.m[0][0] = c;
    m.m[0][2] = s;
    m.m[2][0] = -s;
    m.m[2][2] = c;
}

// A positive angle turns +x towards -y: a quarter turn takes (1, 0, 0) to about (0, -1, 0).
void RotateZMatrix(Matrix& m, float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    IdentityMatrix(m);
    m.m[0][0] = c;
    m.m[0][1] = -s;
    m.m[1][0] = s;
    m.m[1][1] = c;
}

void MatrixMultiply(Matrix& dest, const Matrix& a, const Matrix& b) {
    // Collected apart from dest, since dest may be a or b and its old entries are still read until
    // the last sum.
    Matrix product;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a.m[row][k] * b.m[k][col];
            }
            product.m[row][col] = sum;
        }
    }
    dest = product;
}

void VectorAdd(Vector3& dest, const Vector3& a, const Vector3& b) {
    dest = Vector3{a.x + b.x, a.y + b.y, a.z + b.z};
}

void VectorSubtract(Vector3& dest, const Vector3& a, const Vector3& b) {
    dest = Vector3{a.x - b.x, a.y - b.y, a.z - b.z};
}

void VectorScale(Vector3& dest, const Vector3& v, float s) { dest = Vector3{v.x * s, v.y * s, v.z * s}; }

void VectorNormalize(Vector3& v) {
    const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Only an exact zero is caught; any other computed length is divided by.
    if (length == 0.0f) {
        return;
    }
    v = Vector3{v.x / length, v.y / length, v.z / length};
}

namespace {

Vector3 Cross(const Vector3& a, const Vector3& b) {
    return Vector3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

}  // namespace

// Needs from and to apart and up not parallel to the line between them; otherwise a cross product
// is zero, VectorNormalize leaves it so, and the view loses its axes.
void ViewMatrix(Matrix& m, const Vector3& from, const Vector3& to, const Vector3& up, float roll) {
    Vector3 zAxis;
    VectorSubtract(zAxis, to, from);
    VectorNormalize(zAxis);
    Vector3 xAxis = Cross(up, zAxis);
    VectorNormalize(xAxis);
    // Already of unit length, being the cross product of two perpendicular unit vectors.
    const Vector3 yAxis = Cross(zAxis, xAxis);

    Matrix view;
    IdentityMatrix(view);
    const Vector3 axes[3] = {xAxis, yAxis, zAxis};
    for (int column = 0; column < 3; ++column) {
        view.m[0][column] = axes[column].x;
        view.m[1][column] = axes[column].y;
        view.m[2][column] = axes[column].z;
        // Moves the eye to the origin: from itself transforms to (0, 0, 0).
        view.m[3][column] = -Dot(axes[column], from);
    }
    if (roll != 0.0f) {
        Matrix turn;
        RotateZMatrix(turn, roll);
        // Multiplied on the right, so the roll turns the finished view about its own z axis.
        MatrixMultiply(view, view, turn);
    }
    m = view;
}

void ProjectionMatrix(Matrix& m, float nearPlane, float farPlane, float fov) {
    ProjectionMatrix(m, nearPlane, farPlane, fov, fov);
}

void ProjectionMatrix(Matrix& m, float nearPlane, float farPlane, float horizontalFov, float verticalFov) {
    // The planes must differ. With near 1 and far 100, q is about 1.0101: z = 1 gives q - q = 0,
    // and z = 100 gives 100, which divided by w = 100 is depth 1.
    const float q = farPlane / (farPlane - nearPlane);
    m = Matrix{};
    m.m[0][0] = 1.0f / std::tan(horizontalFov * 0.5f);
    m.m[1][1] = 1.0f / std::tan(verticalFov * 0.5f);
    m.m[2][2] = q;
    // Copies the view-space z into w, the divisor that makes distant things smaller.
    m.m[2][3] = 1.0f;
    m.m[3][2] = -q * nearPlane;
}

uint32_t CreateColorRGB(float r, float g, float b) {
    const auto channel = [](float c) {
        // Clamping keeps a channel from spilling into its neighbor's bits; 0.2 becomes 51, so
        // three of them pack to 0xFF333333.
        return static_cast<uint32_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f));
    };
    return 0xFF000000u | (channel(r) << 16) | (channel(g) << 8) | channel(b);
}
