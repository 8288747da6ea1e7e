// Path and shake tweens of a transform's position.

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/tween/TweenNode.h"
#include "engine/tween/TweenRandom.h"

namespace engine::detail {
namespace {

Vec3 ReadPosition(const Transform& t, bool local) {
    return local ? t.localPosition() : t.position();
}
void WritePosition(Transform& t, bool local, Vec3 p) {
    if (local)
        t.SetLocalPosition(p);
    else
        t.SetPosition(p);
}

// Straight segments through the waypoints, starting where the transform is when the tween
// starts. Progress runs in proportion to the distance travelled, so the ease shapes the whole
// trip rather than each segment.
class PathNode final : public TweenNode {
public:
    PathNode(Transform* t, bool local, std::vector<Vec3> waypoints, PathOptions options)
        : _transform(t), _local(local), _waypoints(std::move(waypoints)), _options(options) {}

protected:
    void Startup() override {
        _points.clear();
        _points.push_back(ReadPosition(*_transform, _local));
        _points.insert(_points.end(), _waypoints.begin(), _waypoints.end());
        _distance.assign(1, 0.0f);
        const int samples = std::max(1, _options.subdivisionsPerSegment);
        for (std::size_t i = 1; i < _points.size(); ++i) {
            float length = 0;
            Vec3 previous = _points[i - 1];
            for (int s = 1; s <= samples; ++s) {
                Vec3 next = Vec3::Lerp(_points[i - 1], _points[i], static_cast<float>(s) / samples);
                length += Vec3::Distance(previous, next);
                previous = next;
            }
            _distance.push_back(_distance.back() + length);
        }
    }

    void Apply(float t) override { WritePosition(*_transform, _local, At(t)); }

private:
    Vec3 At(float t) const {
        if (t >= 1 || _points.size() == 1) return t >= 1 ? _points.back() : _points.front();
        if (t <= 0) return _points.front();
        const float total = _distance.back();
        if (total <= 0) return _points.front();
        const float d = t * total;
        // First point whose distance from the start reaches d; the segment ends there.
        auto it = std::lower_bound(_distance.begin() + 1, _distance.end(), d);
        const std::size_t i =
            std::min<std::size_t>(static_cast<std::size_t>(it - _distance.begin()), _points.size() - 1);
        const float segment = _distance[i] - _distance[i - 1];
        const float u = segment > 0 ? (d - _distance[i - 1]) / segment : 1.0f;
        return Vec3::Lerp(_points[i - 1], _points[i], u);
    }

    Transform* _transform;
    bool _local;
    std::vector<Vec3> _waypoints;
    PathOptions _options;
    std::vector<Vec3> _points;
    std::vector<float> _distance;
};

// A decaying random walk around the start position: `vibrato` direction changes per second,
// each new direction roughly opposite the last, turned by up to `randomness` degrees. The
// amplitude falls linearly to 0 when fading out, and the last point is the start itself.
class ShakeNode final : public TweenNode {
public:
    ShakeNode(Transform* t, bool local, Vec3 strength, ShakeOptions options, std::uint64_t seed)
        : _transform(t), _local(local), _strength(strength), _options(options), _seed(seed) {}

protected:
    void Startup() override {
        _start = ReadPosition(*_transform, _local);
        const int turns = std::max(2, static_cast<int>(std::lround(_options.vibrato * duration)));
        const float randomness = std::clamp(_options.randomness, 0.0f, 180.0f);
        TweenRandom random(_seed);
        _offsets.assign(1, Vec3{});
        float angle = random.Range(0, 360);
        for (int k = 1; k < turns; ++k) {
            if (k > 1) angle += 180 + random.Range(-randomness, randomness);
            const float amplitude = _options.fadeOut ? 1 - static_cast<float>(k) / turns : 1;
            const float radians = angle * kDegToRad;
            _offsets.push_back({std::cos(radians) * _strength.x * amplitude,
                                std::sin(radians) * _strength.y * amplitude,
                                random.Range(-1, 1) * _strength.z * amplitude});
        }
        _offsets.push_back(Vec3{});
    }

    void Apply(float t) override {
        if (t <= 0 || t >= 1) return WritePosition(*_transform, _local, _start);
        const float f = t * static_cast<float>(_offsets.size() - 1);
        const std::size_t i = std::min(static_cast<std::size_t>(f), _offsets.size() - 2);
        Vec3 p = _start + Vec3::Lerp(_offsets[i], _offsets[i + 1], f - static_cast<float>(i));
        if (_options.snapping) p = {std::round(p.x), std::round(p.y), std::round(p.z)};
        WritePosition(*_transform, _local, p);
    }

private:
    Transform* _transform;
    bool _local;
    Vec3 _strength;
    ShakeOptions _options;
    std::uint64_t _seed;
    Vec3 _start;
    std::vector<Vec3> _offsets;
};

}  // namespace

std::shared_ptr<TweenNode> MakePathNode(Transform* transform, bool local, std::vector<Vec3> waypoints,
                                        PathOptions options) {
    return std::make_shared<PathNode>(transform, local, std::move(waypoints), options);
}

std::shared_ptr<TweenNode> MakeShakeNode(Transform* transform, bool local, Vec3 strength,
                                         ShakeOptions options, std::uint64_t seed) {
    auto node = std::make_shared<ShakeNode>(transform, local, strength, options, seed);
    node->ease = Ease::Linear;  // the walk carries its own shape; an ease would bunch its turns
    return node;
}

}  // namespace engine::detail
