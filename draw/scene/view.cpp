/*
 * Builds the projection matrix along with six view-space frustum planes whose normals point
 * outwards, then uses them to cull spheres and boxes and to project points. Camera calls write the
 * projection into the View, but multiply the look-at onto the matrix stack's top, not into the
 * view matrix. Culling and viewProjectPoint read that top at call time, so the object's matrix
 * must already be there. Matrix and planes describe the same volume and have to change together,
 * or culling would disagree with what is drawn.
 */
#include "view.h"

#include <cmath>
#include <cstring>

#include "hierarchy.h"
#include "motion_data.h"
#include "wq_math.h"

namespace {

constexpr f32 kFovMin = 0.017453292f;
constexpr f32 kFovMax = 2.792527f;
// Compared with squared lengths, so it takes effect at a distance of about 0.00035.
constexpr f32 kEpsilon = 1.1920929e-07f;

// Reads right and near_z, so both must be set first. With right 2, near 1 and ratio 2, top is 1
// and the top plane is (0, 0.707, -0.707, 0); the point y = 2, z = 1 gives +0.707, which is
// outside.
void verticalPlanes(View& v, f32 ratio) {
    Frustum& f = v.frustum;
    f.top = f.right / ratio;
    f.bottom = -f.top;
    const f32 t = f.top / f.near_z;
    const f32 g = 1.0f / std::sqrt(t * t + 1.0f);
    const f32 top[4] = {0, g, -t * g, 0}, bottom[4] = {0, -g, -t * g, 0};
    std::memcpy(f.plane[4], top, sizeof top);
    std::memcpy(f.plane[5], bottom, sizeof bottom);
}

void rescale(View& v) {
    // An orthographic volume has explicit edges, so a new ratio leaves it alone and only counts at
    // the next perspective setup.
    if (v.projection.kind != 2) return;
    const f32 ratio = v.screen_ratio * v.aspect;
    verticalPlanes(v, ratio);
    // m[0] still holds the cotangent of half the field of view, so the angle isn't needed again;
    // the width stays and only the height changes.
    v.projection.m[5] = ratio * v.projection.m[0];
    v.projection.changed = 1;
}

// The six view-space planes carried into object space through top x view.
void objectPlanes(const View& v, f32 out[6][4]) {
    f32 M[16];
    multiply4(M, v.stack && v.stack->top ? v.stack->top->m : v.view, v.view);
    // Without a stack top the product above is view x view; this replaces it with the view matrix
    // alone.
    if (!v.stack || !v.stack->top) std::memcpy(M, v.view, sizeof M);
    auto m = [&](int r, int c) { return M[4 * r + c]; };
    const auto& p = v.frustum.plane;
    // Points are row vectors, so a plane moves to object space by M times its normal, with row 3
    // added to the distance. Normals aren't renormalised: a scale in M changes their length.
    out[0][0] = -m(0, 2); out[0][1] = -m(1, 2); out[0][2] = -m(2, 2); out[0][3] = p[0][3] - m(3, 2);
    out[1][0] = m(0, 2);  out[1][1] = m(1, 2);  out[1][2] = m(2, 2);  out[1][3] = p[1][3] + m(3, 2);
    for (int i = 2; i < 4; ++i) {
        const f32 a = p[i][0], c = p[i][2], d = p[i][3];
        out[i][0] = m(0, 2) * c + m(0, 0) * a;
        out[i][1] = m(1, 2) * c + m(1, 0) * a;
        out[i][2] = m(2, 2) * c + m(2, 0) * a;
        out[i][3] = m(3, 2) * c + m(3, 0) * a + d;
    }
    for (int i = 4; i < 6; ++i) {
        const f32 b = p[i][1], c = p[i][2], d = p[i][3];
        out[i][0] = m(0, 2) * c + m(0, 1) * b;
        out[i][1] = m(1, 2) * c + m(1, 1) * b;
        out[i][2] = m(2, 2) * c + m(2, 1) * b;
        out[i][3] = m(3, 2) * c + m(3, 1) * b + d;
    }
}

f32 project(const f32* m, const f32* in, f32* out) {
    // All four sums are finished before out is written, so in and out may be the same array.
    f32 r[4];
    for (int c = 0; c < 4; ++c) r[c] = in[0] * m[c] + in[1] * m[4 + c] + in[2] * m[8 + c] + m[12 + c];
    const f32 inv = 1.0f / r[3];
    out[0] = r[0] * inv;
    out[1] = r[1] * inv;
    out[2] = r[2] * inv;
    return inv;
}

}  // namespace

f32 clampFov(f32 fov) {
    // The negated test also sends a NaN to the minimum.
    if (!(fov > kFovMin)) return kFovMin;
    return fov >= kFovMax ? kFovMax : fov;
}

void viewSetPerspective(View& v, f32 n, f32 f, f32 fov) {
    const f32 ratio = v.screen_ratio * v.aspect;
    f32 s = 0, c = 0;
    wqSinCos(&s, &c, fov * 0.5f);
    // The angle spans the width: k scales x directly, and the ratio only adjusts y.
    const f32 k = c / s;
    f32* m = v.projection.m;
    std::memset(m, 0, 64);
    m[0] = k;
    m[5] = k * ratio;
    m[10] = f / (f - n);
    m[11] = 1.0f;
    // Maps depth near to 0 and far to 1 after the divide by w = z. For n = 2 and f = 10000, m[10]
    // is about 1.0002 and m[14] about -2.0004, which cancel at z = 2.
    m[14] = -n * f / (f - n);
    Frustum& fr = v.frustum;
    fr.near_z = n;
    fr.far_z = f;
    fr.right = (s / c) * n;
    fr.left = -fr.right;
    const f32 planes[4][4] = {{0, 0, -1, n}, {0, 0, 1, -f}, {-c, 0, -s, 0}, {c, 0, -s, 0}};
    std::memcpy(fr.plane, planes, sizeof planes);
    verticalPlanes(v, ratio);
    v.projection.kind = 2;
    v.projection.changed = 1;
}

void viewSetOrthographic(View& v, f32 l, f32 r, f32 b, f32 t, f32 n, f32 f) {
    f32* m = v.projection.m;
    std::memset(m, 0, 64);
    m[0] = 2.0f / (r - l);
    m[5] = 2.0f / (t - b);
    m[10] = 1.0f / (f - n);
    m[12] = -(l + r) / (r - l);
    m[13] = -(b + t) / (t - b);
    m[14] = -n / (f - n);
    // Keeps w at 1, so projecting through this matrix involves no perspective shrink.
    m[15] = 1.0f;
    Frustum& fr = v.frustum;
    fr.near_z = n; fr.far_z = f; fr.left = l; fr.right = r; fr.top = t; fr.bottom = b;
    const f32 planes[6][4] = {{0, 0, -1, n}, {0, 0, 1, -f}, {-1, 0, 0, l},
                              {1, 0, 0, -r}, {0, 1, 0, -t}, {0, -1, 0, b}};
    std::memcpy(fr.plane, planes, sizeof planes);
    v.projection.kind = 1;
    v.projection.changed = 1;
}

void viewSetAspect(View& v, f32 aspect) {
    v.aspect = aspect;
    rescale(v);
}

void viewSetScreenRatio(View& v, f32 ratio) {
    v.screen_ratio = ratio;
    rescale(v);
}

int viewSphereVisible(const View& v, const f32* sphere) {
    if (!sphere) return 1;
    f32 planes[6][4];
    objectPlanes(v, planes);
    for (const auto& p : planes) {
        const f32 dist = p[0] * sphere[0] + p[1] * sphere[1] + p[2] * sphere[2] + p[3];
        // The normal's length converts the radius to the plane's units: under a uniform scale of
        // 2, radius 3 reaches 6. A sphere that just touches a plane stays visible.
        const f32 len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
        if (len * sphere[3] < dist) return 0;
    }
    return 1;
}

int viewBoxVisible(const View& v, const f32* box) {
    if (!box) return 1;
    f32 planes[6][4];
    objectPlanes(v, planes);
    for (const auto& p : planes) {
        // Takes the corner deepest inside the plane, which needs x0 <= x1 and so on. If even that
        // is outside, the whole box is: plane (1, 0, 0, -5) with x0 = 6 gives 1 and culls, x0 = 4
        // gives -1 and passes. A box beyond a frustum corner can still count as visible.
        const f32 value = p[0] * (p[0] >= 0 ? box[0] : box[1]) + p[1] * (p[1] >= 0 ? box[2] : box[3]) +
                          p[2] * (p[2] >= 0 ? box[4] : box[5]) + p[3];
        if (value > 0) return 0;
    }
    return 1;
}

f32 viewProjectPoint(const View& v, const f32* in, f32* out) {
    f32 m[16];
    multiply4(m, v.stack && v.stack->top ? v.stack->top->m : v.view, v.view);
    if (!v.stack || !v.stack->top) std::memcpy(m, v.view, sizeof m);
    // m is both input and output, so multiply4 must tolerate that overlap.
    multiply4(m, m, v.projection.m);
    return project(m, in, out);
}

f32 viewProjectViewPoint(const View& v, const f32* in, f32* out) { return project(v.projection.m, in, out); }

void cameraSetProjection(Camera& c, View& v, f32 near_z, f32 far_z, f32 fov) {
    c.fov = clampFov(fov);
    c.near_z = near_z;
    c.far_z = far_z;
    viewSetPerspective(v, near_z, far_z, c.fov);
}

void cameraLookAt(MatrixStack& s, const f32* p, const f32* t, f32 roll) {
    const f32 dx = t[0] - p[0], dy = t[1] - p[1], dz = t[2] - p[2];
    // The order matters: the eye moves to the origin first, then yaw and pitch bring the target
    // onto +z, and roll turns about that axis. For an offset of (3, 4, 0), h is 3 and l is 5, so
    // yaw uses sine -1, cosine 0 and pitch uses 0.8, 0.6.
    matrixGlobalTranslate(s, -p[0], -p[1], -p[2]);
    const f32 h2 = dx * dx + dz * dz;
    const f32 h = std::sqrt(h2);
    // Looking straight up or down leaves no heading and h near zero, so yaw is skipped to avoid
    // the division.
    if (h2 >= kEpsilon) matrixGlobalRotate(s, 1, -dx / h, dz / h);
    const f32 l2 = h2 + dy * dy;
    if (l2 >= kEpsilon) {
        const f32 l = std::sqrt(l2);
        matrixGlobalRotate(s, 0, dy / l, h / l);
    }
    if (roll != 0.0f) {
        f32 sn = 0, cs = 0;
        wqSinCos(&sn, &cs, roll);
        matrixGlobalRotate(s, 2, sn, cs);
    }
}

void cameraSet(Camera& c, View& v, const CameraSetup& setup) {
    cameraSetProjection(c, v, setup.near_z, setup.far_z, setup.fov);
    cameraPlace(c, v, setup.position, setup.target, setup.roll);
}

void cameraPlace(Camera& c, View& v, const f32* position, const f32* target, f32 roll) {
    f32 p[3], t[3];
    for (int axis = 0; axis < 3; ++axis) {
        const bool mirror = (c.symmetry >> axis) & 1;
        p[axis] = mirror ? -position[axis] : position[axis];
        t[axis] = mirror ? -target[axis] : target[axis];
        // Each mirrored axis reverses handedness, so two cancel out: symmetry 5 turns (1, 2, 3)
        // into (-1, 2, -3) and keeps the roll.
        if (mirror) roll = -roll;
    }
    std::memcpy(c.position, p, sizeof p);
    std::memcpy(c.target, t, sizeof t);
    c.roll = roll;
    // Multiplies onto whatever the top holds, so placing the camera twice without resetting the
    // top stacks both transforms.
    if (v.stack) cameraLookAt(*v.stack, c.position, c.target, c.roll);
}

void cameraSetMotion(Camera& c, View& v, const CameraSetup* base, const ChannelSet* channels, f32 time) {
    // Every quantity starts from its fallback; a track that yields a value replaces it.
    f32 position[3], target[3], roll;
    std::memcpy(position, base ? base->position : c.position, sizeof position);
    std::memcpy(target, base ? base->target : c.target, sizeof target);
    roll = base ? base->roll : c.roll;
    if (const ChannelDescriptor* d = channelFor(channels, CAMERA_CHANNEL_POSITION)) trackVector(*d, time, position);
    if (const ChannelDescriptor* d = channelFor(channels, CAMERA_CHANNEL_TARGET)) trackVector(*d, time, target);
    if (const ChannelDescriptor* d = channelFor(channels, CAMERA_CHANNEL_ROLL)) trackScalar(*d, time, roll);
    cameraPlace(c, v, position, target, roll);

    f32 fov = base ? base->fov : c.fov;
    f32 near_z = base ? base->near_z : c.near_z;
    f32 far_z = base ? base->far_z : c.far_z;
    if (const ChannelDescriptor* d = channelFor(channels, CAMERA_CHANNEL_FOV)) trackScalar(*d, time, fov);
    if (const ChannelDescriptor* d = channelFor(channels, CAMERA_CHANNEL_NEAR)) trackScalar(*d, time, near_z);
    if (const ChannelDescriptor* d = channelFor(channels, CAMERA_CHANNEL_FAR)) trackScalar(*d, time, far_z);
    // A near distance of 0 would give every point depth 1 and divide by zero in the vertical
    // planes.
    if (near_z < 1.0f) near_z = 1.0f;
    cameraSetProjection(c, v, near_z, far_z, fov);
}

// The box is tested in the space of the current stack top, so the model's matrix must be on top.
int viewHierarchyVisible(const View& v, const Hierarchy* h) {
    if (!h) return 0;
    // A model without a box has nothing to cull by: it is drawn.
    return viewBoxVisible(v, h->box);
}
