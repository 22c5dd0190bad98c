/*
 * Evaluates keyed animation tracks at a fractional frame. The track functions share one path:
 * check that the descriptor has keys, let locate find the key or pair of keys for the time, then
 * copy one or combine two. Vectors and scalars blend linearly, step values pick one key and
 * quaternions go through slerpQuaternion. No state is kept between calls, so times may come in any
 * order.
 */
#include "key_tracks.h"

#include <cmath>
#include <cstring>

namespace {

// Key records are copied out rather than cast: the data files give no alignment guarantee.
template <class Key>
Key keyAt(const void* keys, u32 i) {
    Key k;
    std::memcpy(&k, static_cast<const char*>(keys) + std::size_t(i) * sizeof(Key), sizeof k);
    return k;
}

// A quaternion key as evaluation uses it, from either record layout.
struct DecodedKey {
    s32 frame;
    f32 q[4];
};

// Widens a 10-byte record to the float form that the search and the blend share: a raw 16384
// becomes 0.5 and -32768 becomes -1. The result is not renormalised.
DecodedKey compressedAt(const void* keys, u32 i) {
    s16 raw[5];
    std::memcpy(raw, static_cast<const char*>(keys) + std::size_t(i) * kCompressedKeySize, sizeof raw);
    static_assert(sizeof raw == kCompressedKeySize);
    return {raw[0], {raw[1] * kCompressedUnit, raw[2] * kCompressedUnit, raw[3] * kCompressedUnit,
                     raw[4] * kCompressedUnit}};
}

// Where the value at a time lies: key `from` alone, or between `from` and `to` at `fraction`.
struct Span {
    u32 from = 0, to = 0;
    f32 fraction = 0;
    bool between = false;
};

template <class FrameAt>
Span locate(u32 count, f32 t, FrameAt frameAt) {
    // A single key holds for negative times too, so this test comes before the wrap.
    if (count == 1) return {};
    // Before the start the track wraps: from the last key back towards the first.
    if (t < 0) return {count - 1, 0, -t, true};
    // Finds the first key whose frame is not below t, which needs ascending frames. With frames 0,
    // 10, 20 and t = 15 it stops at 2, giving keys 1 and 2 at (15 - 10) / (20 - 10) = 0.5.
    u32 lo = 0, hi = count;
    while (lo < hi) {
        const u32 mid = lo + (hi - lo) / 2;
        if (f32(frameAt(mid)) < t) lo = mid + 1;
        else hi = mid;
    }
    const u32 i = lo;
    if (i == 0) return {};
    if (i == count) return {count - 1};
    const f32 to = f32(frameAt(i));
    if (to == t) return {i};
    const f32 from = f32(frameAt(i - 1));
    return {i - 1, i, (t - from) / (to - from), true};
}

bool usable(const ChannelDescriptor& track) { return track.key_count != 0 && track.keys; }

}  // namespace

bool trackVector(const ChannelDescriptor& track, f32 time, f32 out[3]) {
    if (!usable(track)) return false;
    const auto key = [&](u32 i) { return keyAt<VectorKey>(track.keys, i); };
    const Span s = locate(track.key_count, time, [&](u32 i) { return key(i).frame; });
    const VectorKey a = key(s.from);
    if (!s.between) {
        std::memcpy(out, a.v, sizeof a.v);
        return true;
    }
    const VectorKey b = key(s.to);
    for (int c = 0; c < 3; ++c) out[c] = a.v[c] + (b.v[c] - a.v[c]) * s.fraction;
    return true;
}

bool trackScalar(const ChannelDescriptor& track, f32 time, f32& out) {
    if (!usable(track)) return false;
    const auto key = [&](u32 i) { return keyAt<ScalarKey>(track.keys, i); };
    const Span s = locate(track.key_count, time, [&](u32 i) { return key(i).frame; });
    const ScalarKey a = key(s.from);
    if (!s.between) {
        out = a.value;
        return true;
    }
    out = a.value + (key(s.to).value - a.value) * s.fraction;
    return true;
}

bool trackStep(const ChannelDescriptor& track, f32 time, u32& out) {
    if (!usable(track)) return false;
    const auto key = [&](u32 i) { return keyAt<StepKey>(track.keys, i); };
    const Span s = locate(track.key_count, time, [&](u32 i) { return key(i).frame; });
    // Step values are not blended: between frames 0 and 10, time 9 gives 0.9 and keeps the earlier
    // key. In the wrap before the start, time -1 gives 1 and takes the first key.
    out = key(s.between && s.fraction >= 1.0f ? s.to : s.from).value;
    return true;
}

bool trackQuaternion(const ChannelDescriptor& track, f32 time, f32 out[4]) {
    if (!usable(track)) return false;
    const bool compressed = track.word0 < 0;
    const auto key = [&](u32 i) {
        if (compressed) return compressedAt(track.keys, i);
        const QuaternionKey k = keyAt<QuaternionKey>(track.keys, i);
        return DecodedKey{k.frame, {k.q[0], k.q[1], k.q[2], k.q[3]}};
    };
    const Span s = locate(track.key_count, time, [&](u32 i) { return key(i).frame; });
    const DecodedKey a = key(s.from);
    if (!s.between) {
        std::memcpy(out, a.q, sizeof a.q);
        return true;
    }
    slerpQuaternion(a.q, key(s.to).q, s.fraction, out);
    return true;
}

void slerpQuaternion(const f32 q0[4], const f32 q1[4], f32 f, f32 out[4]) {
    f32 b[4] = {q1[0], q1[1], q1[2], q1[3]};
    f32 c = q0[0] * b[0] + q0[1] * b[1] + q0[2] * b[2] + q0[3] * b[3];
    if (c < 0) {  // -q1 is the same rotation, the shorter way round
        for (f32& x : b) x = -x;
        c = -c;
    }
    f32 k0 = 1.0f - f, k1 = f;
    // Close inputs keep the linear weights, because sin(angle) would be a divisor near zero and a
    // dot product rounded above 1 is outside the range of acos. For c = 0.5 and f = 0.5 the angle
    // is 60 degrees and both weights are 0.5 / 0.866 = 0.577.
    if (1.0f - c > 0.001f) {
        const f32 angle = std::acos(c);
        const f32 s = std::sin(angle);
        k0 = std::sin((1.0f - f) * angle) / s;
        k1 = std::sin(f * angle) / s;
    }
    // Copied before the first write, since out may be q0 itself; b already holds q1.
    const f32 a[4] = {q0[0], q0[1], q0[2], q0[3]};
    for (int i = 0; i < 4; ++i) out[i] = k0 * a[i] + k1 * b[i];
}
