// View matrix, projection, view frustum and its visibility tests, and the camera record.
// The camera looks along +z in view space.
#pragma once

#include "matrix_stack.h"
#include "wq_types.h"

struct ChannelSet;
struct Hierarchy;

struct Frustum {
    f32 near_z = 0, far_z = 0, left = 0, right = 0, top = 0, bottom = 0;
    f32 plane[6][4] = {{0, 0, -1, 0}, {0, 0, 1, 0}};  // near, far, left, right, top, bottom
};

struct Projection {
    u32 kind = 2;  // 2 perspective, 1 orthographic
    f32 m[16] = {};
    u32 changed = 0;
};

struct View {
    MatrixStack* stack = nullptr;
    Projection projection;
    f32 view[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    u32 view_changed = 1;
    f32 aspect = 1.0f;
    f32 screen_ratio = 1.0f;
    Frustum frustum;
};

struct Camera {
    f32 position[3] = {0, 0, -100};
    f32 target[3] = {0, 0, 0};
    f32 roll = 0;
    f32 fov = 1.0471976f;
    f32 near_z = 2.0f, far_z = 10000.0f;
    u32 symmetry = 0;
};

struct CameraSetup {
    f32 position[3], target[3], roll, fov, near_z, far_z;
};
static_assert(sizeof(CameraSetup) == 40);

f32 clampFov(f32 fov);  // into [1 degree, 160 degrees]
void viewSetPerspective(View& v, f32 near_z, f32 far_z, f32 fov);  // ratio = screen ratio x aspect
void viewSetOrthographic(View& v, f32 l, f32 r, f32 b, f32 t, f32 n, f32 f);
void viewSetAspect(View& v, f32 aspect);
void viewSetScreenRatio(View& v, f32 ratio);
int viewSphereVisible(const View& v, const f32* sphere);  // 1 visible; null 1
int viewBoxVisible(const View& v, const f32* box);        // (x0, x1, y0, y1, z0, z1); null 1
int viewHierarchyVisible(const View& v, const Hierarchy* h);  // its box; null 0, no box 1
f32 viewProjectPoint(const View& v, const f32* in, f32* out);      // model space; returns 1/w
f32 viewProjectViewPoint(const View& v, const f32* in, f32* out);  // view space; returns 1/w

void cameraSetProjection(Camera& c, View& v, f32 near_z, f32 far_z, f32 fov);  // fov clamped
void cameraLookAt(MatrixStack& s, const f32* position, const f32* target, f32 roll);
void cameraSet(Camera& c, View& v, const CameraSetup& setup);  // projection, symmetry, look-at
// Mirrors by the symmetry flags, stores position, target and roll, and composes the look-at.
void cameraPlace(Camera& c, View& v, const f32* position, const f32* target, f32 roll);
// The camera from a motion's tracks at time; channels it lacks come from base, or from the
// camera itself when base is null. A null channel set animates nothing.
void cameraSetMotion(Camera& c, View& v, const CameraSetup* base, const ChannelSet* channels, f32 time);
