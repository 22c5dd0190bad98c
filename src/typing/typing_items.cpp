// Items of game mode 1.
#include "typing_items.h"

#include <cmath>
#include <cstring>

#include "framework_services.h"
#include "hud_display.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "light_faders.h"
#include "player_records.h"
#include "stage_services.h"
#include "task_tree.h"
#include "typing_grade.h"
#include "typing_player.h"
#include "typing_services.h"
#include "word_target.h"

// Lets a player use the items held in their slots and shows the result on screen.
// item_player_update runs down the timed items, steps the automatic typing and then turns a key
// press into a call of item_use. That sets the flags and the timer, starts an effect task and
// empties the slot. The effect task reads the same flags and timer to tint the two scene lights
// and draw a turning model. One set of flags and one timer serve both players, so a second update
// call in the same frame would run a timed item down twice as fast.
u32 g_item_flags = 0;
s32 g_item_timer = 0;
s32 g_item_autotype = 0;
s32 g_item_effect_ticket = 0;
s32 g_item_effect_latest = 0;
u32 g_item_effect_stop = 0;

namespace {

constexpr u32 item_kind_count = item_kind_last - item_kind_first + 1;
// The item tables are indexed by kind minus item_kind_first, so kind 19 reads entry 2. Check a
// kind with in_table before using it as an index.
constexpr u32 item_cue_table[item_kind_count] = { 0x2F16A9, 0x5717A9, 0x2F16A9, 0x2F16A9, 0x5817A9 };
constexpr f32 item_colour_table[item_kind_count][3] = { { 0, 0, 1 }, { 1, 1, 0 }, { 1, 0, 0 }, { 1, 0, 1 }, { 0, 1, 0 } };
constexpr u8 key_code_f1 = 0x3A;
constexpr s32 level_drop = 6;
constexpr u32 level_waves = 2;
constexpr s32 fade_frames = 45;
constexpr s32 effect_frames = 61;
constexpr s32 shrink_frames = 15;
constexpr s32 warning_frames = 90;
// Written anew at each update while item 21 runs, so the player's timer stands at this value when
// the item ends.
constexpr u32 invulnerable_hold = 10;
constexpr f32 item_scale_table[item_kind_count] = { 0.675f, 0.75f, 0.525f, 0.825f, 0.9f };
constexpr u32 slot_frame_model = 7121;
constexpr u32 slot_empty_model = 7109;
constexpr u32 slot_empty_marks[item_slot_count] = { 7072, 7074, 7082, 7083 };
constexpr f32 player1_slot_shift = 436;   // player 1's slots stand this many pixels further right

// The task header must stay the first member, because the task pointer is cast straight to this
// type. The saved tints and the colour are filled in on frame 2 and mean nothing before that.
struct item_effect {
    task_header task;
    s32 frame;
    s32 kind;
    s32 ticket;
    f32 position[3];
    f32 saved[2][3];    // tint colours of scene lights 0 and 1
    f32 colour[3];
};

bool in_table(u32 kind) { return kind >= item_kind_first && kind <= item_kind_last; }

bool play_phase() { return g_stage_phase == 2; }

bool timed_item_runs() { return (g_item_flags & (item_flag_colour | item_flag_invulnerable)) != 0; }

u32 progress_flags() {
    u32 v = 0;
    std::memcpy(&v, g_user_data + user_data_progress_flags, sizeof v);
    return v;
}

void set_tints(const f32 a[3], const f32 b[3]) {
    g_light_state.tint_red = a[0];
    g_light_state.tint_green = a[1];
    g_light_state.tint_blue = a[2];
    g_light_state_b.tint_red = b[0];
    g_light_state_b.tint_green = b[1];
    g_light_state_b.tint_blue = b[2];
}

void put_back(const item_effect& e) { set_tints(e.saved[0], e.saved[1]); }

// A weight of 0 gives the item's full colour and 1 gives the saved tints. With a colour part of 1,
// a saved part of 0.4 and a weight of 0.25 the result is 0.75 + 0.1 = 0.85. Both lights move
// towards the same colour, but each returns to its own saved tint.
void blend_tints(const item_effect& e, f32 towards_saved) {
    f32 a[3], b[3];
    for (u32 i = 0; i < 3; ++i) {
        a[i] = e.colour[i] * (1 - towards_saved) + e.saved[0][i] * towards_saved;
        b[i] = e.colour[i] * (1 - towards_saved) + e.saved[1][i] * towards_saved;
    }
    set_tints(a, b);
}

// Position and size are both multiplied by 0.2, so the model stands at depth -6 instead of -30 and
// still covers the same part of a perspective view. The custom light is for this model only, hence
// the return to scene light 0 at the end.
void effect_draw(const item_effect& e, f32 size) {
    light_apply_custom(0.75f, 0, 0, 1.0f, 1.0f, 1.0f);
    light_set_ambient4(1.0f, 0.75f, 0.75f, 0.75f);
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(0.2f * e.position[0], 0.2f * e.position[1], 0.2f * e.position[2]);
    matrix_rotate_y(s32(g_frame_count * 1024u));
    matrix_scale(0.2f * size, 0.2f * size, 0.2f * size);
    if (e.kind == 18) render_set_tint(0.5f, 0.5f, 0.5f);
    model_draw(item_model_of_kind(u32(e.kind)));
    matrix_pop(1);
    light_apply_scene_light0();
}

} // namespace

void item_effect_run(task_header* task) {
    item_effect& e = *reinterpret_cast<item_effect*>(task);
    ++e.frame;
    if (g_item_effect_stop == 1) {
        task_end_current();
        return;
    }
    // A new effect announces its ticket one frame before it saves the lights. An older effect then
    // finds that it is no longer the latest, puts the tints back and ends. With tasks run in the
    // same order each frame, this happens before frame 2 of the new one, which would otherwise
    // save tinted lights as the normal ones.
    if (e.frame == 1) g_item_effect_latest = e.ticket;
    if (e.frame == 2) {
        // Only the newest effect lives.
        if (e.ticket != g_item_effect_latest) {
            task_end_current();
            return;
        }
        const light_params* lights[2] = { &g_light_state, &g_light_state_b };
        for (u32 l = 0; l < 2; ++l) {
            e.saved[l][0] = lights[l]->tint_red;
            e.saved[l][1] = lights[l]->tint_green;
            e.saved[l][2] = lights[l]->tint_blue;
        }
        std::memcpy(e.colour, item_colour_table[e.kind - s32(item_kind_first)], sizeof e.colour);
    }
    const bool timed = timed_item_runs();
    if (e.frame >= 2) {
        // Outside the play phase the scene gets its own tints back, but a timed effect lives on
        // and colours the lights again when play resumes.
        if (!play_phase()) {
            put_back(e);
        } else if (!timed) {
            // Without a timed item the colour starts nearly full and fades out: frame 9 gives a
            // weight of 0.2, and from frame 45 on the saved tints are back.
            const f32 t = e.frame >= fade_frames ? 1.0f : f32(e.frame) / fade_frames;
            blend_tints(e, t);
        } else {
            const u32 n = g_frame_count;
            // Thirty frames add 30 * 2184 + 16 = 65536, exactly one full turn, so the pulse does
            // not drift. The remainder by 32768 keeps the angle in the first half turn, where the
            // sine is not negative, which gives one pulse about every 15 frames.
            const s32 a = s32((2184u * n + 16u * (n / 30)) % 32768u);
            // The strength swings between 0.7 and 1 and shrinks with the time left: at a peak with
            // 450 of 900 frames left it is 0.5.
            const f32 f = (0.7f + 0.3f * f32(std::sin(f64(a) * 6.2831855 / 65536.0))) * f32(g_item_timer) / item_timed_frames;
            blend_tints(e, 1 - f);
        }
    }
    // A timed effect lasts until the timer runs out, any other for 60 frames of play. Either ends
    // early once a newer effect has announced itself.
    const bool stays = (!timed || g_item_timer > 0) && (timed || (e.frame < effect_frames && play_phase())) &&
                       e.ticket == g_item_effect_latest;
    if (!stays) {
        if (e.frame >= 2) put_back(e);
        task_end_current();
        return;
    }
    // The model shrinks from over ten times its size to normal by frame 15. In the last 90 frames
    // of a timed item it blinks, four frames shown and four hidden.
    f32 size = e.frame < shrink_frames ? 11.0f - 10.0f * f32(e.frame) / shrink_frames : 1.0f;
    if (timed && g_item_timer < warning_frames && (g_frame_count & 4)) size = 0;
    if (size > 0 && play_phase() && !(g_stage_flags & 0x18)) effect_draw(e, size);
}

void item_effect_start(u32 kind) {
    if (!in_table(kind)) return;
    task_header* task = task_create(item_effect_run, sizeof(item_effect));
    if (!task) return;
    item_effect& e = *reinterpret_cast<item_effect*>(task);
    task_clear_work(task);
    e.kind = s32(kind);
    e.ticket = g_item_effect_ticket++;
    // Turns a height in screen units into one at depth -30. With a focal scale of 600 the factor
    // is -0.05, so 200 units become -10. A focal scale of 0 gives height 0 instead of a division
    // by zero.
    const f32 k = g_focal_scale != 0 ? -30.0f / g_focal_scale : 0.0f;
    e.position[0] = 0;
    e.position[1] = (200.0f + f32(s8(g_user_data[11]))) * k;
    e.position[2] = -30.0f;
    sound_play_cue(item_cue_table[kind - item_kind_first]);
}

u32 target_first_active_word_length() {
    for (u32 e = 0; e < target_table_size; ++e) {
        const word_target* t = target_of_actor(g_target_table[e]);
        if (t && !(t->flags & target_flag_finished)) return t->prompt.text_length;
    }
    return 0;
}

// A refused item stays in its slot, since the slot is cleared only at the very end, through the
// reference taken here. While a blocking flag is set every item is refused, so the shared timer is
// never restarted by a second timed item.
void item_use(u32 player, u32 slot) {
    if (player > 1 || slot >= item_slot_count) return;
    u32& kind = g_players[player].item_slots[slot];
    if (!in_table(kind)) return;
    if (g_item_flags & item_flags_blocking) {
        sound_play_cue(item_refused_cue);
        return;
    }
    switch (kind) {
    case 17:
        // The level to come back to is the one before the first drop: a second drop while the
        // first still runs keeps it.
        if (g_level_override_count == 0) g_level_override_level = u32(g_typing_level < 0 ? 0 : g_typing_level);
        g_level_override_count += level_waves;
        // The level does not go below 0: level 10 becomes 4, level 5 becomes 0.
        g_typing_level = s16(g_typing_level > level_drop ? g_typing_level - level_drop : 0);
        break;
    case 18:
        g_item_flags |= item_flag_colour;
        g_item_timer = item_timed_frames;
        break;
    case 19:
        // Without an unfinished word there is nothing to type, so the item is refused before any
        // flag is set.
        if (target_first_active_word_length() == 0) {
            sound_play_cue(item_refused_cue);
            return;
        }
        g_item_flags |= item_flag_autotype;
        g_item_autotype = -1;
        typing_player_autoplay_step(player);
        break;
    case 20:
        if (target_first_active_word_length() == 0) {
            sound_play_cue(item_refused_cue);
            return;
        }
        g_item_flags |= item_flag_level_down;
        g_item_autotype = 1;
        typing_player_auto_shot(player);
        break;
    default:   // 21
        g_item_flags |= item_flag_invulnerable;
        g_item_timer = item_timed_frames;
        break;
    }
    item_effect_start(kind);
    kind = 0;
}

void item_player_update(u32 player) {
    if (player > 1) return;
    if (timed_item_runs()) {
        if (g_item_flags & item_flag_invulnerable) g_invulnerable_timer[player] = invulnerable_hold;
        // The hold above is written before the countdown, so the last frame of the item still gets
        // it.
        if (--g_item_timer <= 0) g_item_flags &= ~(item_flag_colour | item_flag_invulnerable);
    }
    if (g_item_flags & (item_flag_autotype | item_flag_autotype_end)) {
        bool end = false;
        if (g_item_flags & item_flag_autotype_end) {
            g_item_autotype = 0;
            end = true;
        } else if (!play_phase()) {
            typing_player_autoplay_stop(player);
            end = true;
        } else {
            end = typing_player_autoplay_step(player) != 0 || g_item_autotype == 0;
        }
        if (end) g_item_flags &= ~(item_flag_autotype | item_flag_autotype_end);
    }
    // While this bit is set, slot 0 is filled with item 18 at each call, whatever it held. This
    // comes before the key check, so the item can be used in the same call.
    if (progress_flags() & 0x10) g_players[player].item_slots[0] = 18;
    if (g_shot_allowed == 1) {
        const u8 key = key_get_pressed(player);
        if (key >= key_code_f1 && key < key_code_f1 + item_slot_count) item_use(player, key - key_code_f1);
    }
}

void hud_item_slots_draw(hud_placement* p, u32 player) {
    if (!p || player > 1) return;
    const f32 shift = player == 1 ? player1_slot_shift : 0.0f;
    for (u32 i = 0; i < item_slot_count; ++i) {
        // Neighbouring slots lie 40 units apart: 267, 227, 187 and 147 for player 0, and 436 less
        // for player 1, whose first slot is at -169.
        const f32 step = 40.0f * f32(i);
        hud_placement_at(p, 267 - step - shift, -175);
        hud_model_draw_turned(p, slot_frame_model, 32768, 0.0f, 1.0f);
        const u32 kind = g_players[player].item_slots[i];
        if (kind == 0) {
            hud_placement_at(p, 288 - step - shift, -184);
            hud_model_draw_turned(p, slot_empty_model, 0, 0.0f, 2.0f);
            hud_placement_at(p, 278 - step - shift, -184);
            hud_model_draw_turned(p, slot_empty_marks[i], 0, 0.0f, 2.0f);
        } else if (in_table(kind)) {
            hud_placement_at(p, 284 - step - shift, -182);
            hud_model_draw_turned(p, item_model_of_kind(kind), s32(256u * g_frame_count), 0.0f,
                                  item_scale_table[kind - item_kind_first]);
        }
    }
}
