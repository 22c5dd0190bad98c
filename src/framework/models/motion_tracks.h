// Motion tracks and pose blending of the skeletal models. Track 0 drives the whole body; track
// 1 can take over the bones of one sub-tree with a second motion. Every motion change blends
// from the pose on screen to the new motion's pose; motions are stored at half the frame rate
// (motion frame f shows data frame f / 2, odd frames halfway to the next one); orientations
// blend per angle the shorter way round or, while blending, as a true rotation blend.
//
// Rules for damaged or unusual input, kept everywhere in this module:
// - A motion of frame count N plays motion frames 0..N. A counter outside 0..N wraps into it
//   (a counter running backwards plays the motion backwards); a start frame outside 0..N is
//   clamped into it. A frame count below 0 counts as 0.
// - A motion that cannot be had (not loaded, unknown id, frame past its data) gives no frame:
//   the bones keep the pose they have.
// - A blend length (blend frames + 1) is clamped to 1..127 so that its 8-bit field cannot
//   wrap (a return-blend length stays 0..127, 0 meaning none); a blend fraction over a length of 0 or less is 1 (the blend is done).
// - Counter differences are taken in 64 bits, and converted angles saturate to 32 bits.
//
// The owner advances the frame counters; model_update (skeletal_model.h) advances the tracks
// and poses the bones. Main thread only; the model being updated is current while a call runs.
#pragma once

#include "model_state.h"
#include "wq_types.h"

struct actor_part;
struct bone_tree_node;

// Pose slots.
enum : u32 {
    pose_slot_current = 0,
    pose_slot_blend_from = 1,
    pose_slot_blend_to = 2,
    pose_slot_copy_current = 12,   // current into blend-from
};

// The model and bone records that the motion code and the per-bone callbacks work on.
extern model_state* g_model_current;
extern actor_part* g_model_bones;   // actor_bone_count records
void motion_make_current(model_state& model, actor_part* bones);

void motion_set(model_state& model, s32 motion_id);
void motion_play(model_state& model, s32 motion_id, s32 start_frame, s32 blend_frames);
void motion_play_track0_mode9(model_state& model, s32 motion_id, s32 start_frame, s32 blend_frames);
void motion_play_track1(model_state& model, s32 subtree_bone, s32 motion_id, s32 start_frame, s32 blend_frames);
void motion_play_track1_loops(model_state& model, s32 subtree_bone, s32 motion_id, s32 start_frame,
                              s32 blend_frames, s32 return_blend);
void motion_track1_return(model_state& model, s32 subtree_bone, s32 return_blend);
void motion_start_track(model_state& model, s32 subtree_bone, s32 motion_id, s32 track);

// Advancing the tracks of the current model once per update.
void motion_advance_track0(model_state& model);
void motion_advance_track1(model_state& model);

// One track's step, prepared after advancing: a plain step has its frame data (null when the
// motion cannot be had), a blend or half-frame step its fraction t.
struct motion_step {
    u32 plain;
    const u8* frame;
    f32 t;
    u32 blending;   // bit 0 of the track flags
};
void motion_prepare_tracks(const model_state& model, motion_step steps[2]);

// Root position and bone-0 angles of track 0's step.
void motion_pose_root(const model_state& model, const motion_step& step, f32 root[3], s32 angles[3]);
// The angles of a bone (not the root) from its track's step.
void model_pose_bone(const model_state& model, const motion_step steps[2], s32 bone_id, s32 angles[3]);

// Motion data helpers.
s32 motion_frame_count(s32 motion_id);              // N, 0 for an unknown id or a negative count
s32 motion_wrap_frame(s64 counter, s32 frame_count);   // counter into 0..N
u32 motion_read_bone(s32 model_type, const u8* frame, s32 bone_id, s32 out[3]);   // 0 when outside the frame
void motion_read_root(const u8* frame, f32 out[3]);

// The angle rule: from + t x the shorter-way difference, truncated toward zero.
s32 motion_angle_rule(s32 from, s32 to, f32 t);
// The rotation blend of two z, y, x orientations, back as x, y, z angles.
void motion_blend_angles(const s32 from[3], const s32 to[3], f32 t, s32 out[3]);
// Leaves the orientation between rotation matrices a and b at fraction t on the top.
void math_blend_rotation(const f32* a, const f32* b, f32 t);
