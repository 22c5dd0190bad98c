// Exports over the pure drawing state: render states, matrix stack, view and camera, lights,
// fog and shader constants. Each forwards to one operation of the context.
#include <cstring>

#include "d3d_values.h"
#include "draw_context.h"
#include "hierarchy.h"
#include "motion_data.h"
#include "wq_draw.h"
#include "wq_math.h"

namespace {
// These return references into the one shared drawing context, so whatever is written through them
// changes the live state at once.
RenderStateCache& states() { return drawCore().states; }
MatrixStack& stack() { return drawCore().stack; }
View& view() { return drawCore().view; }
Camera& camera() { return drawCore().camera; }
Shading& shading() { return drawCore().shading; }
// A light handle is the internal pointer under a public type, with no table in between. That is
// why the exports that touch a light's fields here ask live() before they follow the handle.
Light* asLight(WqDrawLight* l) { return reinterpret_cast<Light*>(l); }
WqDrawLight* asHandle(Light* l) { return reinterpret_cast<WqDrawLight*>(l); }
bool live(WqDrawLight* l) { return lightIsLive(shading().lights, asLight(l)); }
}  // namespace

// Render states -------------------------------------------------------------------------
WQ_API u32 wqSetCapState(int cap, u32 value) { return stateSetCap(states(), cap, value); }
// Passes on the result of stateSetCap, the same result overlaySave2D stores as the setting to put
// back later.
WQ_API u32 wqEnable(int cap) { return wqSetCapState(cap, 1); }
WQ_API u32 wqDisable(int cap) { return wqSetCapState(cap, 0); }
WQ_API u32 wqGetCapState(int cap) { return stateGetCap(states(), cap); }
WQ_API void wqSetBlendMode(u32 mode) { stateSetBlendMode(states(), mode); }
WQ_API void wqSetBlendFactor(int s, int d) { stateSetBlendFactor(states(), s, d); }
WQ_API void wqSetBlendEquation(int op) { stateSetBlendEquation(states(), op); }
WQ_API void wqSetAlphaTest(int function, f32 reference) { stateSetAlphaTest(states(), function, reference); }
WQ_API void wqSetStencilTest(int f, u32 ref, u32 mask) { stateSetStencilTest(states(), f, ref, mask); }
WQ_API void wqSetStencilOperation(int a, int b, int c) { stateSetStencilOperation(states(), a, b, c); }
WQ_API void wqSetColorMask(u32 r, u32 g, u32 b, u32 a) { stateSetColourMask(states(), r, g, b, a); }
WQ_API void wqSetDepthMask(u32 on) { stateSetDepthMask(states(), on); }
WQ_API void wqSetStencilMask(u32 mask) { stateSetStencilMask(states(), mask); }
WQ_API void wqSetFrontFace(u32 face) { stateSetFrontFace(states(), face); }
WQ_API void wqSetCullFace(u32 face) { stateSetCullFace(states(), face); }
// Not supported: the matrix is ignored, no state changes, and the answer is the error code -1032.
WQ_API s32 wqSetDitherMatrix(const void*) { return -1032; }
WQ_API void wqSetMaterial(int face, u32 argb) {
    // Only face 0 has a material; a call for another face is dropped without an error.
    if (face == 0) materialSet(shading().material, argb);
}
WQ_API void wqSetMaterialShininess(f32 s) { materialSetShininess(shading().material, s); }
WQ_API s32 wqSetTextureStageState(u32 stage, int state, u32 value) {
    return stateSetTextureStageState(states(), stage, state, value);
}
// The parameter pair is shorthand for stage 0 of the texture stage states.
WQ_API s32 wqSetTextureParameter(int state, u32 value) { return wqSetTextureStageState(0, state, value); }
WQ_API s32 wqGetTextureStageState(u32 stage, int state, u32* value) {
    return stateGetTextureStageState(states(), stage, state, value);
}
WQ_API s32 wqGetTextureParameter(int state, u32* value) { return wqGetTextureStageState(0, state, value); }
WQ_API s32 wqSetTextureFunction(u32 stage, u32 function) { return stateSetTextureFunction(states(), stage, function); }
WQ_API void wqSetTextureCombiner(u32 stage, int which, int combiner) {
    stateSetTextureCombiner(states(), stage, which, combiner);
}
WQ_API void wqSetTextureOperand(u32 stage, int which, u32 argument, int source, int modifier) {
    stateSetTextureOperand(states(), stage, which, argument, source, modifier);
}
WQ_API void wqSetTextureFactor(f32 r, f32 g, f32 b, f32 a) { stateSetTextureFactor(states(), r, g, b, a); }

WQ_API void wqSetMipmapLODBias(u32 stage, u32 bias_bits) {
    // Direct3D 8 takes this state as the bits of a float in a 32-bit word, so the value goes on
    // unconverted. It goes to the device directly and not through a stateSet function; without a
    // device, or with a stage past the last, the call does nothing.
    if (states().device && stage < kStageCount) states().device->setTextureStageState(stage, d3d::TSS_MIPMAPLODBIAS, bias_bits);
}
WQ_API s32 wqSetReflectionParameter(int kind, u32 value) {
    ReflectionMap& r = drawCore().reflection;
    switch (kind) {
    case 0: r.address_u = r.address_v = value; return 0;
    case 1: r.address_u = value; return 0;
    case 2: r.address_v = value; return 0;
    // These exports use -1005 for an argument they cannot accept, such as an unknown kind, a null
    // record or a light that is not live.
    default: return -1005;
    }
}
WQ_API void wqSetReflectionStrength(f32 strength) { drawCore().reflection.strength = strength; }
WQ_API f32 wqGetReflectionStrength() { return drawCore().reflection.strength; }
WQ_API s32 wqSetSurfaceAsReflectionMap(WqSurface* surface) {
    // The pointer is stored without a check, so null is accepted and clears the map.
    drawCore().reflection.surface = surface;
    return 0;
}
WQ_API s32 wqSetBmrChipReflection(WqBmrChip* chip) {
    // The chip is resolved to its surface at this moment and not kept itself. If the chip later
    // moves to another surface, this has to be called again.
    drawCore().reflection.surface = chip ? wqGetBmrChipSurface(chip) : nullptr;
    return 0;
}
WQ_API void wqEnableAppearanceModifier() { drawCore().appearance.enabled = 1; }
WQ_API void wqDisableAppearanceModifier() { drawCore().appearance.enabled = 0; }
// The fields are copied, so the caller's record need not outlive the call. Setting a modifier does
// not switch it on; that takes wqEnableAppearanceModifier, in either order.
WQ_API s32 wqSetAppearanceModifier(const WqAppearanceModifier* modifier) {
    if (!modifier) return -1005;
    AppearanceModifier& a = drawCore().appearance;
    a.mask = modifier->mask;
    a.word = modifier->word;
    a.mode = modifier->mode;
    std::memcpy(a.colour, modifier->colour, sizeof a.colour);
    return 0;
}

// Matrix stack --------------------------------------------------------------------------
namespace {
void localRotate(int axis, f32 angle) {
    // A turn by 0 would leave the matrix as it is, so the sine, cosine and multiplication are
    // skipped.
    if (angle == 0.0f) return;
    f32 s = 0, c = 0;
    wqSinCos(&s, &c, angle);
    matrixRotate(stack(), axis, s, c);
}
void globalRotate(int axis, f32 angle) {
    if (angle == 0.0f) return;
    f32 s = 0, c = 0;
    wqSinCos(&s, &c, angle);
    matrixGlobalRotate(stack(), axis, s, c);
}
}  // namespace

WQ_API void wqInitMatrix() { matrixInit(stack()); }
WQ_API s32 wqPushMatrix() { return matrixPush(stack()); }
WQ_API void wqPopMatrix() { matrixPop(stack()); }
WQ_API void wqLoadIdentity() {
    static const f32 kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    matrixLoad(stack(), kIdentity);
}
WQ_API void wqLoadUnitMatrix() { wqLoadIdentity(); }
WQ_API void wqLoadMatrix(const f32* m) { matrixLoad(stack(), m); }
WQ_API void wqMultiMatrix(const f32* m) { matrixMultiply(stack(), m); }
WQ_API void wqGlobalMultiMatrix(const f32* m) { matrixGlobalMultiply(stack(), m); }
WQ_API void wqTranslate(f32 x, f32 y, f32 z) { matrixTranslate(stack(), x, y, z); }
WQ_API void wqScale(f32 x, f32 y, f32 z) { matrixScale(stack(), x, y, z); }
WQ_API void wqRotX(f32 a) { localRotate(0, a); }
WQ_API void wqRotY(f32 a) { localRotate(1, a); }
WQ_API void wqRotZ(f32 a) { localRotate(2, a); }
// The SC forms take the sine and cosine as given: no angle is computed, no zero turn is skipped,
// and nothing checks that the pair is normalised. They suit callers that already have both values.
WQ_API void wqRotXSC(f32 s, f32 c) { matrixRotate(stack(), 0, s, c); }
WQ_API void wqRotYSC(f32 s, f32 c) { matrixRotate(stack(), 1, s, c); }
WQ_API void wqRotZSC(f32 s, f32 c) { matrixRotate(stack(), 2, s, c); }
WQ_API void wqGetCurrentMatrix(f32* out) {
    // Copies 16 floats. Without a current matrix the output is left untouched, so a caller that
    // may run this early should fill it beforehand.
    if (stack().top) std::memcpy(out, stack().top->m, 64);
}
// Hands out the live matrix, not a copy: a write through the pointer changes the current matrix.
// Fetch it again after a push or pop, since the top may then be another one.
WQ_API f32* wqGetCurrentMatrixPointer() { return stack().top ? stack().top->m : nullptr; }
WQ_API void wqGlobalTranslate(f32 x, f32 y, f32 z) { matrixGlobalTranslate(stack(), x, y, z); }
WQ_API void wqGlobalRotX(f32 a) { globalRotate(0, a); }
WQ_API void wqGlobalRotY(f32 a) { globalRotate(1, a); }
WQ_API void wqGlobalRotZ(f32 a) { globalRotate(2, a); }
WQ_API void wqGlobalRotXSC(f32 s, f32 c) { matrixGlobalRotate(stack(), 0, s, c); }
WQ_API void wqGlobalRotYSC(f32 s, f32 c) { matrixGlobalRotate(stack(), 1, s, c); }
WQ_API void wqGlobalRotZSC(f32 s, f32 c) { matrixGlobalRotate(stack(), 2, s, c); }

// View, projection, camera and visibility ------------------------------------------------
WQ_API void wqSetProjection(f32 n, f32 f, f32 fov) { cameraSetProjection(camera(), view(), n, f, fov); }
// Near and far come from the camera's stored values, so only the field of view changes.
WQ_API void wqSetCameraFOV(f32 fov) { cameraSetProjection(camera(), view(), camera().near_z, camera().far_z, fov); }
WQ_API f32 wqGetCameraFOV() { return camera().fov; }
WQ_API void wqSetCameraDepth(f32 n, f32 f) {
    // The planes are stored in the camera as well as passed to the view, because wqSetCameraFOV
    // builds its projection from the stored ones. Without this the next change of the field of
    // view would bring the old planes back.
    camera().near_z = n;
    camera().far_z = f;
    viewSetPerspective(view(), n, f, camera().fov);
}
WQ_API void wqGetCameraDepth(f32* n, f32* f) {
    if (n) *n = camera().near_z;
    if (f) *f = camera().far_z;
}
WQ_API void wqSetProjectionToOrthographic(f32 l, f32 r, f32 b, f32 t, f32 n, f32 f) {
    // Only the view is changed. The camera keeps its perspective values, so wqGetCameraDepth and
    // wqGetCameraFOV do not report what is set here.
    viewSetOrthographic(view(), l, r, b, t, n, f);
}
WQ_API void wqGetProjectionMatrix(f32* out) {
    if (out) std::memcpy(out, view().projection.m, 64);
}
WQ_API void wqSetViewMatrix(const f32* m) {
    if (!m) return;
    std::memcpy(view().view, m, 64);
    // Goes together with the copy: a new matrix without the flag would look unchanged to code that
    // tests it.
    view().view_changed = 1;
}
WQ_API void wqTransform(const f32* in, f32* out) {
    // With a null argument or no current matrix the output is not written.
    if (!in || !out || !stack().top) return;
    const f32* m = stack().top->m;
    f32 r[3];
    // A row vector times the matrix, with the translation in elements 12 to 14: under a
    // translation by (10, 0, 0) the point (1, 2, 3) becomes (11, 2, 3). The sums go to r first, so
    // in and out may be the same array.
    for (int c = 0; c < 3; ++c) r[c] = in[0] * m[c] + in[1] * m[4 + c] + in[2] * m[8 + c] + m[12 + c];
    std::memcpy(out, r, sizeof r);
}
WQ_API void wqTransformVector(const f32* in, f32* out) {
    if (!in || !out || !stack().top) return;
    const f32* m = stack().top->m;
    f32 r[3];
    // The same product without elements 12 to 14, for directions: a pure translation leaves (1, 2,
    // 3) as it is. Scale still applies, so a unit vector may come out with another length.
    for (int c = 0; c < 3; ++c) r[c] = in[0] * m[c] + in[1] * m[4 + c] + in[2] * m[8 + c];
    std::memcpy(out, r, sizeof r);
}
WQ_API void wqSetAspectRatio(f32 aspect) { viewSetAspect(view(), aspect); }
WQ_API f32 wqGetAspectRatio() { return view().aspect; }
WQ_API void wqLookAt(const f32* position, const f32* target, f32 roll) {
    // Both points are needed; if one is null, the roll is not stored either.
    if (!position || !target) return;
    std::memcpy(camera().position, position, 12);
    std::memcpy(camera().target, target, 12);
    camera().roll = roll;
    // This works on the matrix stack and not on the view matrix, which wqSetViewMatrix sets. The
    // copies above serve the camera getters.
    cameraLookAt(stack(), position, target, roll);
}
WQ_API f32* wqGetCameraPosition(f32* out) {
    if (out) std::memcpy(out, camera().position, 12);
    // Returning the argument lets the call stand inside an expression; null comes back as null.
    return out;
}
WQ_API f32* wqGetCameraTarget(f32* out) {
    if (out) std::memcpy(out, camera().target, 12);
    return out;
}
WQ_API f32 wqGetCameraRoll() { return camera().roll; }
WQ_API void wqSetCamera(const WqCameraSetup* setup) {
    // The public record is read in place under the internal type, so WqCameraSetup and CameraSetup
    // must keep the same layout. The same holds for the light record in wqCreateLight.
    if (setup) cameraSet(camera(), view(), *reinterpret_cast<const CameraSetup*>(setup));
}
WQ_API void wqSetCameraMotion(const WqCameraSetup* base, const WqMotion* motion, f32 time) {
    const CameraMotion* m = motionOfKind(motion, MOTION_CAMERA);
    // A motion that yields no camera data ends the call before the camera is touched.
    if (!m) return;
    cameraSetMotion(camera(), view(), reinterpret_cast<const CameraSetup*>(base), m->channels, time);
}
WQ_API s32 wqSetSymmetricCamera(u32 flags) {
    // The flags are just stored here, and the result is 0 for any value.
    camera().symmetry = flags;
    return 0;
}
WQ_API int wqIsBoxVisible(const f32* box) { return viewBoxVisible(view(), box); }
WQ_API int wqIsSphereVisible(const f32* sphere) { return viewSphereVisible(view(), sphere); }
WQ_API int wqIsHierarchyVisible(const WqHierarchy* hierarchy) {
    return viewHierarchyVisible(view(), reinterpret_cast<const Hierarchy*>(hierarchy));
}

// Lights --------------------------------------------------------------------------------
WQ_API WqDrawLight* wqCreateLight(const WqLightInit* init) {
    return asHandle(lightCreate(shading().lights, reinterpret_cast<const LightInit*>(init)));
}
WQ_API s32 wqReleaseLight(WqDrawLight* light) { return lightRelease(shading(), asLight(light)); }
WQ_API WqDrawLight* wqGetDefaultLight() { return asHandle(shading().lights.default_light); }
WQ_API u32 wqGetAllLights(WqDrawLight** out, u32 max) {
    return lightAll(shading().lights, reinterpret_cast<Light**>(out), max);
}
WQ_API u32 wqGetLightCount() { return shading().lights.count; }
WQ_API s32 wqSetLightSwitch(WqDrawLight* light, u32 on) { return lightSetSwitch(shading(), asLight(light), on); }
WQ_API s32 wqGetLightSwitch(WqDrawLight* light, u32* out) {
    if (!live(light)) return -1005;
    // The liveness test comes first, so a null output still tells the caller whether the light is
    // live.
    if (out) *out = asLight(light)->on;
    return 0;
}

namespace {
// Shared writer for a light's four-float vectors. The target points into the light itself, and
// dirty at the flag to raise, or is null where there is none.
s32 setVector(WqDrawLight* light, f32* target, f32 x, f32 y, f32 z, f32 w, u32* dirty) {
    if (!live(light)) return -1005;
    target[0] = x; target[1] = y; target[2] = z; target[3] = w;
    if (dirty) *dirty = 1;
    return 0;
}
s32 getVector(WqDrawLight* light, const f32* source, f32* x, f32* y, f32* z) {
    if (!live(light)) return -1005;
    // Each output may be null, so a caller can ask for a single component.
    if (x) *x = source[0];
    if (y) *y = source[1];
    if (z) *z = source[2];
    return 0;
}
}  // namespace

WQ_API s32 wqSetLightColor(WqDrawLight* l, f32 r, f32 g, f32 b) {
    // The handle is tested here although setVector tests it too: the arguments are formed before
    // that call, and they already reach into the light.
    return live(l) ? setVector(l, asLight(l)->colour, r, g, b, 1.0f, &asLight(l)->colour_dirty) : -1005;
}
WQ_API s32 wqGetLightColor(WqDrawLight* l, f32* r, f32* g, f32* b) {
    return live(l) ? getVector(l, asLight(l)->colour, r, g, b) : -1005;
}
WQ_API s32 wqSetLightDirection(WqDrawLight* l, f32 x, f32 y, f32 z) {
    // The fourth component is 0 for a direction and 1 for a position, the usual homogeneous form
    // in which a translation moves points but not directions.
    return live(l) ? setVector(l, asLight(l)->direction, x, y, z, 0.0f, &asLight(l)->direction_dirty) : -1005;
}
WQ_API s32 wqGetLightDirection(WqDrawLight* l, f32* x, f32* y, f32* z) {
    return live(l) ? getVector(l, asLight(l)->direction, x, y, z) : -1005;
}
WQ_API s32 wqSetLightPosition(WqDrawLight* l, f32 x, f32 y, f32 z) {
    // No flag is raised for a position, hence the null, unlike colour and direction.
    return live(l) ? setVector(l, asLight(l)->position, x, y, z, 1.0f, nullptr) : -1005;
}
WQ_API s32 wqGetLightPosition(WqDrawLight* l, f32* x, f32* y, f32* z) {
    return live(l) ? getVector(l, asLight(l)->position, x, y, z) : -1005;
}
WQ_API void wqSetLightMotion(WqDrawLight* light, const WqMotion* motion, f32 time) {
    const LightMotion* m = motionOfKind(motion, MOTION_LIGHT);
    // Both tests come before the handle is followed; a motion without light data or a light that
    // is not live leaves everything as it was.
    if (!m || !live(light)) return;
    lightSetMotion(*asLight(light), m->channels, time);
}
WQ_API void wqUpdateLight() {
    if (!stack().top) return;
    // Takes a copy of the current matrix for the lights. Later changes on the stack do not reach
    // them until this is called again, so call it once the wanted matrix is on top.
    std::memcpy(shading().lights.light_matrix, stack().top->m, 64);
    shading().lights.light_matrix_changed = 1;
}
WQ_API s32 wqSetAmbientLight(f32 r, f32 g, f32 b) {
    LightSystem& l = shading().lights;
    // The values are stored without clamping, so wqGetAmbientLight gives back exactly what was
    // set.
    l.ambient[0] = r; l.ambient[1] = g; l.ambient[2] = b; l.ambient[3] = 0;
    l.ambient_changed = 1;
    return 0;
}
WQ_API s32 wqGetAmbientLight(f32* r, f32* g, f32* b) {
    const LightSystem& l = shading().lights;
    if (r) *r = l.ambient[0];
    if (g) *g = l.ambient[1];
    if (b) *b = l.ambient[2];
    return 0;
}

// Fog -----------------------------------------------------------------------------------
WQ_API s32 wqSetFogMode(u32 mode) {
    fogSetMode(shading().fog, mode);
    return 0;
}
WQ_API u32 wqGetFogMode() { return shading().fog.mode; }
// Range and colour pass on the result of their operation, whereas mode and density report 0
// whatever the value.
WQ_API s32 wqSetFogRange(f32 start, f32 end) { return fogSetRange(shading().fog, start, end); }
WQ_API void wqGetFogRange(f32* start, f32* end) {
    if (start) *start = shading().fog.start;
    if (end) *end = shading().fog.end;
}
WQ_API s32 wqSetFogDensity(f32 density) {
    fogSetDensity(shading().fog, density);
    return 0;
}
WQ_API f32 wqGetFogDensity() { return shading().fog.density; }
WQ_API s32 wqSetFogColor(f32 r, f32 g, f32 b, f32 a) { return fogSetColour(shading(), r, g, b, a); }
WQ_API void wqGetFogColor(f32* out) {
    if (!out) return;
    // The colour is held as packed ARGB, so what is read back comes in steps of 1/255 and may
    // differ slightly from what was set. 0xFF804020 gives about 0.502, 0.251, 0.125 and alpha 1;
    // out needs room for four floats.
    const u32 c = shading().fog.colour;
    out[0] = ((c >> 16) & 0xFF) / 255.0f;
    out[1] = ((c >> 8) & 0xFF) / 255.0f;
    out[2] = (c & 0xFF) / 255.0f;
    out[3] = (c >> 24) / 255.0f;
}

// Shadow volumes ------------------------------------------------------------------------
// Only the colour exists so far: the volumes and the shadow draw are not built.
WQ_API s32 wqSetShadowColor(f32 r, f32 g, f32 b, f32 a) {
    drawCore().shadow_colour = shadowColourPack(r, g, b, a);
    return 0;
}

// Shader constants ----------------------------------------------------------------------
WQ_API s32 wqSetMatrixPalette(u32 index, const f32* m) { return paletteSet(shading().constants, index, m); }
WQ_API void wqSetTextureMatrix(const f32* m) { constantsSetTextureMatrix(shading().constants, m); }
WQ_API void wqSetReflectionMatrix(const f32* m) { constantsSetReflectionMatrix(shading().constants, m); }

// Matrix helper of the frame family: affine inverse by cofactors.
WQ_API void wqInvertTransformMatrix(const f32* src, f32* dst) {
    if (!src || !dst) return;
    f32 adj[3][4];
    adjugate3(src, adj);
    // The determinant comes from the first row of the source and the first column of the adjugate,
    // so the cofactors are not computed twice.
    const f32 det = src[0] * adj[0][0] + src[1] * adj[1][0] + src[2] * adj[2][0];
    // Starts as the identity, which is also the answer when the determinant lies within 1e-5 of 0
    // or is NaN; the translation is then dropped too. The bound is absolute: a uniform scale of
    // 0.02 has determinant 0.000008 and gives the identity.
    f32 out[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (det < -1e-5f || det > 1e-5f) {
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) out[4 * r + c] = adj[r][c] / det;
        // The inverse translation is the negated source translation taken through the inverted 3x3
        // part, so this loop must follow the one above. Scale 2 with translation 10 on x gives
        // scale 0.5 and translation -5.
        for (int c = 0; c < 3; ++c)
            out[12 + c] = -(src[12] * out[c] + src[13] * out[4 + c] + src[14] * out[8 + c]);
    }
    // Written only at the end, so src and dst may be the same matrix.
    std::memcpy(dst, out, sizeof out);
}
