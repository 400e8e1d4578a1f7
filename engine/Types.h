#pragma once
// Value types shared by the engine, the scene objects and the platform
// services. Layouts are fixed because vertex arrays go to the renderer as
// they are and the records mirror the renderer's own light and material data.
#include <cstdint>

struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Rotations in radians about x (pitch), y (yaw) and z (roll), applied in
// that order.
struct EulerAngles {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// 4x4 matrix stored row by row; points are row vectors, so the fourth row
// carries the translation and A x B applies A first.
struct Matrix {
    float m[4][4] = {};
};

struct ColorValue {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;
};

struct Vertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
    float nx = 0.0f, ny = 0.0f, nz = 0.0f;
    float tu = 0.0f, tv = 0.0f;
};
static_assert(sizeof(Vertex) == 32, "vertices go to the renderer as 32-byte records");

enum LightType : int32_t {
    LIGHT_POINT = 1,
    LIGHT_SPOT = 2,
    LIGHT_DIRECTIONAL = 3,
};

struct LightRecord {
    int32_t type = LIGHT_POINT;
    ColorValue diffuse;
    ColorValue specular;
    ColorValue ambient;
    Vector3 position;
    Vector3 direction;
    float range = 0.0f;
    float falloff = 0.0f;
    float attenuation0 = 0.0f;
    float attenuation1 = 0.0f;
    float attenuation2 = 0.0f;
    float theta = 0.0f;
    float phi = 0.0f;
};
static_assert(sizeof(LightRecord) == 104, "light record layout is fixed");

struct MaterialRecord {
    ColorValue diffuse;
    ColorValue ambient;
    ColorValue specular;
    ColorValue emissive;
    float power = 0.0f;
};
static_assert(sizeof(MaterialRecord) == 68, "material record layout is fixed");
