/*
 * Draws a hierarchy of objects, or works out the matrices it would be drawn with, taking each
 * object's transform from a motion, a blend of two motions or a ready array of matrices. Each walk
 * builds a visitor and hands it to hierarchyWalk; the visitor puts the object's transform on the
 * matrix stack shared through drawCore(), then draws the object or copies the stack's top to the
 * slot of its id. Drawing walks also set the shared state's mode first and keep the walk between
 * drawListBegin and drawListEnd, while the walks that only read matrices touch neither.
 */
#include "motions.h"

#include <cmath>
#include <cstring>

#include "data_format.h"
#include "draw_context.h"
#include "hierarchies.h"
#include "meshes.h"
#include "model_draw_state.h"

namespace {

// Bit positions for channelFor, not masks: tests on entry->mask need the dataformat constants, as
// in hasShape.
enum : u32 { kTranslationBit = 0, kRotationBit = 1, kScalingBit = 2, kShapeBit = 5, kShapeIndexBit = 6, kVisibilityBit = 10 };

MatrixStack& stack() { return drawCore().stack; }

// False when the channel is missing or its track gives no value. Callers then take the object's
// static value and must not read out.
bool vectorAt(const ChannelSet* entry, u32 bit, f32 frame, f32 out[3]) {
    const ChannelDescriptor* d = channelFor(entry, bit);
    return d && trackVector(*d, frame, out);
}

bool quaternionAt(const ChannelSet* entry, f32 frame, f32 out[4]) {
    const ChannelDescriptor* d = channelFor(entry, kRotationBit);
    return d && trackQuaternion(*d, frame, out);
}

bool hasChannels(const ChannelSet* entry) { return entry && entry->mask; }

// shapeDraw dereferences both channels and the key pointer without checks, so this test has to
// pass before it is chosen. The mask comes first because channelFor's result is dereferenced right
// after it.
bool hasShape(const ChannelSet* entry) {
    const u32 both = dataformat::kChannelShape | dataformat::kChannelShapeIndex;
    return entry && (entry->mask & both) == both && channelFor(entry, kShapeBit)->keys;
}

// Travels through objectDrawStep as a plain pointer to a local of drawWithEntry, so it is good
// only for the length of that call.
struct ShapeContext {
    const ChannelSet* entry;
    f32 frame;
};

// Shapes i0 = s and i1 = s + 1 (truncated) at weight s - i0, both held to the sequence's
// shapes; equal shapes take weight 0.
s32 shapeDraw(ModelState& state, SceneObject& object, const void* context) {
    const auto& c = *static_cast<const ShapeContext*>(context);
    const auto* seq = static_cast<const ShapeSequence*>(channelFor(c.entry, kShapeBit)->keys);
    f32 s = 0.0f;
    trackScalar(*channelFor(c.entry, kShapeIndexBit), c.frame, s);
    if (!(s == s)) s = 0.0f;  // NaN keys
    // With no shapes, last is 0; subtracting 1 from an unsigned 0 would wrap to a huge index
    // instead.
    const f32 last = seq->shape_count ? f32(seq->shape_count - 1) : 0.0f;
    // With 4 shapes, s = 1.25 gives shapes 1 and 2 at weight 0.25. s = 3.5 gives 3 and 4, both
    // held to 3, so the weight becomes 0; s = -0.5 ends at shape 0 twice, which also drops its
    // negative weight.
    const f32 t0 = std::trunc(s), t1 = std::trunc(s + 1.0f);
    f32 w = s - t0;
    // The limits are compared as floats before the cast, since converting a negative or too large
    // float to u32 is undefined.
    const auto clampIndex = [&](f32 t) { return t <= 0.0f ? 0u : t >= last ? u32(last) : u32(t); };
    const u32 i0 = clampIndex(t0), i1 = clampIndex(t1);
    if (i0 == i1) w = 0.0f;
    return meshDrawBlended(state, object.mesh, seq, i0, i1, w);
}

void drawWithEntry(ModelState& state, SceneObject& o, const ChannelSet* entry, f32 frame) {
    if (hasShape(entry)) {
        const ShapeContext context{entry, frame};
        objectDrawStep(state, o, shapeDraw, &context);
    } else {
        objectDrawStep(state, o);
    }
}

// Gives each level of the walk its own stack level. enter answers whether the push worked, and
// leave pops without asking, so it may only follow an enter that returned true.
class StackVisitor : public HierarchyVisitor {
public:
    bool enter() override { return matrixPush(stack()) == 0; }
    void leave() override { matrixPop(stack()); }
};

class DrawVisitor final : public StackVisitor {
public:
    DrawVisitor(ModelState& state, const Motion* motion, f32 frame) : state_(state), motion_(motion), frame_(frame) {}
    void visit(SceneObject& o) override {
        const ChannelSet* entry = motionEntry(motion_, o.id);
        motionTransform(stack(), o, entry, frame_);
        // Tested after the transform is applied: a hidden object is not drawn, but its transform
        // still stands on the stack for what is walked below it.
        if (!motionVisible(entry, frame_)) return;
        drawWithEntry(state_, o, entry, frame_);
    }

private:
    ModelState& state_;
    const Motion* motion_;
    f32 frame_;
};

// Serves two walks. With out_ set it only writes matrices and returns before state_ is used, so
// state_ may be null; without out_ it draws and needs state_. The parameters are held by reference
// and must outlive the visitor, while both frames are clamped once at construction.
class BlendVisitor final : public StackVisitor {
public:
    BlendVisitor(ModelState* state, const BlendParams& p, Matrix4* out)
        : state_(state), p_(p), fa_(blendFrame(p.motion_a, p.frame_a)), fb_(blendFrame(p.motion_b, p.frame_b)), out_(out) {}
    void visit(SceneObject& o) override {
        const ChannelSet* a = motionEntry(p_.motion_a, o.id);
        const ChannelSet* b = motionEntry(p_.motion_b, o.id);
        blendTransform(stack(), o, a, fa_, b, fb_, p_.weight);
        if (out_) {
            // The id is the index, so the caller's array must reach the highest id in the
            // hierarchy.
            if (stack().top) out_[o.id] = *stack().top;
            return;
        }
        // Being hidden in either motion hides the object, whatever the weight.
        if (!motionVisible(a, fa_) || !motionVisible(b, fb_)) return;
        // Shapes are not mixed between the motions: A's shape channels win, and B's count only
        // when A has none.
        if (hasShape(a)) drawWithEntry(*state_, o, a, fa_);
        else if (hasShape(b)) drawWithEntry(*state_, o, b, fb_);
        else objectDrawStep(*state_, o);
    }

private:
    ModelState* state_;
    const BlendParams& p_;
    f32 fa_, fb_;
    Matrix4* out_;
};

// Visibility is not consulted, so hidden objects get their matrices too.
class MatrixVisitor final : public StackVisitor {
public:
    MatrixVisitor(const Motion* motion, f32 frame, Matrix4* out) : motion_(motion), frame_(frame), out_(out) {}
    void visit(SceneObject& o) override {
        motionTransform(stack(), o, motionEntry(motion_, o.id), frame_);
        if (stack().top) out_[o.id] = *stack().top;
    }

private:
    const Motion* motion_;
    f32 frame_;
    Matrix4* out_;
};

// Each object's matrix is loaded whole: no push or pop per object.
class ByMatrixVisitor final : public HierarchyVisitor {
public:
    ByMatrixVisitor(ModelState& state, const Matrix4* matrices) : state_(state), matrices_(matrices) {}
    bool enter() override { return true; }
    void leave() override {}
    // No motion is involved, so visibility and shape channels play no part here.
    void visit(SceneObject& o) override {
        matrixLoad(stack(), matrices_[o.id].m);
        objectDrawStep(state_, o);
    }

private:
    ModelState& state_;
    const Matrix4* matrices_;
};

// Weight 0 gives a, and 2 to 6 at 0.25 gives 3. The weight is not clamped, so values outside 0 to
// 1 extrapolate.
void lerp3(const f32 a[3], const f32 b[3], f32 w, f32 out[3]) {
    for (int i = 0; i < 3; ++i) out[i] = a[i] + (b[i] - a[i]) * w;
}

}  // namespace

void motionTransform(MatrixStack& s, const SceneObject& o, const ChannelSet* entry, f32 frame) {
    if (!(o.flags & OBJECT_TRANSFORM)) return;
    if (!hasChannels(entry)) {
        objectStaticTransform(s, o);
        return;
    }
    f32 v[3], q[4];
    // Translation, rotation, scaling: matrix products do not commute, so this order must stay the
    // same here and in blendTransform.
    if (vectorAt(entry, kTranslationBit, frame, v)) matrixTranslate(s, v[0], v[1], v[2]);
    else objectStaticPosition(s, o);
    if (quaternionAt(entry, frame, q)) matrixStackRotateQuaternion(s, q[0], q[1], q[2], q[3]);
    else objectStaticRotation(s, o);
    if (vectorAt(entry, kScalingBit, frame, v)) matrixScale(s, v[0], v[1], v[2]);
    else objectStaticScaling(s, o);
}

void blendTransform(MatrixStack& s, const SceneObject& o, const ChannelSet* a, f32 fa, const ChannelSet* b, f32 fb,
                    f32 w) {
    if (!(o.flags & OBJECT_TRANSFORM)) return;
    if (!hasChannels(a) && !hasChannels(b)) {
        objectStaticTransform(s, o);
        return;
    }
    // A motion without a channel contributes the object's static value to the mix.
    f32 va[3], vb[3], v[3];
    bool ha = vectorAt(a, kTranslationBit, fa, va), hb = vectorAt(b, kTranslationBit, fb, vb);
    if (!ha && !hb) {
        objectStaticPosition(s, o);
    } else {
        // If A's track gives x = 4, B has none and the static x is 8, a weight of 0.25 yields 4 +
        // (8 - 4) * 0.25 = 5.
        if (!ha) std::memcpy(va, o.position, sizeof va);
        if (!hb) std::memcpy(vb, o.position, sizeof vb);
        lerp3(va, vb, w, v);
        matrixTranslate(s, v[0], v[1], v[2]);
    }
    f32 qa[4], qb[4], q[4];
    ha = quaternionAt(a, fa, qa);
    hb = quaternionAt(b, fb, qb);
    if (!ha && !hb) {
        objectStaticRotation(s, o);
    } else {
        // The static rotation is turned into a quaternion so that the slerp has two like operands.
        if (!ha) objectStaticQuaternion(o, qa);
        if (!hb) objectStaticQuaternion(o, qb);
        slerpQuaternion(qa, qb, w, q);
        matrixStackRotateQuaternion(s, q[0], q[1], q[2], q[3]);
    }
    ha = vectorAt(a, kScalingBit, fa, va);
    hb = vectorAt(b, kScalingBit, fb, vb);
    if (!ha && !hb) {
        objectStaticScaling(s, o);
    } else {
        if (!ha) std::memcpy(va, o.scaling, sizeof va);
        if (!hb) std::memcpy(vb, o.scaling, sizeof vb);
        lerp3(va, vb, w, v);
        matrixScale(s, v[0], v[1], v[2]);
    }
}

// Visible is the default: no channel, or a track that gives no value, counts as shown.
bool motionVisible(const ChannelSet* entry, f32 frame) {
    const ChannelDescriptor* d = channelFor(entry, kVisibilityBit);
    u32 value = 1;
    return !d || !trackStep(*d, frame, value) || value != 0;
}

void motionObjectValues(const SceneObject& o, const ChannelSet* entry, f32 frame, f32* position, f32* quaternion,
                        f32* scaling) {
    f32 v[3], q[4];
    // v is only read when the track filled it; otherwise the static value is copied straight from
    // the object.
    if (position) std::memcpy(position, vectorAt(entry, kTranslationBit, frame, v) ? v : o.position, sizeof v);
    if (quaternion) {
        if (!quaternionAt(entry, frame, q)) objectStaticQuaternion(o, q);
        std::memcpy(quaternion, q, sizeof q);
    }
    if (scaling) std::memcpy(scaling, vectorAt(entry, kScalingBit, frame, v) ? v : o.scaling, sizeof v);
}

// With 30 frames, 45 becomes 29. A null motion or one without frames gives 0. Only the blend walks
// clamp this way; motionDraw and motionMatrices pass their frame on as given.
f32 blendFrame(const Motion* motion, f32 frame) {
    const f32 last = motion && motion->frame_count ? f32(motion->frame_count - 1) : 0.0f;
    if (!(frame > 0.0f)) return 0.0f;  // NaN too
    return frame > last ? last : frame;
}

void hierarchyDraw(SceneObject* root, u32 mode) { motionDraw(root, nullptr, 0.0f, mode); }

void motionDraw(SceneObject* root, const Motion* motion, f32 frame, u32 mode) {
    // Leaving before drawListBegin keeps a null root from opening a list that nothing ends.
    if (!root) return;
    ModelState& state = modelState();
    state.mode = mode;
    drawListBegin();
    DrawVisitor visitor(state, motion, frame);
    hierarchyWalk(root, visitor);
    drawListEnd(state);
}

void motionDrawByMatrix(SceneObject* root, const Matrix4* matrices) {
    if (!root || !matrices) return;
    ModelState& state = modelState();
    state.mode = 3;
    // The objects' matrices replace the top one after another. The caller's top is kept aside
    // here rather than pushed, so that a full stack draws all the same and the draw list is
    // always ended.
    const Matrix4* top = stack().top;
    // A copy by value, because the walk overwrites the very matrix that top points to.
    Matrix4 caller;
    if (top) caller = *top;
    drawListBegin();
    ByMatrixVisitor visitor(state, matrices);
    hierarchyWalk(root, visitor);
    if (top) matrixLoad(stack(), caller.m);
    drawListEnd(state);
}

void motionDrawBlend(SceneObject* root, const BlendParams& params) {
    if (!root) return;
    ModelState& state = modelState();
    state.mode = 3;
    drawListBegin();
    BlendVisitor visitor(&state, params, nullptr);
    hierarchyWalk(root, visitor);
    drawListEnd(state);
}

// The walk starts from the current stack, so the results include whatever transform the caller has
// on top.
void motionMatrices(SceneObject* root, const Motion* motion, f32 frame, Matrix4* out) {
    if (!root || !out) return;
    MatrixVisitor visitor(motion, frame, out);
    hierarchyWalk(root, visitor);
}

void motionBlendMatrices(SceneObject* root, const BlendParams& params, Matrix4* out) {
    if (!root || !out) return;
    BlendVisitor visitor(nullptr, params, out);
    hierarchyWalk(root, visitor);
}
