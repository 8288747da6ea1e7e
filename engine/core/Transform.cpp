/*
 * Keeps the parent-child tree and converts between local and world placement. Only local position,
 * Z rotation and scale are stored here; world values are computed on demand by walking up the
 * parent chain. A transform without a parent takes its sibling order from its scene's root list
 * instead of a child list. Changes to local values or child order end in OnLocalChanged.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return _children[static_cast<std::size_t>(index)];
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return *t;
}

void Transform::DetachFromParent() {
    if (_parent) {
        std::erase(_parent->_children, this);
        _parent = nullptr;
    } else {
        gameObject().scene().RemoveRoot(&gameObject());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == this || (parent && parent->IsChildOf(*this))) return;  // would make a cycle
    // World values depend on the parent chain, so they are read before detaching.
    Vec3 worldPos = position();
    float worldRot = rotationZ();
    Vec3 worldScale = lossyScale();

    // Must precede the transfer: a root is removed from the list of the scene it currently belongs
    // to.
    DetachFromParent();
    Scene& target = parent ? parent->gameObject().scene() : gameObject().scene();
    if (&target != &gameObject().scene()) gameObject().scene().TransferTo(gameObject(), target);
    if (parent) {
        _parent = parent;
        parent->_children.push_back(this);
    } else {
        target.AddRoot(&gameObject());
    }

    if (worldPositionStays) {
        Vec3 parentScale = parent ? parent->lossyScale() : Vec3{1, 1, 1};
        // A zero parent scale cannot be divided out, so the world value is kept as local.
        // Otherwise world 6 under parent 2 gives local 3.
        auto safeDiv = [](float a, float b) { return b == 0 ? a : a / b; };
        _localScale = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                       safeDiv(worldScale.z, parentScale.z)};
        _localRotationZ = worldRot - (parent ? parent->rotationZ() : 0.0f);
        // Needs the new _parent already set, since it converts through that parent's space.
        SetPosition(worldPos);
    }
    OnParentChanged();
    OnLocalChanged();
}

int Transform::GetSiblingIndex() const {
    if (_parent) {
        auto it = std::find(_parent->_children.begin(), _parent->_children.end(), this);
        return static_cast<int>(it - _parent->_children.begin());
    }
    return gameObject().scene().RootIndex(&gameObject());
}

// The index counts siblings without this transform. For a child it is clamped, so -1 means first;
// for a root, AddRoot appends on any index out of range, so -1 means last.
void Transform::SetSiblingIndex(int index) {
    if (!_parent) {
        Scene& scene = gameObject().scene();
        scene.RemoveRoot(&gameObject());
        scene.AddRoot(&gameObject(), index);
        return;
    }
    auto& list = _parent->_children;
    std::erase(list, this);
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    OnLocalChanged();
}

// Both values lie at or past the end once this transform is taken out, so it lands last.
void Transform::SetAsLastSibling() { SetSiblingIndex(_parent ? _parent->childCount() : 1 << 30); }

// Descends one name per segment, taking the first match in sibling order without backtracking.
// Empty segments are skipped, so "a//b" equals "a/b", and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        auto segment = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (segment.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* child : current->_children)
            if (child->gameObject().name() == segment) { next = child; break; }
        if (!next) return nullptr;
        current = next;
    }
    return const_cast<Transform*>(current);
}

void Transform::ResetLocal() {
    _localPosition = {};
    _localRotationZ = 0;
    _localScale = {1, 1, 1};
    OnLocalChanged();
}

Mat4 Transform::localToWorldMatrix() const {
    Mat4 m = LocalMatrix();
    // Ancestors multiply from the left, so the local matrix applies first and the root's last.
    for (const Transform* p = _parent; p; p = p->_parent) m = p->LocalMatrix() * m;
    return m;
}

Vec3 Transform::position() const { return localToWorldMatrix().Translation(); }

void Transform::SetPosition(Vec3 world) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    OnLocalChanged();
}

// Sums degrees without wrapping: 350 under a parent at 20 gives 370.
float Transform::rotationZ() const {
    float r = _localRotationZ;
    for (const Transform* p = _parent; p; p = p->_parent) r += p->_localRotationZ;
    return r;
}

void Transform::SetRotationZ(float worldDegrees) {
    _localRotationZ = worldDegrees - (_parent ? _parent->rotationZ() : 0.0f);
    OnLocalChanged();
}

// Multiplies scales per axis and ignores rotation, so it is approximate under rotated, unevenly
// scaled parents.
Vec3 Transform::lossyScale() const {
    Vec3 s = _localScale;
    for (const Transform* p = _parent; p; p = p->_parent) s = Vec3::Scale(s, p->_localScale);
    return s;
}

}  // namespace engine
