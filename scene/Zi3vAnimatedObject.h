#pragma once
// Blends key-frame meshes into one mesh of its own. Key frames are the
// caller's objects, shared rather than copied.
#include <cstdint>
#include <memory>
#include <vector>

#include "scene/Zi3vObject.h"

class Zi3vAnimatedObject {
public:
    explicit Zi3vAnimatedObject(Zi3v& engine);

    bool CreateFromObjects(int16_t ObjCount, const std::vector<std::shared_ptr<Zi3vObject>>& Obj);
    // The blend mesh, or null when the two key frames differ in vertex count
    // or an index is outside the key-frame list.
    Zi3vObject* CalcAnimObject(int16_t KeyFrameIndex, int16_t NewFrameIndex, float StatePercent);
    Zi3vObject& GetAnimObj();
    // Null for an index outside the key-frame list.
    std::shared_ptr<Zi3vObject> GetKeyFrameObj(int16_t Index) const;
    void MoveTo(const Vector3& Position);
    void Move(const Vector3& MoveDelta);
    void Rotate(const EulerAngles& RotAngle);

    // The number of key frames.
    int16_t ObjCount() const { return Count16(keyFrames); }

private:
    std::vector<std::shared_ptr<Zi3vObject>> keyFrames;
    Zi3vObject blendMesh;
};
