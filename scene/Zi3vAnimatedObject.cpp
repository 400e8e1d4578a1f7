#include "scene/Zi3vAnimatedObject.h"

#include "engine/Math.h"

Zi3vAnimatedObject::Zi3vAnimatedObject(Zi3v& engine) : blendMesh(engine) {}

// The blend mesh is read again from key frame 0's file, so it starts with
// the file's positions whatever the caller did to key frame 0; the first
// blend overwrites them all.
bool Zi3vAnimatedObject::CreateFromObjects(int16_t ObjCount,
                                           const std::vector<std::shared_ptr<Zi3vObject>>& Obj) {
    if (ObjCount < 1 || Obj.size() < static_cast<size_t>(ObjCount)) {
        return false;
    }
    for (int16_t i = 0; i < ObjCount; ++i) {
        if (!Obj[static_cast<size_t>(i)]) {
            return false;
        }
    }
    keyFrames.assign(Obj.begin(), Obj.begin() + ObjCount);
    return blendMesh.CreateFromFile(keyFrames.front()->VertexFile, false);
}

// Each step in single precision: d = b - a, d = d * t, p = a + d. Vertices
// beyond the blend mesh's own count are not written.
Zi3vObject* Zi3vAnimatedObject::CalcAnimObject(int16_t KeyFrameIndex, int16_t NewFrameIndex,
                                               float StatePercent) {
    const std::shared_ptr<Zi3vObject> from = GetKeyFrameObj(KeyFrameIndex);
    const std::shared_ptr<Zi3vObject> to = GetKeyFrameObj(NewFrameIndex);
    if (!from || !to || from->VertexCount() != to->VertexCount()) {
        return nullptr;
    }
    const float t = StatePercent / 100.0f;
    for (int32_t i = 0; i < from->VertexCount(); ++i) {
        const Vector3 a = VertexPosition(from->GetVertex(i));
        Vector3 d;
        VectorSubtract(d, VertexPosition(to->GetVertex(i)), a);
        VectorScale(d, d, t);
        Vector3 p;
        VectorAdd(p, a, d);
        blendMesh.PutVector(i, p);
    }
    return &blendMesh;
}

Zi3vObject& Zi3vAnimatedObject::GetAnimObj() { return blendMesh; }

std::shared_ptr<Zi3vObject> Zi3vAnimatedObject::GetKeyFrameObj(int16_t Index) const {
    if (Index < 0 || Index >= static_cast<int32_t>(keyFrames.size())) {
        return nullptr;
    }
    return keyFrames[static_cast<size_t>(Index)];
}

void Zi3vAnimatedObject::MoveTo(const Vector3& Position) {
    for (const std::shared_ptr<Zi3vObject>& frame : keyFrames) {
        frame->MoveTo(Position);
    }
    blendMesh.MoveTo(Position);
}

void Zi3vAnimatedObject::Move(const Vector3& MoveDelta) {
    for (const std::shared_ptr<Zi3vObject>& frame : keyFrames) {
        frame->Move(MoveDelta);
    }
    blendMesh.Move(MoveDelta);
}

void Zi3vAnimatedObject::Rotate(const EulerAngles& RotAngle) {
    for (const std::shared_ptr<Zi3vObject>& frame : keyFrames) {
        frame->Rotate(RotAngle);
    }
    blendMesh.Rotate(RotAngle);
}
