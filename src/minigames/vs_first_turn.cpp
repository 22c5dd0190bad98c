// Who starts a versus mini game (games 9 and 13): the players (or one player and the computer)
// race for the life box; the side the box's variant names takes the first turn and gives up a
// life for it, and the game's script, waiting on the next word, goes on.
#include "vs_first_turn.h"

#include <cstring>

#include "actor_record.h"
#include "framework_services.h"
#include "matrix_transforms.h"
#include "minigame_services.h"
#include "model_bank.h"
#include "player_records.h"
#include "prop_record.h"
#include "stage_services.h"
#include "task_tree.h"
#include "text_font.h"
#include "typing_player.h"
#include "wq_kernel.h"
#include "wq_math.h"

vs_first_turn_state g_vs_first_turn = {};

namespace {

constexpr u32 glyph_model_first = 7913;
constexpr u32 text_bytes = vs_first_turn_text_size - 1;
constexpr u32 computer_wait = 120;
constexpr u32 announce_at = 60;
constexpr u32 autoplay_from = 15;
constexpr u32 hold_frames = 105;

constexpr const char* text_prompt =   // ライフを取った方が先攻です。
    "\x83\x89\x83\x43\x83\x74\x82\xf0\x8e\xe6\x82\xc1\x82\xbd\x95\xfb\x82\xaa\x90\xe6\x8d\x55\x82\xc5\x82\xb7\x81\x42";
constexpr const char* text_side1 = "\x82\x50\x82\x6f\x82\xaa\x90\xe6\x8d\x55\x82\xc5\x82\xb7\x81\x42";          // １Ｐが先攻です。
constexpr const char* text_computer = "\x82\x62\x82\x6e\x82\x6c\x82\xaa\x90\xe6\x8d\x55\x82\xc5\x82\xb7\x81\x42";   // ＣＯＭが先攻です。
constexpr const char* text_side2 = "\x82\x51\x82\x6f\x82\xaa\x90\xe6\x8d\x55\x82\xc5\x82\xb7\x81\x42";          // ２Ｐが先攻です。

// Puts a message of at most 64 bytes in the buffer and rebuilds its glyphs. Without a buffer it
// does nothing, so the steps and their counters run on with no message shown.
void set_text(vs_first_turn_state& s, const char* text) {
    if (!s.text) return;
    std::strncpy(s.text, text, text_bytes);
    s.text[text_bytes] = 0;
    vs_first_turn_make_glyphs(s.glyphs, s.text);
}

void both_players_enabled(u32 enabled, u32 versus_computer) {
    for (u32 p = 0; p < 2; ++p) typing_player_set_enabled_pair(p, enabled, versus_computer);
}

} // namespace

u32 vs_first_turn_begin() {
    vs_first_turn_state& s = g_vs_first_turn;
    vs_first_turn_end();
    s.glyphs = static_cast<s32*>(task_alloc(vs_first_turn_glyph_capacity * sizeof(s32)));
    s.text = static_cast<char*>(task_alloc(vs_first_turn_text_size));
    if (!s.glyphs || !s.text) {
        wqTrace("mini game: no task memory for the who-starts message; the sequence is skipped\n");
        vs_first_turn_end();
        return 0;
    }
    std::memset(s.glyphs, 0, vs_first_turn_glyph_capacity * sizeof(s32));
    std::memset(s.text, 0, vs_first_turn_text_size);
    s.state = 0;
    s.life_taken[0] = s.life_taken[1] = 0;
    return 1;
}

void vs_first_turn_end() {
    vs_first_turn_state& s = g_vs_first_turn;
    task_free_block(s.glyphs);
    task_free_block(s.text);
    // The pointers are cleared with the rest, so a second call does not free the same blocks
    // again.
    s = vs_first_turn_state{};
}

void vs_first_turn_forget_blocks() { g_vs_first_turn = vs_first_turn_state{}; }

void vs_first_turn_make_glyphs(s32* list, const char* text) {
    if (!list) return;
    std::memset(list, 0, vs_first_turn_glyph_capacity * sizeof(s32));
    if (!text) return;
    // Characters are two bytes each, and a zero in either byte ends the text, so the 28-byte
    // prompt uses list[0] to list[13] with ids 7913 to 7926. Each message reuses the same ids from
    // the first.
    for (u32 k = 0; k < vs_first_turn_glyph_capacity && text[2 * k] && text[2 * k + 1]; ++k) {
        const s32 id = s32(glyph_model_first + k);
        if (text_make_char_model(text + 2 * k, id, 1) == 0) list[k] = id;
    }
}

void vs_first_turn_draw() {
    const vs_first_turn_state& s = g_vs_first_turn;
    if (!s.glyphs || !s.text) return;
    const f32 k = g_focal_scale != 0.0f ? 10.0f / g_focal_scale : 1.0f;
    const f32 n = f32(strnlen(s.text, text_bytes));
    // Each two-byte character moves the start left by 16k while the step stays 0.5. With a focal
    // scale of 640, k is 1/64 and 16k is 0.25, half a step, so the middle of the row stays put
    // whatever its length.
    f32 x = (20.0f - 8.0f * n) * k;
    for (u32 i = 0; i < vs_first_turn_glyph_capacity && s.glyphs[i] > 0; ++i, x += 0.5f) {
        if (!matrix_push(nullptr)) return;
        matrix_identity();
        matrix_translate(x, -218.0f * k, -10.0f);
        matrix_scale(2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f);
        matrix_rotate_x(16384);
        model_draw_alpha(u32(s.glyphs[i]), 1.0f);
        matrix_pop(1);
    }
}

// Each call handles one state and then draws, except the call in state 4, which returns the side
// before drawing. State 5 then repeats, still drawing the message until vs_first_turn_end clears
// it.
u32 vs_first_turn_step(u32 versus_computer) {
    vs_first_turn_state& s = g_vs_first_turn;
    switch (s.state) {
    case 0:
        set_text(s, text_prompt);
        both_players_enabled(1, versus_computer);
        s.state = 1;
        s.counter = 1;
        break;
    // Remainders 986 to 1000 pass, 15 of 1001, or about one frame in 67. The draw stands behind
    // the counter test, so the shared generator is not advanced during the wait or in a game
    // between two players.
    case 1:
        // The computer reaches for the box at random, never in its first 120 frames.
        if (versus_computer && s.counter >= computer_wait && wqRand(0, 32767) % 1001 >= 986 &&
            target_get_player_lock(1) == -1) {
            typing_player_request_autolock(1);
            typing_player_request_autokey(1);
            // Starts the count again, so another reach waits as long as the first.
            s.counter = 1;
        } else {
            ++s.counter;
        }
        break;
    case 2:
        // The count starts at 0 when the box is taken, so this begins on the 16th step and repeats
        // each frame until that player takes a life too or the announcement is made.
        if (s.counter >= autoplay_from)
            for (u32 p = 0; p < 2; ++p)
                if (!s.life_taken[p]) {
                    typing_player_request_autolock(p);
                    typing_player_request_autokey(p);
                    typing_player_set_enabled_pair(p, 0, versus_computer);
                }
        if (s.counter == announce_at) {
            set_text(s, s.side == 1 ? text_side1 : s.side == 2 ? (versus_computer ? text_computer : text_side2) : s.text);
            s.state = 3;
            s.counter = 1;
        } else {
            ++s.counter;
        }
        break;
    case 3:
        if (s.counter == hold_frames) {
            s.state = 4;
            s.counter = 1;
        } else {
            ++s.counter;
        }
        break;
    case 4: {
        if (s.side == 1 || s.side == 2) --g_players[s.side - 1].lives;
        g_script_ptr += 4;   // the game's script waits on this word
        // Leaving state 4 in the same step keeps the life and the script word from being taken
        // twice.
        s.state = 5;
        return s.side;
    }
    default: ++s.counter; break;
    }
    vs_first_turn_draw();
    return 0;
}

u32 vs_first_turn_open() { return g_vs_first_turn.state != 3 && g_vs_first_turn.state != 4 ? 1 : 0; }

void vs_first_turn_take_life(actor* box) {
    vs_first_turn_state& s = g_vs_first_turn;
    if (!box || (s.state != 1 && s.state != 2)) return;
    const u32 taker = (box->flags & actor_hit_player0) ? 0 : 1;
    s.life_taken[taker] = 1;
    typing_player_flags_clear(taker);
    typing_player_set_enabled(taker, 0);
    // The box is a prop: its variant says whether the taker or the other side starts.
    const prop_record* p = reinterpret_cast<const prop_record*>(box);
    // Variant 1 lets the taker start, another variant the other side: taker 0 gives 1 or 2, taker
    // 1 gives 2 or 1. Two boxes of differing kinds, one taken by each player, therefore name the
    // same side.
    s.side = p->variant == 1 ? taker + 1 : 2 - taker;
    // A second box taken in state 2 sets the side again but leaves the count alone, so the
    // announcement is not put off.
    if (s.state == 1) {
        s.counter = 0;
        s.state = 2;
    }
}
