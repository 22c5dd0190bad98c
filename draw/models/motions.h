// Model motions over hierarchies: the motion transform that replaces an object's static one,
// visibility and shape channels, the blend of two motions, and the walks that draw a hierarchy
// (with or without a motion, blended, or from given matrices) or read the matrices it would be
// drawn with.
#pragma once

#include "hierarchy.h"
#include "matrix_stack.h"
#include "motion_data.h"
#include "wq_math.h"
#include "wq_types.h"

struct BlendParams {
    u32 word0;               // not read
    const Motion* motion_a;
    f32 frame_a;
    const Motion* motion_b;
    f32 frame_b;
    f32 weight;              // the share of motion B
};

// The motion transform of one object in front of the stack's top: an entry without channels
// (or no entry) gives the static transform; each of translation, rotation and scaling comes
// from its track, else from the static step. Objects that are not transform nodes move not.
void motionTransform(MatrixStack& stack, const SceneObject& object, const ChannelSet* entry, f32 frame);
// The blended transform of one object (weight: the share of B).
void blendTransform(MatrixStack& stack, const SceneObject& object, const ChannelSet* a, f32 frame_a,
                    const ChannelSet* b, f32 frame_b, f32 weight);
// False when the entry's visibility track gives 0 at the frame.
bool motionVisible(const ChannelSet* entry, f32 frame);
// The evaluated position, rotation (as a quaternion) and scaling of an object: each from its
// track or the static value. Null outputs are skipped.
void motionObjectValues(const SceneObject& object, const ChannelSet* entry, f32 frame, f32* position,
                        f32* quaternion, f32* scaling);
// A frame clamped into [0, frame count - 1] as the blend takes it.
f32 blendFrame(const Motion* motion, f32 frame);

// Walks: each begins and ends the draw list when it draws.
void hierarchyDraw(SceneObject* root, u32 mode);
void motionDraw(SceneObject* root, const Motion* motion, f32 frame, u32 mode);
void motionDrawByMatrix(SceneObject* root, const Matrix4* matrices);
void motionDrawBlend(SceneObject* root, const BlendParams& params);
void motionMatrices(SceneObject* root, const Motion* motion, f32 frame, Matrix4* out);
void motionBlendMatrices(SceneObject* root, const BlendParams& params, Matrix4* out);
