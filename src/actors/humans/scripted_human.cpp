// Scripted humans: the constructor, the command interpreter with its per-frame budget, and the
// movement after the commands (facing, the path on the timeline, the mode-7 placements).
#include "scripted_human.h"

#include <cstring>

#include "actor_class.h"
#include "actor_record.h"
#include "actor_registry.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "event_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "hit_effects.h"
#include "matrix_transforms.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "part_damage_table.h"
#include "scene_human.h"
#include "skeletal_model.h"
#include "skip_prompt.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Op 9 reads this as rows of three, one row per character: a picks the row and sub the entry. a =
// 2 with sub = 1 gives index 7, model 5729.
const s16 human_face_table[human_face_count * 3] = {
    5690, 5692, 5693, 5710, 5711, 5712, 5728, 5729, 5730, 5747, 5748, 5749, 3452, 3453, 3454,
    3211, 3212, 3213, 4833, 4834, 4835, 2563, 2564, 2565, 3716, 3717, 3718, 4098, 5454, 5455,
};

// Op 11 picks a row by number and human_script_move adds it to the path position. Row 0 is
// accepted but adds nothing, since the move only looks at rows above 0. The yaw counts 65536 to
// the full turn, so 32768 turns the person round.
const human_path_offset_row human_path_offsets[human_path_offset_rows] = {
    { 0, 0, 0, 0, 0, 0 },
    { 4.5f, 3.0f, -1.5f, 0, 32768, 0 },
    { -7.35f, 0, 3.78f, 0, 0, 0 },
    { -1.54f, 0, 6.97f, 0, 0, 0 },
    { 4.62f, -8.0f, 1.42f, 0, 32768, 0 },
    { -4.78f, -8.0f, 0.86f, 0, 32768, 0 },
    { 4.56f, -8.28f, -7.02f, 0, 32768, 0 },
    { -4.68f, -8.28f, -7.02f, 0, 32768, 0 },
    { 0.56f, 0.89f, -3.12f, 0, 0, 0 },
    { 2.66f, 0.89f, 4.18f, 0, 0, 0 },
    { -4.92f, 0, 0, 0, 32768, 0 },
    { 4.95f, 0, 0, 0, 32768, 0 },
    { 4.5f, 6.6f, -2.9f, 0, 6371, 0 },
    { 4.0f, 6.6f, -6.5f, 0, 6371, 0 },
    { 5.0f, 6.6f, 0.7f, 0, 9102, 0 },
};

// Added to a base model number by head_model, one entry a frame: up to the sixth model above the
// base and back again in 13 frames.
const s8 human_lip_table[human_lip_frames] = { 0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0 };
// For type 54 alone, which uses just its base model and the one after it.
const s8 human_lip_table_54[human_lip_frames] = { 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0 };

namespace {

// How run_command tells human_script_step what to do next. go_next and next_then_stop both move to
// the next command, but the second ends the frame's run. wait_here keeps the command and counts a
// frame on it, stop_here keeps it without counting, and halt stops the script for good.
enum outcome { go_next, wait_here, next_then_stop, stop_here, halt };

struct command {
    s16 op, sub, a, b;
    f32 x, z;
    u32 word;   // a and b read as one u32 (ops 13 and 15)
};

bool is_mode(u32 m) { return g_game_mode == m; }
bool versus_mode() { return is_mode(5) || is_mode(6) || is_mode(12); }

// The size depends on sub only for op 4; ops 7 and 8 carry their two floats whatever the sub is. A
// wrong size here would make the script read floats as commands from that point on.
u32 command_bytes(s16 op, s16 sub) {
    return (op == 4 && sub == 4) || op == 7 || op == 8 ? 16u : 8u;
}

// The command at an address, whole inside the loaded event data; false when it is not.
bool read_command(u32 address, command& out, u32& bytes) {
    // Two words are resolved first because the length is not known until op and sub have been
    // read. The long form is then resolved again as four words, so a command cut off by the end of
    // the data is refused.
    const u32* w = event_words_at(address, 2);
    if (!w) return false;
    human_script_command c;
    std::memcpy(&c, w, sizeof c);
    // x and z stay zero for the short form, and word takes the same four bytes as a and b.
    out = { c.op, c.sub, c.a, c.b, 0.0f, 0.0f, w[1] };
    bytes = command_bytes(c.op, c.sub);
    if (bytes == 16) {
        const u32* x = event_words_at(address, 4);
        if (!x) return false;
        std::memcpy(&out.x, x + 2, 4);
        std::memcpy(&out.z, x + 3, 4);
    }
    return true;
}

// The path has to be the very one named, while the frame may already be past. A timeline that has
// moved on to another path no longer counts as reached.
bool path_at(s32 path, s32 frame) { return s32(g_camera_path_id) == path && g_camera_path_frame >= frame; }

// A number outside 0 to 255 reads as a flag that is not set.
bool flag_set(s32 flag) { return flag >= 0 && flag < 256 && g_event_flags[flag] == 1; }

s32 last_frame(const actor* a) { return motion_frame_count(a->model.motion_id) - 1; }

// The conditions shared by ops 0, 1 and 4 (sub 0 to 3); -1 for a sub that never completes.
s32 condition(const actor* a, const human_script_block& b, const command& c, bool frame_form) {
    // Callers treat 0 and -1 alike and wait; only 1 lets the script go on.
    switch (c.sub) {
    // command_frames is 0 on the first try and grows by one with each wait, so a = 2 waits on two
    // frames and passes on the third, and a = 0 passes at once.
    case 0: return b.command_frames == c.a ? 1 : 0;
    case 1: return path_at(c.a, c.b) ? 1 : 0;
    case 2:
        if (!frame_form) return -1;
        // An a of -1 stands for the last frame of the current motion: a motion of 40 frames is
        // awaited at frame 39.
        return a->model.frame_counter == (c.a == -1 ? last_frame(a) : c.a) ? 1 : 0;
    case 3: return flag_set(c.a) ? 1 : 0;
    default: return -1;
    }
}

// Tells op 14 whether this model may blink or talk in the current game mode. human_script_init
// applies limits of its own to the starting face mode.
bool face_animated(const actor* a) {
    const s16 type = a->model.model_type;
    if (is_mode(6) || is_mode(12)) return type == 57;
    if (is_mode(7)) return type < 86;
    return true;
}

// Op 10: the commands up to and including the first whose sub is -2 are passed over, within a
// bound of their own; a block with no end in reach stops the script.
outcome skip_block(human_script_block& b) {
    // The end is known by its sub alone, whatever its op. b.command finishes just past that
    // command, and the passed commands do not count against the budget of the frame.
    for (u32 n = 0; n < human_script_budget; ++n) {
        command c;
        u32 bytes;
        if (!read_command(b.command, c, bytes)) return halt;
        b.command += bytes;
        if (c.sub == -2) return go_next;
    }
    return halt;
}

// Carries out one command and reports how the script proceeds. The address is left to
// human_script_step, except in op 10, which moves it itself. Ops 15 and 18 are taken out before
// this call, because one sets the address outright and the other frees the block.
outcome run_command(actor* a, human_script_block& b, const command& c, u32 bytes) {
    switch (c.op) {
    case 0:
    case 1: {
        // Sub -1 has no condition: it only switches the motion between running (op 0) and held (op
        // 1), and the script goes on in the same frame.
        if (c.sub == -1) {
            b.frozen = c.op;
            return go_next;
        }
        const s32 ok = condition(a, b, c, c.op == 1);
        if (ok < 0 || !ok) return wait_here;
        // frozen is written only when the condition is met, so during the wait the motion keeps
        // the state an earlier command gave it. human_script_draw advances the frame counter only
        // while frozen is 0.
        b.frozen = c.sub == 2 ? 1 : c.op;
        return go_next;
    }
    case 2:
        motion_set(a->model, c.a);
        // A b of -1 starts the motion at a random frame from 0 to 9, so that people given the same
        // motion need not move in step.
        a->model.frame_counter = c.b == -1 ? wqRand(0, 0x7fff) % 10 : c.b;
        if (c.sub == 1) a->model.model_flags &= ~0x4u;
        if (c.sub == 2) a->model.model_flags |= 0x4u;
        return go_next;
    case 3:
        motion_play(a->model, c.a, c.b, c.sub);
        a->model.frame_counter = c.b;
        return go_next;
    case 4: {
        if (c.sub == 4) {
            // Passes once the person is farther from the point than the position kept in dest.
            // Squared distances are compared, which needs no root: 20.25 against 16 passes, and
            // equal distances wait.
            const f32 nx = a->pos[0] - c.x, nz = a->pos[2] - c.z;
            const f32 px = b.dest[0] - c.x, pz = b.dest[2] - c.z;
            return nx * nx + nz * nz > px * px + pz * pz ? go_next : wait_here;
        }
        // Shares the conditions of ops 0 and 1 but leaves frozen alone, so the motion neither
        // starts nor stops because of this wait.
        const s32 ok = condition(a, b, c, true);
        return ok > 0 ? go_next : wait_here;
    }
    case 5: {
        const s32 sign = c.sub == 0 ? -1 : 1;
        // The target is wrapped to 16 bits: from angle 1000 with sub 0 and b = 2000, the sum -1000
        // becomes 64536.
        b.turn_target = s32(u16(u32(s32(a->angle_y) + sign * c.b)));
        if (c.a <= 0) {   // no frames to turn in: the turn is made at once
            a->angle_y = u32(b.turn_target);
            b.facing_mode = 0;
            return go_next;
        }
        b.turn_frames = c.a;
        b.facing_mode = 1;
        // The division drops the remainder: b = 1000 over a = 3 frames gives steps of 333, which
        // reach 999. human_script_move sets turn_target on the last frame to make up the
        // difference.
        b.turn_step = sign * (c.b / c.a);
        return go_next;
    }
    // Any sub but 1 ends the facing, including a timed turn that is still running; the angle stays
    // where it had got to.
    case 6: b.facing_mode = c.sub == 1 ? 2 : 0; return go_next;
    case 7: {
        s32 ax = 0, ay = 0;
        // The vector runs from the point to the person, the same order human_script_move uses for
        // the camera. The height is passed as zero because only the yaw is kept.
        math_vector_to_angles_yx(a->pos[0] - c.x, 0.0f, a->pos[2] - c.z, &ax, &ay);
        a->angle_y = u32(ay);
        b.facing_mode = 0;
        return go_next;
    }
    case 8:
        // With sub 1 the first float is a height and the second is not used; otherwise the two are
        // x and z and the height stays.
        if (c.sub == 1) a->pos[1] = c.x;
        else a->pos[0] = c.x, a->pos[2] = c.z;
        return go_next;
    case 9: {
        const s32 index = s32(c.a) * 3 + c.sub;
        const bool kept = (versus_mode() && u32(a->model.model_type) == g_opponent_ids[2]) ||
                          (is_mode(7) && (a->model.model_type == 86 || a->model.model_type == 87)) ||
                          (g_stage_mode_flags & 0xc0);
        // sub needs its own bound, because a = 1 with sub = 3 gives index 6, which is inside the
        // table but belongs to the next character.
        if (c.a < 0 || c.sub < 0 || c.sub > 2 || index >= s32(human_face_count * 3)) {
            wqTrace("scripted human: face %d, %d is outside the table; nothing changes\n", c.a, c.sub);
        } else if (!kept) {
            a->parts[5].part_model = u32(human_face_table[index]);
        }
        return go_next;
    }
    case 10:
        // When the active player matches, the commands that follow are run as usual; otherwise
        // they are skipped up to the marker. Since b.command is moved here, human_script_step sees
        // the new address and does not add the size again.
        if (g_active_player == c.sub) return go_next;
        b.command += bytes;
        return skip_block(b);
    case 11:
        // The three path fields are written together and only after the checks, so a refused
        // command leaves the earlier path in force.
        if (c.sub == 0) {
            b.path_mode = 0;
        } else if ((c.sub == 1 || c.sub == 2) && c.b >= 0 && c.b < s32(human_path_offset_rows)) {
            b.path_mode = c.sub;
            b.path_id = c.a;
            b.path_offset_row = c.b;
        } else {
            wqTrace("scripted human: path command %d with row %d is refused\n", c.sub, c.b);
        }
        return go_next;
    case 12:
        b.head_tracking = c.sub == 1 ? 1 : 0;
        // Points the stored head angles at the camera straight away, so human_script_head_turn
        // does not start from angles left by earlier use or from zero.
        if (b.head_tracking) human_script_head_reset(a);
        return go_next;
    case 13: sound_play_cue(c.word); return go_next;
    case 14:
        // An unknown sub turns the face off. Talking starts again from the first entry of the lip
        // table, and the last test overrides the choice for models that may not animate in this
        // mode.
        b.face_mode = c.sub >= 0 && c.sub <= 2 ? c.sub : 0;
        if (c.sub == 2) b.lip_count = 0;
        if (!face_animated(a)) b.face_mode = 0;
        return go_next;
    case 16:
        // Both numbers are checked before the part array and the damage table are indexed.
        if (c.a < 0 || c.a >= 16 || c.b < 0 || c.b >= s32(part_damage_row_length)) {
            wqTrace("scripted human: part %d, step %d is outside the damage table; nothing changes\n", c.a, c.b);
            return go_next;
        }
        effect_spawn_bone_splash_scaled(a, c.a, 0.75f);
        // The splash appears in any case, but the part's model changes only for a table entry
        // above 2; 0, 1 and 2 leave it as it is.
        if (const u16 m = part_damage_entry(part_damage_row(a->model.model_type, c.a), c.b); m > 2) a->parts[c.a].part_model = m;
        return go_next;
    // Most subs swap the task's update function. From the next frame that function runs in place
    // of human_script_run, and no further commands are read. Subs 2 and 3 only spawn an effect at
    // a fixed place and let the script continue, and an unknown sub merely ends the commands of
    // this frame.
    case 17: {
        effect_place place{};
        switch (c.sub) {
        case 0: a->task.update = human_script_update_sink; return next_then_stop;
        case 1: a->task.update = human_script_update_leap; return next_then_stop;
        case 2:
            place = { { -999.5f, 3.24f, -1296.2f }, 0, 0xc000, 0 };
            effect_spawn_impact_at(place, 52, 0, u32(-1));
            return go_next;
        case 3:
            if (g_area == 9) place = { { -189.3f, -24.9f, -1505.0f }, 0, 0, 0 };
            else place = { { -1264.0f, -24.9f, -1353.0f }, 0, 0, 0 };
            effect_spawn_impact_at(place, 65, 2, u32(-1));
            return go_next;
        case 4:
            // human_script_update_drop takes off 0.027222222 a frame, so this start equals 15
            // frames of falling already done.
            a->vel[1] = -0.40833333f;
            a->task.update = human_script_update_drop;
            return next_then_stop;
        case 5: a->task.update = human_script_update_morph_a; return next_then_stop;
        case 6: a->task.update = human_script_update_until_800; return next_then_stop;
        case 7: a->task.update = human_script_update_morph_b; return next_then_stop;
        default: return next_then_stop;
        }
    }
    // The person stays and is drawn until the end test passes. human_script_update_idle does not
    // call human_script_move, so turns and path movement cease after this frame.
    case -1:
        a->task.update = human_script_update_idle;
        b.halted = 1;
        return stop_here;
    default: return wait_here;   // an unknown op never completes (ops 15 and 18 are the caller's)
    }
}

// Returns the model for a character and reports through the pointers whether it was substituted
// and how far the person has to be lowered. Both outputs are cleared first, so the paths that
// change nothing need not set them.
s16 pick_model(s32 character, u32* substituted, f32* lower) {
    *substituted = 0;
    *lower = 0.0f;
    if (versus_mode()) {
        if (u32(character) == g_opponent_ids[0]) {
            *substituted = 1;
            if (g_opponent_ids[2] == 32) *lower = 3.5f;
            return s16(g_opponent_ids[2]);
        }
        return s16(character);
    }
    if (is_mode(7)) {
        // In mode 7 the model number is kept; only the variant mark and the lowering are set, both
        // under this one test.
        if (character == 57 || character == 58) *substituted = 1, *lower = 3.5f;
        return s16(character);
    }
    return human_pick_model(character, substituted);
}

// Overrides the position for types 86 and 87 on certain stages and paths. It runs last in
// human_script_move, because anything set before the path is evaluated would be overwritten.
// Outside the listed frames the position is left alone.
void place_in_mode_7(actor* a) {
    const s16 type = a->model.model_type;
    a->model.model_flags |= 0x4u;
    const s32 f = g_camera_path_frame;
    const u32 path = g_camera_path_id;
    const bool both = g_active_player == 2;
    switch (g_stage) {
    case 0:
        if (path == 53 && f < 571) {
            if (both && type == 87) a->pos[1] = 4.82f;
            else a->pos[0] = -7.4f, a->pos[1] = 3.2f, a->pos[2] = -113.0f;
        }
        break;
    case 1:
        if (path == 127 && f < 101 && both && type == 86) a->pos[1] = 20.0f;
        break;
    case 3:
        if (path != 192) break;
        // Height in pieces, each counting from its own first frame. It rises to -121.499 at frame
        // 10, sinks to -122.493 at 18, is back at -121.499 by 24, and then climbs: frame 37 gives
        // -117.749 and frame 38 starts from -117.36107.
        if (f < 11) a->pos[1] = 0.1f * f32(f) - 122.499f;
        else if (f <= 18) a->pos[1] = -121.499f - 0.142f * f32(f - 11);
        else if (f <= 24) a->pos[1] = 0.2f * f32(f - 19) - 122.499f;
        else if (f <= 37) a->pos[1] = f32(f - 25) / 3.2f - 121.499f;
        else a->pos[1] = f32(f - 38) / 2.7f - 117.36107f;
        break;
    case 4:
        // Leaves type 87 out when g_active_player is 2; with any other value both types are
        // placed.
        if (path != 223 || !(!both || type == 86)) break;
        // Fixed until frame 149, then a drift of 0.1 in x and 0.098 in z a frame. At 159 x is
        // 531.633, and after that nothing is set here.
        if (f < 150) a->pos[0] = 530.733f, a->pos[1] = -0.271036f, a->pos[2] = -312.309f;
        else if (f <= 159)
            a->pos[0] = 530.733f + 0.1f * f32(f - 150), a->pos[1] = -0.271036f, a->pos[2] = -312.309f + 0.098f * f32(f - 150);
        break;
    default: break;
    }
}

} // namespace

// The result is null for a null actor and for one whose block was not made or has been freed.
human_script_block* human_script_block_of(const actor* a) {
    return a ? static_cast<human_script_block*>(a->class_block) : nullptr;
}

u32 human_script_end_reached(const actor* a) {
    const human_script_block* b = human_script_block_of(a);
    if (!b) return 1;
    if (g_skip_prompt_used) return 1;
    // The same field of the type data has two readings: with this spawn flag end_path is an event
    // flag number, otherwise a camera path that is tested together with end_frame.
    if (b->spawn_flags & human_spawn_flag_event_end) return flag_set(b->data.end_path) ? 1 : 0;
    return path_at(b->data.end_path, b->data.end_frame) ? 1 : 0;
}

// Gives back what the person holds and ends the running task, so it has to be called from the
// person's own task. The block is gone afterwards, and callers return without touching it. It also
// serves the failed starts in human_script_init, where there may be no block yet.
void human_script_end(actor* a) {
    if ((a->aux_flags & actor_aux_has_target_index) && a->target_index != -1) target_slot_remove(a);
    model_free_channels(*a);
    if (human_script_block* b = human_script_block_of(a)) {
        a->class_block = nullptr;
        task_free_block(b);
    }
    a->flags = (a->flags & ~actor_alive) | actor_ended;
    task_end_current();
}

void human_script_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    // Set before the first check, because human_script_end reads target_index on the failure paths
    // below.
    a->target_index = -1;
    a->focus_index = 255;
    if (!a->spawn_data || a->spawn_data_size < human_script_type_data) {
        wqTrace("scripted human: its %u bytes of type data do not lie in the event data; nothing made\n",
                unsigned(human_script_type_data));
        human_script_end(a);
        return;
    }
    human_script_block* b = static_cast<human_script_block*>(task_alloc_block(sizeof(human_script_block)));
    if (!b) {
        human_script_end(a);
        return;
    }
    std::memset(b, 0, sizeof *b);
    std::memcpy(&b->data, a->spawn_data, sizeof b->data);
    // A copy from the moment of creation, which human_script_end_reached tests for the kind of
    // ending.
    b->spawn_flags = a->flags;
    // Attached before the script header is resolved, so that human_script_end finds the block and
    // frees it if that fails.
    a->class_block = b;
    const u32* header = event_words_at(b->data.script, human_script_header_bytes / 4);
    if (!header) {
        wqTrace("scripted human: script address %08x does not resolve; nothing made\n", b->data.script);
        human_script_end(a);
        return;
    }
    // Of the four header values, the second sets a model flag when it is 2, the third is the
    // motion and the fourth its start frame, with -1 for a random one from 0 to 9.
    s16 head[4];
    std::memcpy(head, header, sizeof head);

    u32 substituted = 0;
    f32 lower = 0.0f;
    a->model.model_type = pick_model(b->data.character, &substituted, &lower);
    a->pos[1] -= lower;
    b->character_id = s8(((versus_mode() && substituted) || (g_stage_mode_flags & 0xc0)) ? 57 : a->model.model_type);
    a->model.motion_id = head[2];
    model_init(a->model, a->pos, a->parts);
    if (head[1] == 2) a->model.model_flags |= 0x4u;
    a->model.draw_bone = human_script_part_draw_hook;
    a->model.part_list = human_part_list_at(b->data.part_list);
    if (substituted) model_apply_mode_variant(a->model);
    model_apply_part_list(a->model);
    a->model.frame_counter = head[3] == -1 ? wqRand(0, 0x7fff) % 10 : head[3];
    a->radius = 3.0f;

    const s16 type = a->model.model_type;
    // Types 57 to 59 are the ones head_model has blinking models for, so they start out blinking.
    // Modes 6 and 12 narrow this to type 57.
    b->face_mode = type >= 57 && type <= 59 ? 1 : 0;
    if (is_mode(6) || is_mode(12)) b->face_mode = type == 57 ? 1 : 0;
    if (is_mode(7) && type >= 86) b->face_mode = 0;

    b->command = b->data.script + human_script_header_bytes;
    command first;
    u32 bytes;
    // Op 1 sets frozen only when it completes, so a script that opens with a hold would otherwise
    // let the motion run during that first wait.
    if (read_command(b->command, first, bytes) && first.op == 1) b->frozen = 1;
    // With dest equal to the position, a distance test on the first frame finds no difference and
    // waits.
    std::memcpy(b->dest, a->pos, sizeof b->dest);
    a->task.update = human_script_run;
    // The first frame is run here, so the person acts and is drawn at once. The update is set
    // beforehand because human_script_run compares it to see whether a command replaced it.
    human_script_run(task);
}

// One frame in fixed order: end test, commands, movement, drawing. Commands come before the
// movement so that a turn or path they start takes effect in the same frame.
void human_script_run(task_header* task) {
    actor* a = actor_of(task);
    if (human_script_end_reached(a)) {
        human_script_end(a);
        return;
    }
    // The part hook receives only a bone and finds its person through this global.
    g_current_actor = a;
    if (!human_script_step(a)) return;
    if (a->task.update != human_script_run && a->task.update != human_script_update_idle) {
        human_script_draw(a);   // a replacement behaviour takes over from the next frame
        return;
    }
    human_script_move(a);
    human_script_draw(a);
}

// Runs commands until one waits, stops or fails, or the budget is spent. A return of 0 means the
// actor and its block must not be used again.
u32 human_script_step(actor* a) {
    human_script_block& b = *human_script_block_of(a);
    if (b.halted) return 1;
    u32 budget = human_script_budget;
    while (budget > 0) {
        --budget;
        command c;
        u32 bytes;
        if (!read_command(b.command, c, bytes)) {
            wqTrace("scripted human: the command at %08x cannot be read; the script stops\n", b.command);
            b.halted = 1;
            a->task.update = human_script_update_idle;
            return 1;
        }
        if (c.op == 18) {
            human_script_end(a);
            return 0;
        }
        if (c.op == 15) {
            // The target is checked before it is stored. A jump costs one unit of the budget like
            // other commands, so a loop made of jumps ends after 64 of them.
            if (!event_words_at(c.word, 2)) {
                wqTrace("scripted human: jump to %08x does not resolve; the script stops\n", c.word);
                b.halted = 1;
                a->task.update = human_script_update_idle;
                return 1;
            }
            b.command = c.word;
            b.command_frames = 0;
            continue;
        }
        // Compared after the call: if the command moved the address itself, its size is not added
        // on top.
        const u32 at = b.command;
        const outcome o = run_command(a, b, c, bytes);
        switch (o) {
        case go_next:
            if (b.command == at) b.command += bytes;
            b.command_frames = 0;
            continue;
        case next_then_stop:
            if (b.command == at) b.command += bytes;
            b.command_frames = 0;
            return 1;
        case wait_here: ++b.command_frames; return 1;
        case stop_here: return 1;
        case halt:
            wqTrace("scripted human: the script at %08x cannot go on; it stops\n", b.command);
            b.halted = 1;
            a->task.update = human_script_update_idle;
            return 1;
        }
    }
    // The address already points to the next command, so the script resumes there; this is not a
    // halt.
    wqTrace("scripted human: %u commands ran without a wait; the rest waits for the next frame\n",
            unsigned(human_script_budget));
    return 1;
}

void human_script_move(actor* a) {
    human_script_block& b = *human_script_block_of(a);
    if (b.facing_mode == 1) {
        // With a step of 333 over three frames from 0 the angle goes 333, 666 and then, in place
        // of 999, the exact target 1000.
        a->angle_y = u32(u16(u32(s32(a->angle_y) + b.turn_step)));
        if (--b.turn_frames <= 0) {
            a->angle_y = u32(b.turn_target);
            b.facing_mode = 0;
        }
    } else if (b.facing_mode == 2) {
        s32 ax = 0, ay = 0;
        math_vector_to_angles_yx(a->pos[0] - g_view_pos[0], a->pos[1] - g_view_pos[1], a->pos[2] - g_view_pos[2], &ax, &ay);
        a->angle_y = u32(ay);
    }
    if (b.path_mode != 0) {
        path_sample s{};
        // The camera path frame is the time, so the person keeps to the stage timeline and not to
        // a counter of its own.
        path_eval(u32(b.path_id), f32(g_camera_path_frame), &s);
        a->pos[0] = s.x;
        a->pos[1] = s.y;
        a->pos[2] = s.z;
        // Mode 1 replaces the angles, including any facing worked out above; mode 2 leaves them.
        if (b.path_mode == 1) {
            a->angle_x = u32(s.angle_x);
            a->angle_y = u32(s.angle_y);
            a->angle_z = u32(s.angle_z);
        }
        if (b.path_offset_row > 0 && b.path_offset_row < s32(human_path_offset_rows)) {
            const human_path_offset_row& row = human_path_offsets[b.path_offset_row];
            const f32 in[3] = { row.x, row.y, row.z };
            // Starts as the unrotated offset, which is what gets added if no matrix can be pushed.
            // Otherwise the offset is turned by the path's angles, so that it keeps its place
            // relative to the path's direction.
            f32 out[3] = { in[0], in[1], in[2] };
            if (matrix_push(nullptr)) {
                matrix_identity();
                matrix_rotate_z(s.angle_z);
                matrix_rotate_y(s.angle_y);
                matrix_rotate_x(s.angle_x);
                matrix_transform_vector(in, out);
                matrix_pop(1);
            }
            for (u32 k = 0; k < 3; ++k) a->pos[k] += out[k];
            // The extra height applies only together with an offset row, since it lies inside that
            // branch.
            if (b.path_id >= 376 && b.path_id <= 382) a->pos[1] += 2.0f;
            if (row.yaw != 0) {
                // The angles are built into a matrix and read back in another order before the
                // row's yaw is added to the middle one. The sum wraps: 49152 + 32768 becomes
                // 16384.
                s32 x = 0, y = 0, z = 0;
                if (matrix_push(nullptr)) {
                    matrix_identity();
                    matrix_rotate_z(s32(a->angle_z));
                    matrix_rotate_y(s32(a->angle_y));
                    matrix_rotate_x(s32(a->angle_x));
                    math_matrix_to_angles_xzy(&x, &y, &z);
                    matrix_pop(1);
                }
                a->angle_x = u32(x);
                a->angle_y = u32(u16(u32(y + row.yaw)));
                a->angle_z = u32(z);
            }
        }
    }
    // Saved before the mode 7 placement, so dest holds the position without that override.
    std::memcpy(b.dest, a->pos, sizeof b.dest);
    if (is_mode(7) && (a->model.model_type == 86 || a->model.model_type == 87)) place_in_mode_7(a);
}
