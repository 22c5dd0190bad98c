// Item kinds: the two choosers, what each kind does, and handing one out to every player.
#include "items.h"

#include "actor_record.h"
#include "game_state.h"
#include "player_records.h"
#include "stage_services.h"
#include "typing_grade.h"
#include "typing_records.h"
#include "typing_score.h"
#include "wq_math.h"

// item_apply_effect ORs its bits in, so effects of different items add up; the two model bits are
// the exception, each clearing the other.
u32 g_stage_mode_flags = 0;

namespace {

constexpr u32 chooser_stage_count = 6;
constexpr u32 minigame_stage = 16;

// The kind rows of stages 0..5, three kinds each.
const s8 stage0_rows[][3] = { { 8, 5, 5 }, { 9, 8, 14 } };
// Weights belong to the position in the row, not to the kind, so a repeated kind adds up its
// shares: in { 8, 5, 5 } under weights 50, 30, 20, kinds 8 and 5 are equally likely.
const s8 stage1_rows[][3] = { { 3, 3, 4 }, { 8, 5, 5 }, { 1, 1, 3 }, { 8, 8, 10 }, { 3, 4, 3 }, { 3, 3, 4 },
                              { 8, 3, 3 }, { 6, 6, 10 }, { 1, 15, 15 }, { 3, 11, 11 } };
const s8 stage2_rows[][3] = { { 1, 4, 4 }, { 1, 8, 8 }, { 8, 8, 7 }, { 3, 10, 3 } };
const s8 stage3_rows[][3] = { { 8, 6, 11 }, { 15, 15, 14 } };
const s8 stage4_rows[][3] = { { 1, 6, 6 } };
const s8 stage5_rows[][3] = { { 9, 1, 1 } };
const s8 present_row[3] = { 1, 9, 4 };

struct kind_rows {
    const s8 (*rows)[3];
    u32 count;
};
template <u32 N> constexpr kind_rows rows_of(const s8 (&r)[N][3]) { return { r, N }; }
const kind_rows stage_kind_rows[chooser_stage_count] = {
    rows_of(stage0_rows), rows_of(stage1_rows), rows_of(stage2_rows),
    rows_of(stage3_rows), rows_of(stage4_rows), rows_of(stage5_rows),
};

// Percent weights of the row's three kinds by the lowest life count 0..5 among the players.
const u8 weights_by_lives[6][3] = {
    { 70, 20, 10 }, { 70, 20, 10 }, { 50, 30, 20 }, { 30, 40, 30 }, { 20, 30, 50 }, { 10, 20, 70 },
};

// Stage 16 hands out a life on every other call, which call at random within each pair.
u32 g_alternate_calls = 0;
s32 g_alternate_kind = 1;

constexpr s32 timed_waves = 2;
// Indexed by kind and read for kinds 7..10 alone; the kinds left out of the list are zero.
const s32 level_steps[item_kind_count] = { 0, 0, 0, 0, 0, 0, 0, -2, -4, -6, 2 };
const s32 kind_points[item_kind_count] = { 0, 0, 0, 50, 100 };

bool excluded_in_mode(s32 kind) { return kind == 5 || kind == 14 || kind == 15; }

// Starting from 5 makes larger life counts, or no playing player at all, read as 5, and negative
// counts read as 0. The result is therefore a valid row of weights_by_lives.
s32 lowest_playing_lives() {
    s32 lowest = 5;
    for (const player_record& r : g_players)
        if (r.state == player_state_playing && r.lives < lowest) lowest = r.lives;
    return lowest < 0 ? 0 : lowest;
}

// Puts the kind in the active player's first empty slot; zero marks an empty one, so a stocked
// kind must not be 0. With no slot free, slot 0 is lost, the rest move down one and the new kind
// goes last.
void stock(s32 kind) {
    u32* slots = g_players[g_active_player & 1].item_slots;
    for (u32 i = 0; i < item_slot_count; ++i)
        if (slots[i] == 0) {
            slots[i] = u32(kind);
            return;
        }
    for (u32 i = 0; i + 1 < item_slot_count; ++i) slots[i] = slots[i + 1];
    slots[item_slot_count - 1] = u32(kind);
}

} // namespace

// Adds up the weights until the sum passes r. At two lives the sums are 50, 80 and 100, so r = 49
// picks row[0], 50 picks row[1] and 80 picks row[2].
s32 item_kind_from_row(const s8 row[3]) {
    const u8* w = weights_by_lives[lowest_playing_lives()];
    const s32 r = wqRand(0, 32767) % 100;
    s32 kind = row[2];
    for (s32 i = 0, bound = 0; i < 3; ++i) {
        bound += w[i];
        if (bound > r) {
            kind = row[i];
            break;
        }
    }
    // An excluded pick becomes the row's first allowed kind, or 3 if it has none: 5 from { 8, 5, 5
    // } becomes 8, while { 15, 15, 14 } gives 3.
    if ((g_game_mode == 6 || g_game_mode == 7 || g_game_mode == 12) && excluded_in_mode(kind)) {
        kind = 3;
        for (s32 i = 0; i < 3; ++i)
            if (!excluded_in_mode(row[i])) {
                kind = row[i];
                break;
            }
    }
    return kind <= 0 || kind >= 21 ? 1 : kind;
}

s32 item_kind_choose(s32 row) {
    if (g_stage == minigame_stage) {
        // The first call of a pair draws and stores the opposite result for the second, so a pair
        // holds exactly one life: if the first returns 0, the next returns 1.
        if (g_alternate_calls++ % 2 == 0) {
            const bool life = wqRand(0, 32767) % 2 == 0;
            g_alternate_kind = life ? 0 : 1;
            return life ? 1 : 0;
        }
        return g_alternate_kind;
    }
    if (g_stage >= chooser_stage_count) return 1;
    const kind_rows& rows = stage_kind_rows[g_stage];
    if (row < 0 || u32(row) >= rows.count) return 1;
    return item_kind_from_row(rows.rows[row]);
}

s32 item_kind_choose_present() { return item_kind_from_row(present_row); }

// Also restores the parity, so the next stage 16 call begins a fresh pair instead of returning a
// kind left from an earlier one.
void item_kind_choose_reset() {
    g_alternate_calls = 0;
    g_alternate_kind = 1;
}

void item_apply_effect(s32 kind) {
    switch (kind) {
    case 5: g_stage_mode_flags |= item_flag_big_heads; break;
    case 6: g_stage_mode_flags |= item_flag_word_set_6; break;
    case 7:
    case 8:
    case 9:
    case 10:
        // May leave the level outside 0..15, as kind 9 takes level 3 to -3; item_level_clamp has
        // to follow, as it does in item_give_all.
        g_typing_level = s16(g_typing_level + level_steps[kind]);
        // Added, not set, so a timed item taken while another is running lengthens the count.
        g_level_override_count += timed_waves;
        break;
    case 11:
        g_stage_mode_flags |= item_flag_word_set_4;
        g_level_override_count += timed_waves;
        break;
    case 12:
        // Timed like 7..11: the wave count that clears bit 0x10 must be running, or the flag
        // would outlast the waves it is meant for until some other timed item expires.
        g_stage_mode_flags |= item_flag_0x10;
        g_level_override_count += timed_waves;
        break;
    case 13:
        g_stage_mode_flags |= item_flag_silent_shots;
        effect_spray_disable(1);
        break;
    case 14: g_stage_mode_flags = (g_stage_mode_flags | item_flag_models_a) & ~item_flag_models_b; break;
    case 15: g_stage_mode_flags = (g_stage_mode_flags | item_flag_models_b) & ~item_flag_models_a; break;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: stock(kind); break;
    default: break;
    }
}

void item_level_clamp() {
    if (g_typing_level < 0) g_typing_level = 0;
    if (g_typing_level > 15) g_typing_level = 15;
}

void item_give_all(const actor* object) {
    if (!object) return;
    const s32 kind = object->item_kind;
    // Must come before item_apply_effect, which may change the level, so that the saved value is
    // the one from before this item.
    g_level_override_level = u32(s32(g_typing_level));
    item_apply_effect(kind);
    // Kinds 1..4 are paid out here, and item_apply_effect ignores them, so no kind acts in both
    // places.
    for (u32 p = 0; p < 2; ++p) {
        if (g_players[p].state != player_state_playing) continue;
        if (kind == 1) player_extra_life(p);
        else if (kind >= 2 && kind <= 4) score_add(p, kind_points[kind], 0);
    }
    hud_banner_queue_high(object);
    item_level_clamp();
}
