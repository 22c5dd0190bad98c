// The camera command ring, its dispatcher on slot 0 and the commands themselves.
#include "camera_commands.h"

#include <cstring>
#include <iterator>

#include "camera_paths.h"
#include "free_camera.h"
#include "game_state.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "typing_records.h"
#include "typing_services.h"
#include "wq_kernel.h"

// Holds pointers to the records, not copies: a queued record must stay in place until the
// dispatcher has installed it.
camera_command_ring g_camera_cmd_ring = {};
// Counts the waiting records plus the one running on slot 0: raised when queued, lowered when the
// command finishes or is dropped, not when it starts.
u32 g_camera_busy = 0;
u32 g_camera_cmd_state = camera_cmd_state_next_frame;

namespace {

// Masking wraps an index just when the size is a power of two, which the assert checks.
constexpr u32 ring_mask = camera_ring_size - 1;
static_assert((camera_ring_size & ring_mask) == 0);

struct camera_preset {
    f32 eye[3];
    s32 angle[3];
};
const camera_preset camera_presets[] = {
    {{0.0f, 17.0f, 0.0f}, {0, 0, 0}},
    {{0.0f, -10.288f, -900.0f}, {63488, 0, 0}},
    {{-94.0f, -58.0f, -257.0f}, {64512, 6656, 0}},
};

const player_hook_fn avatar_hooks[] = {player_avatar_pose_alt, player_avatar_enter};

s32* params(u32 slot) { return g_camera_slots[slot].param; }

// A refused command still finishes; otherwise it would stay on slot 0 and hold up the queue behind
// it.
void finish_with_trace(u32 slot, const char* what, s32 value) {
    wqTrace("camera: slot %u: %s %d refused\n", slot, what, value);
    camera_command_finish(slot);
}

void cmd_avatar_flag(u32 slot) {
    const u32 shown = u32(params(slot)[0]) & 1u;
    // Replaces the lowest flag bit alone, so a parameter of 2 clears it just as 0 does.
    for (player_record& r : g_players) r.flags = (r.flags & ~1u) | shown;
    camera_command_finish(slot);
}

void cmd_select_variant(u32 slot) {
    camera_select_mode(g_view_kind_pending, u32(params(slot)[0]));
    camera_command_finish(slot);
}

void cmd_avatar_hook(u32 slot) {
    const s32 which = params(slot)[0];
    if (which < 0 || u32(which) >= std::size(avatar_hooks)) return finish_with_trace(slot, "avatar hook", which);
    for (player_record& r : g_players) r.avatar_hook = avatar_hooks[which];
    camera_command_finish(slot);
}

void cmd_wait_countdown(u32 slot) {
    // A reference into the slot, so the count survives from one call to the next.
    s32& left = params(slot)[0];
    --left;
    if (left <= 0) camera_command_finish(slot);   // a negative count from the script ends at once
}

void cmd_wait(u32 slot) {
    // A wait of 0 holds the queue until the script ends it.
    g_camera_slots[slot].command = params(slot)[0] != 0 ? cmd_wait_countdown : camera_command_idle;
}

void cmd_show_slot(u32 slot) {
    const s32 shown = params(slot)[0];
    if (shown < 0 || u32(shown) >= camera_slot_count) return finish_with_trace(slot, "displayed slot", shown);
    g_camera_index = u32(shown);
    camera_command_finish(slot);
}

void cmd_eye_smoothing(u32 slot) {
    g_eye_smoothing = 1;
    camera_command_finish(slot);
}

// Sets the pose again on each call. The first parameter is the number of calls to hold it: 3
// finishes on the third. With 0 it does not finish by itself and must be ended from outside.
void cmd_preset(u32 slot) {
    s32* p = params(slot);
    if (p[1] < 0 || u32(p[1]) >= std::size(camera_presets)) return finish_with_trace(slot, "preset", p[1]);
    camera_slot& s = g_camera_slots[slot];
    const camera_preset& preset = camera_presets[p[1]];
    std::memcpy(s.pose.eye, preset.eye, sizeof s.pose.eye);
    std::memcpy(s.pose.angle, preset.angle, sizeof s.pose.angle);
    g_focus_clear = 1;
    if (p[0] != 0) {
        --p[0];
        if (p[0] <= 0) camera_command_finish(slot);
    }
}

void cmd_free_view(u32 slot) {
    const s32 variant = params(slot)[0];
    const camera_command_fn entry = variant >= 0 ? camera_free_view_entry(u32(variant)) : nullptr;
    // The free and fixed cameras drive slot 0 and the stage view: no other slot can take them.
    if (!entry || slot != 0) return finish_with_trace(slot, "free view", variant);
    // The command hands slot 0 over to the variant's entry and does not finish here, so queued
    // records wait until that entry is ended. The state is set to running to keep the dispatcher
    // from starting the next one.
    g_player_targeted[0] = g_player_targeted[1] = 0;
    g_free_camera_state = free_camera_tracking;
    camera_set_mode(2, u32(variant));
    g_stage_flags |= 1u;
    g_camera_slots[0].command = entry;
    g_camera_cmd_state = camera_cmd_state_running;
}

// One frame of a path move: show the play frame, then step on; the frame shown at or past the
// end is the last.
void aim_from_path(camera_slot& s, s32 frame) {
    f32 look_at[3];
    s32 roll = 0;
    f32 spare = 0.0f;
    f32 eye[3];
    // If the path gives no answer, the slot keeps its previous pose and look-at point.
    if (!path_eval_camera(g_camera_path_id, f32(frame), eye, look_at, &roll, &spare)) return;   // traced by the paths
    std::memcpy(s.pose.eye, eye, sizeof eye);
    std::memcpy(s.look_at, look_at, sizeof look_at);
    // The eye has to be in the pose already, as this call gets no eye of its own.
    camera_look_at(&s.pose, s.look_at, roll);
}

void cmd_path_play(u32 slot) {
    camera_slot& s = g_camera_slots[slot];
    s.frame = s.play_frame;
    aim_from_path(s, s.play_frame);
    g_camera_move_left = s.end_frame - s.play_frame;
    // Decided before the frame is raised, so the end frame is shown too: 10 to 12 shows 10, 11 and
    // 12 and finishes on the third call, with 2, 1 and 0 moves left. A start beyond the end shows
    // one frame.
    const bool last = s.play_frame >= s.end_frame;
    ++s.play_frame;
    if (last) camera_command_finish(slot);
}

// Equal start and end jump to that frame and finish, whatever the flags. Otherwise flag 2 stores a
// range for later, flag 4 plays the stored range, and with neither the command plays its own.
void cmd_path(u32 slot) {
    camera_slot& s = g_camera_slots[slot];
    const s32* p = s.param;
    const s32 start = p[0], end = p[1], flags = p[3];
    const u32 path = u32(p[2]);
    if (start == end) {
        s.frame = start;
        g_camera_path_id = path;
        aim_from_path(s, start);
        camera_command_finish(slot);
        return;
    }
    if (flags & 2) {
        g_camera_path_id = path;
        // A start of -1 means the frame after the slot's current one: from 40 the stored range
        // begins at 41. Nothing moves yet.
        g_stage_view.path_start = start == -1 ? s.frame + 1 : start;
        g_stage_view.path_end = end;
        camera_command_finish(slot);
        return;
    }
    if (flags & 4) {
        s.frame = start;
        // Uses the range and the path id left by an earlier command; the end and path parameters
        // of this one are ignored.
        s.play_frame = g_stage_view.path_start;
        s.end_frame = g_stage_view.path_end;
    } else {
        g_camera_path_id = path;
        // With -1 the move begins at the slot's current frame, which is therefore shown once more.
        if (start != -1) s.frame = start;
        s.play_frame = s.frame;
        s.end_frame = end;
    }
    s.command = cmd_path_play;
    // Run at once so that the first frame appears in this call and not on the next.
    cmd_path_play(slot);
}

void cmd_route_paths(u32 slot) {
    const s32* p = params(slot);
    for (u32 i = 0; i < camera_route_count; ++i) g_route_choices[i] = {p[2 * i], p[2 * i + 1]};
    g_route_choices_set = 1;
    camera_command_finish(slot);
}

// By command word: [word >> 4][word & 15]; the group number is also the count of parameters.
constexpr u32 command_group_count = 7;
// Word 0x13 is group 1, entry 3: cmd_wait with one parameter. Unfilled entries are null and count
// as no command, so a new command must sit in the group that matches its parameter count.
const camera_command_fn camera_command_groups[command_group_count][16] = {
    {},
    {cmd_avatar_flag, cmd_select_variant, cmd_avatar_hook, cmd_wait, cmd_show_slot, cmd_eye_smoothing},
    {cmd_preset, cmd_free_view},
    {},
    {cmd_path},
    {},
    {cmd_route_paths},
};

// The command's parameters into the slot: only the words the record carries; the rest read 0.
void install(u32 slot, const u32* record, camera_command_fn fn) {
    camera_slot& s = g_camera_slots[slot];
    const u32 count = record[1] >> 4;   // at most 6: lookup accepted the word
    std::memset(s.param, 0, sizeof s.param);
    for (u32 i = 0; i < count && i < camera_param_count; ++i) s.param[i] = s32(record[2 + i]);
    s.command = fn;
}

}  // namespace

camera_command_fn camera_command_lookup(u32 word) {
    const u32 group = word >> 4;
    // Keeps the index inside the table: 0x70 would be group 7 and is refused.
    if (group >= command_group_count) return nullptr;
    return camera_command_groups[group][word & 15];
}

// The slots keep their commands; the next-frame state lets the next dispatch replace the one on
// slot 0.
void camera_commands_reset() {
    g_camera_cmd_ring = {};
    g_camera_busy = 0;
    g_camera_cmd_state = camera_cmd_state_next_frame;
}

u32 camera_queue_command(const u32* record) {
    if (!record || !camera_command_lookup(record[1])) {
        wqTrace("camera: command word 0x%X names no command; not queued\n", record ? record[1] : 0u);
        return 0;
    }
    // One place stays empty so that full and empty differ: with write at 15 and read at 0, the
    // next write index wraps to 0 and the record is refused.
    if (((g_camera_cmd_ring.write + 1) & ring_mask) == g_camera_cmd_ring.read) {
        // One more would make the ring look empty and lose the fifteen waiting.
        wqTrace("camera: %u commands already wait; command 0x%X refused\n", camera_ring_size - 1, record[1]);
        return 0;
    }
    g_camera_cmd_ring.record[g_camera_cmd_ring.write] = record;
    g_camera_cmd_ring.write = (g_camera_cmd_ring.write + 1) & ring_mask;
    ++g_camera_busy;
    return 1;
}

// On slot 0 the command pointer stays, because the dispatcher replaces it in the same pass. The
// other slots have no queue and go idle here.
void camera_command_finish(u32 slot) {
    if (slot == 0) {
        if (g_camera_busy > 0) --g_camera_busy;
        g_camera_cmd_state = camera_cmd_state_next_now;
    } else if (slot < camera_slot_count) {
        g_camera_slots[slot].command = camera_command_idle;
    }
}

// Ends a command from outside, such as a wait of 0. Slot 0 goes idle first, or the next dispatch
// would call the ended command once more before looking at the queue.
void camera_end_running_command() {
    g_camera_slots[0].command = camera_command_idle;
    if (g_camera_busy > 0) --g_camera_busy;
    g_camera_cmd_state = camera_cmd_state_next_now;
}

// Runs slot 0's command, then starts the next record if the state allows. After a finish the new
// command runs in the same call, so several short ones can complete in one frame; from the
// next-frame state it is installed now and first runs on the next call.
void camera_dispatch_commands() {
    camera_slot& s0 = g_camera_slots[0];
    // Bounded: each pass either stops or takes a record off the ring.
    for (u32 pass = 0; pass <= camera_ring_size; ++pass) {
        if (s0.command) s0.command(0);
        const bool may_start =
            g_camera_cmd_state == camera_cmd_state_next_now || g_camera_cmd_state == camera_cmd_state_next_frame;
        if (g_camera_cmd_ring.read == g_camera_cmd_ring.write) {
            // The state is left as it is, so a record queued later can start on the next dispatch.
            if (may_start) s0.command = camera_command_idle;
            return;
        }
        // Read before the state is overwritten with running below; it decides whether the loop
        // goes round again.
        const bool now = g_camera_cmd_state == camera_cmd_state_next_now;
        if (may_start) {
            const u32* record = g_camera_cmd_ring.record[g_camera_cmd_ring.read];
            g_camera_cmd_ring.read = (g_camera_cmd_ring.read + 1) & ring_mask;
            const camera_command_fn fn = camera_command_lookup(record[1]);
            if (!fn) {   // checked when queued; the script's memory changed since
                wqTrace("camera: command word 0x%X names no command; skipped\n", record[1]);
                s0.command = camera_command_idle;
                // Takes the dropped record out of the busy count. The state stays unchanged, so
                // the next pass tries the record behind it.
                if (g_camera_busy > 0) --g_camera_busy;
                continue;
            }
            install(0, record, fn);
        }
        g_camera_cmd_state = camera_cmd_state_running;
        if (!now) return;
    }
}

// Starts a command on a slot other than 0 at once, past the ring and the busy count, replacing
// whatever that slot was running.
u32 camera_start_slot_command(u32 slot, const u32* record) {
    const camera_command_fn fn = record ? camera_command_lookup(record[1]) : nullptr;
    if (slot == 0 || slot >= camera_slot_count || !fn) {
        wqTrace("camera: slot %u cannot start command 0x%X\n", slot, record ? record[1] : 0u);
        return 0;
    }
    install(slot, record, fn);
    return 1;
}
