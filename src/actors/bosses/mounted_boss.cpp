// The mounted boss from its spawn to its end: the record and its rider, the drawing of both,
// the scripted appearance (variant 0), the scenery (variant 3), the two entrances with the
// giant's spawn, and the death with its camera.
#include "mounted_boss.h"

#include <cstring>
#include <initializer_list>

#include "actor_registry.h"
#include "actor_services.h"
#include "free_camera.h"
#include "actor_toolbox.h"
#include "angle_math.h"
#include "camera_paths.h"
#include "camera_slots.h"
#include "cutscene_controller.h"
#include "event_tables.h"
#include "framework_services.h"
#include "game_state.h"
#include "giant_partner.h"
#include "hit_effects.h"
#include "hud_captions.h"
#include "hud_picture_text.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "model_channels.h"
#include "motion_tracks.h"
#include "mounted_boss_pictures.h"
#include "resource_queue.h"
#include "scene_lights.h"
#include "skeletal_model.h"
#include "sound_cues.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "stage_banner.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "task_tree.h"
#include "word_source.h"
#include "wq_kernel.h"
#include "wq_math.h"
#include "zombie_bits.h"

// The three variants' state lists laid end to end: entries 0 to 1 belong to variant 0, 2 to 5 to
// variant 1, 6 to 9 to variant 2. An entry added or moved here needs the same change in the first
// and count tables of mounted_boss_table_entry.
const actor_state_fn mounted_boss_state_table[mounted_boss_state_count] = {
    mounted_boss_state_intro,        mounted_boss_state_intro_exit, mounted_boss_state_entrance_a,
    mounted_boss_state_fight,        mounted_boss_state_attack_runs, mounted_boss_state_death,
    mounted_boss_state_entrance_b,   mounted_boss_state_fight,      mounted_boss_state_attack_runs,
    mounted_boss_state_death,
};
const s16 mounted_boss_rider_motions[5] = { 18, 16, 1105, 19, 20 };   // mounted_boss_content.h
// Heights above the ground for death clocks 132 to 140, one entry per clock;
// mounted_boss_state_death subtracts 132 to index it.
const f32 mounted_boss_landing_heights[9] = { 4.55f, 4.0f, 3.1f, 2.8f, 2.4f, 1.8f, 1.1f, 1.1f, 1.1f };

namespace {

// Offsets from head_model_base, picked by the mouth count modulo the table's length. A mouth count
// zeroed beforehand is 1 at the first draw, so speech opens with entry 1: 732 + 5 = model 737.
constexpr s8 speaking[10] = { 4, 5, 6, 7, 6, 5, 4, 3, 2, 3 };
constexpr s8 shouting[6] = { 9, 10, 11, 12, 13, 14 };
constexpr u32 head_model_base = 732;
constexpr u32 cue_appear = 0x4317a9;
constexpr u32 cue_return = 0x4517a9;
constexpr u32 cue_dust = 0x2a16a9;
constexpr s32 death_motion = 1091;

// Variant 1's entrance introduction.
const cutscene_block entrance = {
    2, mounted_boss_caption_path, 300, 6386, 0.18f, -0.07f, -1.0f, 0.06f, 0.01f, -1.0f,
    { { mounted_boss_picture_card_name, 310.0f, 84.0f, 1.0f }, { mounted_boss_picture_card_title, 526.0f, 84.0f, 1.0f } },
};

// Dereferences without a check. run_state and the scenery update turn away an actor with no block
// before any state or drawing code gets here.
mounted_boss_block& block(actor* a) { return *mounted_boss_block_of(a); }

// True from the given frame onward, but only while the camera is still on that path.
bool path_at(s32 path, s32 frame) { return s32(g_camera_path_id) == path && g_camera_path_frame >= frame; }

void place(actor* a, f32 x, f32 y, f32 z) {
    a->pos[0] = x;
    a->pos[1] = y;
    a->pos[2] = z;
}

// Turns the boss towards the eye on the ground plane. The result is cut to 16 bits, where 65536
// units make a full turn.
void yaw_to_eye(actor* a) {
    s32 yaw = 0;
    math_yaw_between_points(a->pos[0], a->pos[2], g_view_pos[0], g_view_pos[2], &yaw);
    a->angle_y = u32(u16(u32(yaw)));
}

// Runs the state of the boss's view of the table; a state outside it ends the boss.
void run_state(task_header* task) {
    // The current actor has to be set before the state runs, because the part draw hook finds the
    // boss, and so its block, through it.
    actor* a = actor_of(task);
    g_current_actor = a;
    mounted_boss_block* b = mounted_boss_block_of(a);
    const s32 entry = b ? mounted_boss_table_entry(b->data.variant, a->state) : -1;
    if (entry < 0) {
        wqTrace("mounted boss: state %d of variant %d is outside the table; it is ended\n", s32(a->state),
                b ? s32(b->data.variant) : -1);
        mounted_boss_end(a);
        return;
    }
    // The spawn makes the giant with its constructor still to run, and the constructor sets up
    // the block that keeps the partner: the boss hands itself over again every frame, so the
    // giant has it from its first update on.
    if (actor* giant = mounted_boss_companion(a)) giant_partner_attach(giant, actor_ref_to(a));
    // The state may end the boss and free its block, so nothing here touches the actor afterwards.
    mounted_boss_state_table[entry](a);
}

// The giant from its spawn record: the record must resolve whole and be of the giant's type.
actor* spawn_companion(actor* a, mounted_boss_block& b) {
    const u32 words = u32(sizeof(spawn_record) / 4);
    const u32* w = event_words_at(b.data.companion, words);
    if (!w) {
        wqTrace("mounted boss: companion address %08x does not resolve; it fights alone\n", b.data.companion);
        return nullptr;
    }
    // The type is checked on a local copy, while the spawn gets the original address, since the
    // data that follows the record is handed on with it.
    spawn_record r;
    std::memcpy(&r, w, sizeof r);
    if (r.type != giant_object_type) {
        wqTrace("mounted boss: companion record of type %#x is not the giant; it fights alone\n", r.type);
        return nullptr;
    }
    const u32 available = event_words_available(b.data.companion) * 4;
    // The second argument is what remains after the record itself. The unsigned subtraction relies
    // on the whole record having resolved above.
    actor* giant = spawn_actor_from_record(reinterpret_cast<const spawn_record*>(w), available - u32(sizeof r));
    if (!giant) return nullptr;
    b.companion = actor_ref_to(giant);
    giant_partner_attach(giant, actor_ref_to(a));
    return giant;
}

// Called by both entrances once the boss is about to become fightable. It gives the boss its fight
// health and clears the anger, so the giant reads phase 0 at the start.
void fight_setup(actor* a, mounted_boss_block& b) {
    a->hp = b.data.fight_hp;
    a->hp_initial = b.data.fight_hp;
    b.angry = 0;
    hud_spawn_shared_gauge(320.0f, 35.0f);
    // The bit records that this boss was added to both enemy counts. It keeps a second call from
    // counting it twice, and mounted_boss_uncount takes nothing off without it.
    if (!(b.counted & mounted_boss_in_count)) {
        b.counted |= mounted_boss_in_count;
        ++g_enemy_count;
        ++g_enemy_count_b;
    }
    motion_play(a->model, 1097, 0, 3);
    g_boss_fight = 1;
}

// Changes the rider's motion only when the mood changes, so that a steady mood does not restart
// it. The clamp protects the table index, while the unclamped mood is what is remembered: a
// request of 7 plays entry 4 once and then compares equal.
void rider_mood_apply(mounted_boss_block& b) {
    if (b.rider_mood == b.rider_mood_in_force) return;
    const s32 mood = b.rider_mood < 0 ? 0 : (b.rider_mood > 4 ? 4 : b.rider_mood);
    motion_set(b.rider.model, mounted_boss_rider_motions[mood]);
    b.rider_mood_in_force = b.rider_mood;
}

// The death camera: round the boss from a point behind it, looking at it.
void death_camera(actor* a, mounted_boss_block& b) {
    ++b.frame_count;
    // The orbit turns 8 units per call, added to the boss's own heading. The s16 wraps the sum
    // into -32768..32767 before the change to radians: heading 0 at count 1024 gives 8192 units,
    // an eighth of a turn.
    const f32 r = f32(s16(u16(a->angle_y + u32(8 * b.frame_count)))) * (6.2831853f / 65536.0f);
    const f32 ox = 10.0f, oz = -20.0f;
    camera_eye eye{};
    // The offset (10, -20) is rotated about the boss, so the horizontal distance stays at about
    // 22.4 while the angle moves. The eye's height is fixed per variant and does not follow the
    // fall.
    eye.eye[0] = a->pos[0] + ox * wqCos(r) + oz * wqSin(r);
    eye.eye[1] = b.data.variant == 1 ? 30.0f : -32.6f;
    eye.eye[2] = a->pos[2] - ox * wqSin(r) + oz * wqCos(r);
    camera_look_at(&eye, a->pos, 0);
    g_camera_slots[0].pose = eye;
}

} // namespace

mounted_boss_block* mounted_boss_block_of(const actor* a) {
    return a ? static_cast<mounted_boss_block*>(a->class_block) : nullptr;
}

// Turns a variant and its own state number into a table index, or -1 when either is out of range.
// Variant 2 in state 1 gives 6 + 1 = 7, the fight; variant 0 in state 2 gives -1, since it has two
// states. Variant 3 is refused too, as the scenery does not run from the table.
s32 mounted_boss_table_entry(s32 variant, s32 state) {
    static const s32 first[3] = { 0, 2, 6 };
    static const s32 count[3] = { 2, 4, 4 };
    if (variant < 0 || variant > 2 || state < 0 || state >= count[variant]) return -1;
    return first[variant] + state;
}

actor* mounted_boss_companion(const actor* a) {
    const mounted_boss_block* b = mounted_boss_block_of(a);
    return b ? actor_ref_get(b->companion) : nullptr;
}

void mounted_boss_partner_distance(actor_ref boss, f32 distance) {
    if (mounted_boss_block* b = mounted_boss_block_of(actor_ref_get(boss))) b->companion_distance = distance;
}

void mounted_boss_partner_report(actor_ref boss) {
    // A count, not a flag, so two attacks reported before it is next looked at both remain.
    if (mounted_boss_block* b = mounted_boss_block_of(actor_ref_get(boss))) ++b->companion_reports;
}

s32 mounted_boss_partner_phase(actor_ref boss) {
    const mounted_boss_block* b = mounted_boss_block_of(actor_ref_get(boss));
    return b && b->angry ? 1 : 0;
}

// Checks the type data, builds the block with the boss's and the rider's models, then installs the
// update for the variant and runs it once. The failing checks come before the block is attached,
// so those exits have only the actor to kill.
void mounted_boss_init(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    a->target_index = -1;
    a->focus_index = 255;
    if (!a->spawn_data || a->spawn_data_size < mounted_boss_type_data) {
        wqTrace("mounted boss: its %u bytes of type data do not lie in the event data; nothing made\n",
                unsigned(mounted_boss_type_data));
        actor_kill(a);
        return;
    }
    mounted_boss_type_record data;
    std::memcpy(&data, a->spawn_data, sizeof data);
    if (data.variant < 0 || data.variant > 3) {
        wqTrace("mounted boss: variant %d is outside 0..3; nothing made\n", s32(data.variant));
        actor_kill(a);
        return;
    }
    mounted_boss_block* b = static_cast<mounted_boss_block*>(task_alloc_block(sizeof(mounted_boss_block)));
    if (!b) {
        actor_kill(a);
        return;
    }
    // The zeroes are starting values the rest depends on: not yet counted, camera not held, face
    // mode 0, and a rider that does not animate until the intro says so.
    std::memset(b, 0, sizeof *b);
    b->data = data;
    a->class_block = b;
    a->state = a->step = 0;
    a->variant = data.variant;
    a->model.model_type = mounted_boss_body_type;
    a->model.motion_id = data.first_motion;
    model_init(a->model, a->pos, a->parts);
    a->model.model_flags |= 0x4;
    a->model.draw_bone = mounted_boss_part_draw_hook;
    a->model.frame_counter = data.first_clock;
    a->radius = 20.0f;
    // The head's resting model. The draw hook uses it for part 2 whenever the face mode is neither
    // speaking nor shouting.
    a->parts[2].part_model = 736;

    // The rider: a record in the block, set up with no current actor so that the model set-up
    // gives it no word-target entry (it is never typed at, and never ends as a task).
    actor& r = b->rider;
    r.target_index = -1;
    r.focus_index = 255;
    r.model.model_type = mounted_boss_rider_type;
    r.model.motion_id = 16;
    g_current_actor = nullptr;
    model_init(r.model, r.pos, r.parts);
    g_current_actor = a;
    r.flags |= actor_no_collision | actor_no_shadow;
    // Mood 1 is motion 16 in the rider table, the motion set just above, so the two moods start
    // equal and the first draw does not restart it.
    b->rider_mood = b->rider_mood_in_force = 1;

    g_stage_mode_flags &= ~0x104u;
    // Variant 3 keeps this one. The range check above leaves no other variant for the default
    // case.
    task_update_fn update = mounted_boss_update_scenery;
    switch (data.variant) {
    case 0:
        a->word_class |= word_class_word_off;
        update = mounted_boss_update_intro;
        break;
    case 1:
        hud_cutscene_start(&entrance);
        update = mounted_boss_update_a;
        break;
    case 2: update = mounted_boss_update_b; break;
    default: break;
    }
    a->task.update = update;
    // Runs in the spawning call itself, so the first state begins without a frame's delay. It may
    // also end the boss, which is why it comes last.
    update(task);
}

// All three share run_state, which picks the states from the variant in the block and not from
// which of these was installed.
void mounted_boss_update_intro(task_header* task) { run_state(task); }
void mounted_boss_update_a(task_header* task) { run_state(task); }
void mounted_boss_update_b(task_header* task) { run_state(task); }

// The scenery has no states: it draws its first motion from the given clock until the camera
// reaches the end point in its type data.
void mounted_boss_update_scenery(task_header* task) {
    actor* a = actor_of(task);
    g_current_actor = a;
    if (mounted_boss_end_reached(a)) {
        mounted_boss_end(a);
        return;
    }
    mounted_boss_draw(a);
    ++a->model.frame_counter;
}

// A missing block counts as the end, so callers that test this first can use the block afterwards.
u32 mounted_boss_end_reached(const actor* a) {
    const mounted_boss_block* b = mounted_boss_block_of(a);
    return !b || path_at(b->data.end_path, b->data.end_frame) ? 1 : 0;
}

// Takes the boss off both enemy counts, once. Each count has its own bit, so the call from the
// death's first step and the later one from mounted_boss_end lower it a single time. A count
// already at zero is left there.
void mounted_boss_uncount(actor* a) {
    mounted_boss_block* b = mounted_boss_block_of(a);
    if (!b || !(b->counted & mounted_boss_in_count)) return;
    if (!(b->counted & mounted_boss_left_count)) {
        b->counted |= mounted_boss_left_count;
        if (g_enemy_count > 0) --g_enemy_count;
    }
    if (!(b->counted & mounted_boss_left_count_b)) {
        b->counted |= mounted_boss_left_count_b;
        if (g_enemy_count_b > 0) --g_enemy_count_b;
    }
}

// Drops the camera override only if this boss took it, so an end outside the death leaves someone
// else's override alone.
void mounted_boss_release_camera(actor* a) {
    mounted_boss_block* b = mounted_boss_block_of(a);
    if (!b || !b->camera_held) return;
    b->camera_held = 0;
    g_camera_override = 0;
}

// The order matters: the uncounting and the camera release read the block, and the rider's
// channels belong to a record inside it, so all three come before it is freed. The actor's pointer
// is cleared first, after which the partner calls find no block and take nothing.
void mounted_boss_end(actor* a) {
    mounted_boss_uncount(a);
    // Ending in the middle of the death must not leave the camera held by nobody.
    mounted_boss_release_camera(a);
    if (mounted_boss_block* b = mounted_boss_block_of(a)) {
        model_free_channels(b->rider);
        a->class_block = nullptr;
        task_free_block(b);
    }
    target_slot_remove(a);
    actor_focus_slot_release(a);
    actor_kill(a);
}

// Draws the body first, then seats the rider from the matrix of the body's part 1, so the rider
// follows the pose just drawn. Both are drawn under light 1, and light 0 is put back at the end.
void mounted_boss_draw(actor* a) {
    mounted_boss_block& b = block(a);
    light_apply_scene_light1();
    model_update_draw(a->model, a->pos, a->parts);
    actor& r = b.rider;
    zombie_view_to_world(&a->parts[1].bone_matrix[12], r.pos);
    // Reads the rider's turn off the same bone matrix. If the push fails, the rider keeps the
    // angles of the previous draw.
    if (matrix_push(a->parts[1].bone_matrix)) {
        s32 x = 0, y = 0, z = 0;
        math_matrix_to_angles_zyx(&x, &y, &z);
        r.angle_x = u32(x);
        r.angle_y = u32(y);
        r.angle_z = u32(z);
        matrix_pop(1);
    }
    // Whether the rider's clock moves. Variant 0 waits for the intro to start it, variants 1 and 2
    // stop it once the boss has no health left, and variant 3 lets it run.
    bool advance = true;
    if (b.data.variant == 0) {
        rider_mood_apply(b);
        advance = b.rider_animates != 0;
    } else if (b.data.variant == 1 || b.data.variant == 2) {
        if (a->hp > 0) {
            const f32 v = mounted_boss_fight_speed[b.angry ? 1 : 0][mounted_boss_level_now()];
            // The faster the boss flies at this level and anger, the higher the mood. The limits
            // are strict: a speed of 2.0 is not above 2.0 but is above 1.5, so it gives mood 2,
            // motion 1105.
            b.rider_mood = v > 2.5f ? 4 : v > 2.0f ? 3 : v > 1.5f ? 2 : v > 1.0f ? 1 : 0;
            rider_mood_apply(b);
        } else {
            advance = false;
        }
    }
    // The rider is the drawn model's owner (its place and turn); its model set-up gave it no
    // word-target entry, and drawing takes none.
    g_current_actor = &r;
    model_update_draw(r.model, r.pos, r.parts);
    if (advance) ++r.model.frame_counter;
    light_apply_scene_light0();
    g_current_actor = a;
}

// Draws one bone's part, swapping in a mouth shape for the head and hanging two wings on the part
// whose model is 754. Without a block, or with a bone number outside the parts, the default
// drawing takes over.
void mounted_boss_part_draw_hook(const bone_tree_node* node) {
    actor* a = g_current_actor;
    mounted_boss_block* b = mounted_boss_block_of(a);
    if (!node || !b || !g_model_bones || node->bone_id < 0 || u32(node->bone_id) >= actor_bone_count) {
        model_draw_bone_default(node);
        return;
    }
    const s32 part = node->bone_id;
    u32 m = g_model_bones[part].part_model;
    if (part == 2) {
        ++b->mouth_count;
        // Unsigned, so the remainder is a valid index even if the count has wrapped below zero.
        const u32 k = u32(b->mouth_count);
        if (b->face_mode == 1) m = head_model_base + u32(speaking[k % 10]);
        else if (b->face_mode == 2) m = head_model_base + u32(shouting[k % 6]);
    }
    if (m != 0 && m <= model_id_last) model_draw(m);
    if (m != 754) return;
    struct wing {
        u32 model;
        f32 x;
        s32 part;
    };
    // Each wing is placed relative to the part just drawn, mirrored in x, and takes its swing from
    // a bone of its own, 3 or 6.
    for (const wing w : { wing{ 748, -0.7782f, 3 }, wing{ 747, 0.7782f, 6 } }) {
        if (!matrix_push(nullptr)) return;
        matrix_translate(w.x, 1.4896f, 0.0f);
        // The wing gets about a third of the bone's z angle: 26396 becomes 9102. The product is
        // made in 64 bits because an angle above 235935 would overflow 32.
        matrix_rotate_z(s32(s64(g_model_bones[w.part].angles[2]) * 9102 / 26396));
        matrix_rotate_x(g_model_bones[w.part].angles[0] * 2 / 3);
        model_draw(w.model);
        matrix_pop(1);
    }
}

// Sets the position and all three angles from the path, so a caller that wants another heading has
// to write it after this call, as entrance A does.
void mounted_boss_follow_path(actor* a, u32 path, f32 time) {
    path_sample s{};
    path_eval(path, time, &s);
    place(a, s.x, s.y, s.z);
    a->angle_x = u32(s.angle_x);
    a->angle_y = u32(s.angle_y);
    a->angle_z = u32(s.angle_z);
}

namespace {

struct dust_task {
    // Must stay the first member: dust_update casts the header's address back to the whole record.
    task_header task;
    f32 pos[3];
    s32 frame;
};

void dust_update(task_header* t) {
    dust_task* d = reinterpret_cast<dust_task*>(t);
    // Frames 0 to 14 draw models 154 to 168, and the sixteenth call ends the task.
    if (d->frame >= 15) {
        task_end_current();
        return;
    }
    if (matrix_push(nullptr)) {
        matrix_translate(d->pos[0], d->pos[1], d->pos[2]);
        model_draw(154 + u32(d->frame));
        matrix_pop(1);
    }
    ++d->frame;
}

} // namespace

void mounted_boss_dust_spawn(actor* a) {
    task_header* t = task_create(dust_update, sizeof(dust_task));
    if (!t) return;
    // The frame number is not set here and relies on this clearing. The position is copied in
    // afterwards, so the dust stays where the boss landed.
    task_clear_work(t);
    std::memcpy(reinterpret_cast<dust_task*>(t)->pos, a->pos, sizeof a->pos);
}

// The scripted appearance, cued by the camera path: wait, play the appearance, stay hidden, then
// fly path 290 with the camera's frame as its time until event flag 0xf8 hands over to the exit
// state.
void mounted_boss_state_intro(actor* a) {
    mounted_boss_block& b = block(a);
    switch (a->step) {
    case 0:
        place(a, -406.0f, 152.5f, 142.4f);
        a->angle_x = a->angle_z = 0;
        a->angle_y = 0x717f;
        b.rider_animates = 0;
        b.rider_mood = 2;
        a->step = 1;
        [[fallthrough]];
    case 1:
        if (g_camera_path_frame == 70) {
            motion_play(a->model, 1096, 0, 5);
            a->model.frame_counter = 0;
            sound_play_cue(cue_appear);
            b.rider_animates = 1;
            a->step = 2;
        }
        break;
    case 2:
        a->pos[0] = -406.0f;
        a->pos[2] = 142.4f;
        // One before the count, so the last frame of the motion is where it changes.
        if (a->model.frame_counter >= motion_frame_count(a->model.motion_id) - 1) {
            motion_set(a->model, 1092);
            a->step = 3;
        }
        break;
    case 3:
        if (g_camera_path_frame != 170) return;   // neither drawn nor advanced
        sound_play_cue(cue_return);
        a->step = 4;
        break;
    default:
        mounted_boss_follow_path(a, 290, f32(g_camera_path_frame));
        if (g_event_flags[0xf8] == 1) {
            b.rider_mood = 1;
            actor_set_state(a, 1);
        }
        break;
    }
    // The stage flag hides the boss without stopping its clock, so the motion is further on when
    // it shows again.
    if (!(g_stage_flags & 0x20)) mounted_boss_draw(a);
    ++a->model.frame_counter;
}

// Flies path 292 under camera path 49 and path 291 under camera path 50. On any other camera path
// the boss is neither drawn nor advanced, but the end test above still runs.
void mounted_boss_state_intro_exit(actor* a) {
    mounted_boss_block& b = block(a);
    if (mounted_boss_end_reached(a)) {
        mounted_boss_end(a);
        return;
    }
    const s32 f = g_camera_path_frame;
    if (g_camera_path_id == 49) {
        mounted_boss_follow_path(a, 292, f32(f));
        if (f == 250) motion_play(a->model, 1098, 0, 8), a->model.frame_counter = 0;
        if (f == 280) {
            b.face_mode = 1;
            b.mouth_count = 0;
            motion_play(a->model, 1103, 0, 3);
            a->model.frame_counter = 0;
        }
    } else if (g_camera_path_id == 50) {
        mounted_boss_follow_path(a, 291, f32(f));
        if (f == 180) b.face_mode = 0, sound_play_cue(cue_appear);
        if (f == 240) motion_play(a->model, 1099, 0, 3), a->model.frame_counter = 0;
    } else {
        return;
    }
    // Both motions give way to 1098 at a fixed clock. 1103 starts at clock 0 and the clock moves
    // once per call, so it is replaced on the ninety-ninth call after its start.
    if ((a->model.motion_id == 1103 && a->model.frame_counter == 99) ||
        (a->model.motion_id == 1099 && a->model.frame_counter == 117)) {
        motion_play(a->model, 1098, 0, 3);
        a->model.frame_counter = 0;
    }
    mounted_boss_draw(a);
    ++a->model.frame_counter;
}

// Spawns the giant, flies in with the camera, waits, sets up the fight and shows the stage banner
// before the fighting state.
void mounted_boss_state_entrance_a(actor* a) {
    mounted_boss_block& b = block(a);
    switch (a->step) {
    case 0:
        spawn_companion(a, b);
        // Game mode 4 skips the flight: it sets the same flag and place that the flight reaches at
        // camera frame 830, then joins the common wait at step 2.
        if (g_game_mode == 4) {
            motion_set(a->model, 1098);
            g_event_flags[2] = 1;
            place(a, -1054.0f, 30.0f, -479.1f);
            a->angle_y = 0xc6dd;
            a->step = 2;
            a->timer = 0;
            break;
        }
        a->step = 1;
        [[fallthrough]];
    case 1: {
        const s32 f = g_camera_path_frame;
        mounted_boss_follow_path(a, 293, f32(f));
        // Overrides the path's heading, so the boss faces one way for the whole flight.
        a->angle_y = 0xc6dd;
        if (f == 310) motion_play(a->model, 1098, 0, 8);
        if (f == 410) b.face_mode = 1, b.mouth_count = 0;
        if (f == 591) b.face_mode = 0;
        if (f == 830) {
            g_event_flags[2] = 1;
            place(a, -1054.0f, 30.0f, -479.1f);
            a->step = 2;
            a->timer = 0;
        }
        break;
    }
    case 2:
        if (++a->timer < 300) break;
        fight_setup(a, b);
        hud_stage_fade_prepare();
        a->timer = 0;
        a->step = 3;
        break;
    default:
        // The banner runs for timers 0 to 179 with the word off, and queued resources are waited
        // for on its first frame. Game mode 4 goes straight to the fight. The word-off bit must be
        // cleared on the way out, or the fight would start with it set.
        if (g_game_mode != 4 && a->timer < 180) {
            a->word_class |= word_class_word_off;
            if (a->timer == 0) res_wait_all();
            hud_stage_banner_frame(a->timer, 3348, nullptr);
            ++a->timer;
            break;
        }
        a->word_class &= ~word_class_word_off;
        actor_set_state(a, mounted_boss_fight);
        break;
    }
    mounted_boss_draw(a);
    ++a->model.frame_counter;
}

// Flies in with the camera, speaks on a frame count, glides to its place by the giant, then waits
// for the fight.
void mounted_boss_state_entrance_b(actor* a) {
    mounted_boss_block& b = block(a);
    switch (a->step) {
    case 0:
        spawn_companion(a, b);
        b.frame_count = 0;
        a->step = 1;
        [[fallthrough]];
    case 1:
        mounted_boss_follow_path(a, 417, f32(g_camera_path_frame));
        a->angle_y = u32(u16(a->angle_y + 0x8000));
        if (g_camera_path_frame == 445) a->step = 2;
        break;
    case 2: {
        // Counts from 0 when the camera cue is reached. Motion 1099 starts at 600 and reaches
        // clock 117 at count 717, which begins the glide.
        const s32 n = ++b.frame_count;
        if (n == 120 || n == 400) b.face_mode = 1, b.mouth_count = 0;
        if (n == 380 || n == 560) b.face_mode = 0;
        if (n == 600) {
            b.face_mode = 1;
            motion_play(a->model, 1099, 0, 3);
            a->model.frame_counter = 0;
        }
        if (a->model.motion_id == 1099 && a->model.frame_counter == 117) {
            motion_play(a->model, 1098, 0, 8);
            b.segment = 0;
            b.path_time = 0.0f;
            mounted_boss_segment_point(a, mounted_boss_first_segment_path, 0.0f);
            a->timer = 0;
            a->step = 3;
        }
        break;
    }
    case 3: {
        // The glide works on the placed point: the segment's first point seen from the giant.
        f32 target[3];
        // Saved first, because the placing call overwrites the position with the goal.
        const f32 keep[3] = { a->pos[0], a->pos[1], a->pos[2] };
        mounted_boss_place_from_companion(a);
        std::memcpy(target, a->pos, sizeof target);
        const s32 n = a->timer++;
        // Covers one part in 60 - n of the remaining way: a sixtieth at first, the whole rest on
        // the last call, n = 59. The goal is worked out anew each time, so the boss still arrives
        // if the giant moves.
        for (u32 k = 0; k < 3; ++k) a->pos[k] = math_lerp_steps(keep[k], target[k], 1, 60 - n);
        if (a->timer >= 60) a->step = 4;
        break;
    }
    default:
        // The count stood still at 717 during the glide, so this wait takes 123 more calls to
        // reach 840.
        ++b.frame_count;
        if (b.frame_count >= 840) {
            fight_setup(a, b);
            actor_set_state(a, mounted_boss_fight);
        }
        break;
    }
    // Until the glide the boss faces the eye, whatever heading the path gave it.
    if (a->step < 3) yaw_to_eye(a);
    mounted_boss_draw(a);
    ++a->model.frame_counter;
}

// The death: leave the counts and targets, wait for the focus to clear, take the camera, fall,
// land, hold, and give the camera back. Drawing comes before the steps, so a pose or place set
// below shows on the next call.
void mounted_boss_state_death(actor* a) {
    mounted_boss_block& b = block(a);
    if (mounted_boss_end_reached(a)) {
        mounted_boss_end(a);
        return;
    }
    mounted_boss_draw(a);
    switch (a->step) {
    case 0:
        g_boss_gauge = 0.0f;
        effect_spawn_bone_spray_repeat(a, 2);
        effect_spawn_bone_splash(a, 2);
        mounted_boss_uncount(a);
        actor_focus_slot_release(a);
        target_slot_remove(a);
        a->step = 1;
        break;
    case 1:
        ++a->model.frame_counter;
        if (g_focus_clear != 1) break;
        g_stage_phase = 5;
        motion_set(a->model, death_motion);
        a->model.frame_counter = 0;
        if (b.data.variant == 1) {
            place(a, -1066.2f, 40.0f, -490.2f);
        } else {
            a->pos[1] = 40.0f;
            // Keeps the fall inside a strip in z and leaves x alone: -1300 becomes -1238, and
            // -1200 stays.
            a->pos[2] = a->pos[2] < -1238.0f ? -1238.0f : (a->pos[2] > -1180.0f ? -1180.0f : a->pos[2]);
        }
        a->step = 2;
        break;
    case 2:
        g_camera_override = 1;
        b.camera_held = 1;
        // The camera's eye and look-at point are saved before death_camera first writes slot 0,
        // which happens at the end of this same call.
        std::memcpy(b.dest, g_camera_slots[0].pose.eye, sizeof b.dest);
        std::memcpy(b.saved_target, g_camera_slots[0].look_at, sizeof b.saved_target);
        b.frame_count = 0;
        a->step = 3;
        break;
    case 3:
        if (a->model.frame_counter < 28) {
            ++a->model.frame_counter;
            break;
        }
        if (b.data.variant == 1) hud_caption_show(29);
        b.face_mode = 2;
        a->vel[1] = a->accel[1] = 0.0f;
        a->step = 4;
        break;
    case 4: {
        // In the air the clock stops at 132, so the landing part of the motion waits for the boss
        // to come down.
        if (a->model.frame_counter < 132) ++a->model.frame_counter;
        const f32 floor = g_ground_height + 7.4f;
        if (a->pos[1] > floor) {
            // The acceleration itself grows with each call, so the fall starts gently. After 60
            // calls it is about -0.0082, the speed about -0.25 and the drop about 5.1.
            a->accel[1] -= 0.0001361111f;
            a->vel[1] += a->accel[1];
            a->pos[1] += a->vel[1];
        } else {
            const s32 c = a->model.frame_counter;
            // While the clock runs from 132 to 140 the table sets the height: clock 134 puts the
            // boss 3.1 above the ground.
            if (c >= 132 && c <= 140) a->pos[1] = g_ground_height + mounted_boss_landing_heights[c - 132];
            ++a->model.frame_counter;
            // An exact test is enough, because past 132 the clock moves by one per call.
            if (a->model.frame_counter == 146) {
                mounted_boss_dust_spawn(a);
                sound_play_cue(cue_dust);
            }
            // The wait for the motion's end is >=: a clock that passed the count while it was
            // still falling stops the shouting all the same.
            if (a->model.frame_counter >= motion_frame_count(death_motion)) {
                b.face_mode = 0;
                a->timer = 0;
                a->step = 5;
            }
        }
        if (a->pos[1] < g_ground_height + 1.1f) a->pos[1] = g_ground_height + 1.1f;
        break;
    }
    case 5:
        // Holds for 300 calls, then lets go of the camera. The saved view is put back only in game
        // mode 0. Step 6 does nothing but draw until the end point is reached.
        if (++a->timer < 300) break;
        mounted_boss_release_camera(a);
        if (g_game_mode == 0) {
            std::memcpy(g_camera_slots[0].pose.eye, b.dest, sizeof b.dest);
            std::memcpy(g_camera_slots[0].look_at, b.saved_target, sizeof b.saved_target);
        }
        g_event_flags[b.data.variant == 1 ? 3 : 0] = 1;
        a->step = 6;
        break;
    default: break;
    }
    // The camera_held test and the step range keep the orbit from overwriting the view that step 5
    // has just restored.
    if (a->step >= 3 && a->step <= 5 && b.camera_held) death_camera(a, b);
}
