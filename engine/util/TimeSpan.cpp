/*
 * Builds time spans from fractional units and does their arithmetic, clamping at the 64-bit
 * limits. The From functions share one scaling helper, and the operators rely on overflow-checked
 * integer operations.
 */
#include "engine/util/TimeSpan.h"

#include <cmath>

namespace engine {
namespace {

TimeSpan FromScaled(double value, double ticksPerUnit) {
    // NaN would fail both range checks below and reach the integer cast, which is undefined for
    // it.
    if (std::isnan(value)) return TimeSpan::Zero();
    double ticks = value * ticksPerUnit;
    // 2^63 is exactly representable; anything at or above it does not fit.
    if (ticks >= 9223372036854775808.0) return TimeSpan::MaxValue();
    if (ticks <= -9223372036854775808.0) return TimeSpan::MinValue();
    return TimeSpan(static_cast<std::int64_t>(ticks));
}

}  // namespace

std::int64_t SaturatingAddTicks(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    // A sum can only overflow when both operands have the same sign, so the sign of `b` tells
    // which limit was passed.
    if (__builtin_add_overflow(a, b, &sum)) return b > 0 ? INT64_MAX : INT64_MIN;
    return sum;
}

TimeSpan TimeSpan::FromDays(double value) { return FromScaled(value, static_cast<double>(TicksPerDay)); }
TimeSpan TimeSpan::FromHours(double value) { return FromScaled(value, static_cast<double>(TicksPerHour)); }
TimeSpan TimeSpan::FromMinutes(double value) { return FromScaled(value, static_cast<double>(TicksPerMinute)); }
TimeSpan TimeSpan::FromSeconds(double value) { return FromScaled(value, static_cast<double>(TicksPerSecond)); }
TimeSpan TimeSpan::FromMilliseconds(double value) {
    return FromScaled(value, static_cast<double>(TicksPerMillisecond));
}

TimeSpan TimeSpan::Duration() const { return _ticks < 0 ? -*this : *this; }
// INT64_MIN has no positive counterpart, so negating it would overflow.
TimeSpan TimeSpan::operator-() const { return _ticks == INT64_MIN ? MaxValue() : TimeSpan(-_ticks); }
TimeSpan TimeSpan::operator+(TimeSpan other) const { return TimeSpan(SaturatingAddTicks(_ticks, other._ticks)); }
TimeSpan TimeSpan::operator-(TimeSpan other) const {
    std::int64_t diff = 0;
    // Subtracting a negative can only overflow upwards, and subtracting a positive only downwards.
    if (__builtin_sub_overflow(_ticks, other._ticks, &diff)) return other._ticks < 0 ? MaxValue() : MinValue();
    return TimeSpan(diff);
}

}  // namespace engine
