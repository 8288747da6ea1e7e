#pragma once
// Position, rotation about z and scale of a game object, and its place in the hierarchy
// (parent, ordered children). World values are computed through the parents on request.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
public:
    Transform* parent() const { return _parent; }
    int childCount() const { return static_cast<int>(_children.size()); }
    // Child i in sibling order; nullptr when out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return _children; }

    // Re-parents this transform as the parent's last child. With worldPositionStays the world
    // position, rotation and scale are kept; otherwise the local values are.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Finds a descendant by a slash-separated path of child names ("Card/Title").
    Transform* Find(std::string_view path) const;

    Vec3 localPosition() const { return _localPosition; }
    void SetLocalPosition(Vec3 p) { _localPosition = p; OnLocalChanged(); }
    float localRotationZ() const { return _localRotationZ; }
    void SetLocalRotationZ(float degrees) { _localRotationZ = degrees; OnLocalChanged(); }
    Vec3 localScale() const { return _localScale; }
    void SetLocalScale(Vec3 s) { _localScale = s; OnLocalChanged(); }
    void SetLocalScale(float s) { SetLocalScale({s, s, s}); }
    // Local position zero, no rotation, scale one.
    void ResetLocal();

    Vec3 position() const;
    void SetPosition(Vec3 world);
    float rotationZ() const;
    void SetRotationZ(float worldDegrees);
    Vec3 lossyScale() const;

    Mat4 LocalMatrix() const { return Mat4::TRS(_localPosition, _localRotationZ, _localScale); }
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec3 TransformPoint(Vec3 local) const { return localToWorldMatrix().MultiplyPoint(local); }
    Vec3 InverseTransformPoint(Vec3 world) const { return worldToLocalMatrix().MultiplyPoint(world); }

protected:
    // Lets UI rectangles mark their layout dirty when moved.
    virtual void OnLocalChanged() {}
    virtual void OnParentChanged() {}

private:
    friend class GameObject;
    friend class App;
    void DetachFromParent();

    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vec3 _localPosition;
    float _localRotationZ = 0;
    Vec3 _localScale{1, 1, 1};
};

}  // namespace engine
