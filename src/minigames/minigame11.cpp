/*
 * Runs a card quiz on an n x n grid: each card hides one piece of a joined answer, cards flip open
 * and shut, and a player or the computer types the whole answer. The create step loads tables and
 * settings and hands the task to the countdown; the main step then advances the timers and a state
 * machine that sets up a question, waits, plays it, shows the answer, and repeats until one player
 * has a majority. All of it works on g_minigame11 and the shared g_quiz, which must be reset
 * before the first question. States from 6 on belong to the shared result pages.
 */
#include "minigame11.h"

#include <cmath>
#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "camera_slots.h"
#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "matrix_transforms.h"
#include "menu_panels.h"
#include "minigame1.h"
#include "minigame_hub.h"
#include "minigame_services.h"
#include "model_bank.h"
#include "model_channels.h"
#include "player_records.h"
#include "quiz_pictures.h"
#include "quiz_tables.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "render_states.h"
#include "sprites.h"
#include "stage_services.h"
#include "tally_screen.h"
#include "task_tree.h"
#include "text_font.h"
#include "typing_player.h"
#include "typing_records.h"
#include "user_data.h"
#include "word_source.h"
#include "wq_kernel.h"
#include "wq_math.h"

minigame11_state g_minigame11 = {};

namespace {

constexpr s32 menu_index = 5;
// Used twice: the create step loads these groups before play, and the result pages get the same
// list.
constexpr u32 picture_groups[] = { 472, 475, quiz_picture_group };
// Frames, first by grid side 1..4, then by level 0..3. Answer times are worked out at 60 frames a
// second, so side 3 at level 1 gives 3600 frames, one minute.
constexpr s32 time_limits[4][4] = {
    { 600, 300, 120, 60 }, { 1800, 1200, 600, 300 }, { 5400, 3600, 1800, 600 }, { 7200, 5400, 3600, 1800 },
};
constexpr minigame11_flip flip_params[4][4] = {
    { { 300, 60, 0, 300, 1 }, { 400, 45, 0, 240, 1 }, { 500, 30, 0, 120, 1 }, { 600, 15, 0, 60, 1 } },
    { { 200, 40, 2, 10, 4 }, { 300, 20, 2, 5, 4 }, { 400, 10, 2, 0, 4 }, { 500, 5, 2, 0, 4 } },
    { { 100, 60, 4, 120, 9 }, { 200, 45, 5, 90, 9 }, { 300, 30, 6, 60, 9 }, { 400, 15, 7, 30, 9 } },
    { { 80, 60, 2, 300, 16 }, { 120, 45, 3, 240, 16 }, { 160, 30, 4, 120, 16 }, { 200, 15, 5, 60, 16 } },
};
constexpr minigame11_com com_params[4][4] = {
    { { 4, 50, 10, 20 }, { 3, 40, 0, 15 }, { 2, 30, 0, 10 }, { 1, 20, 0, 5 } },
    { { 30, 60, 30, 20 }, { 20, 50, 20, 15 }, { 10, 40, 10, 10 }, { 5, 30, 5, 5 } },
    { { 200, 70, 30, 20 }, { 200, 60, 20, 15 }, { 100, 50, 10, 10 }, { 50, 40, 0, 5 } },
    { { 400, 80, 60, 20 }, { 400, 70, 50, 15 }, { 300, 60, 40, 10 }, { 200, 50, 30, 5 } },
};
constexpr u32 cue_question = 0x1330a9;
constexpr u32 cue_buzz = 0x630a9;
constexpr u32 pad_enter = 0x80008;
constexpr u32 anchor_centre = 0xA;
constexpr f32 table_left = 120.0f, table_top = 70.0f, table_size = 320.0f;
constexpr f32 glyph_depth = 80.0f;
constexpr char blank_mark[] = "\x81\x48";   // ？: a blank card

actor* as_actor(task_header* task) { return reinterpret_cast<actor*>(task); }
// Option bytes may hold values past the tables, so they go through here before they become an
// index.
s32 clamp_index(s32 v, s32 hi) { return v < 0 ? 0 : v > hi ? hi : v; }
s32 cards() { return g_minigame11.n * g_minigame11.n; }
// Only the first two bytes count, as the mark is one double-byte character.
bool blank(const minigame11_card& c) { return std::strncmp(c.text, blank_mark, 2) == 0; }

// Zeroing the timer is part of every change of state. The main step adds one before it runs the
// state, so a state first sees timer 1, not 0.
void set_state(actor* a, u32 state) {
    g_minigame11.state = state;
    a->timer = 0;
}

// Turns double-byte text into glyph models, two bytes a character, stopping at a zero in either
// half or when the list is full. Model ids come from a ring shared by the card texts, readings and
// joined answer, so once it wraps the oldest glyphs are overwritten; lists must not be kept beyond
// their question.
void make_glyphs(const char* text, u16* list, s32 style) {
    // The cleared tail is what ends the list for glyph_count, which stops at the first zero id.
    std::memset(list, 0, quiz_glyph_count * sizeof(u16));
    minigame11_state& g = g_minigame11;
    for (u32 i = 0; i < quiz_glyph_count && text[0] && text[1]; ++i, text += 2) {
        const s32 id = minigame11_ring_base + g.ring;
        text_make_char_model(text, id, style);
        list[i] = u16(id);
        g.ring = g.ring + 1 >= minigame11_ring_size ? 0 : g.ring + 1;
    }
}

void draw_glyph(u16 id, f32 sx, f32 sy, f32 scale) {
    // The push has to stay last in this chain: every earlier reason to return leaves the matrix
    // stack untouched, and only a successful push reaches the pop below.
    if (!id || g_focal_scale == 0 || !model_slot_loaded(id) || !matrix_push(nullptr)) return;
    matrix_identity();
    // Screen to view space at the glyph depth: y grows upwards there.
    matrix_translate((sx - 320.0f) * glyph_depth / g_focal_scale, (sy - 240.0f) * -glyph_depth / g_focal_scale, -glyph_depth);
    matrix_rotate_x(16384);
    matrix_scale(3.4667f * scale, 4.5333f * scale, 4.5333f * scale);
    render_override_depth_func(8);
    model_draw_alpha(id, 1.0f);
    render_override_depth_func(-1);
    matrix_pop(1);
}

u32 glyph_count(const u16* list) {
    u32 n = 0;
    while (n < quiz_glyph_count && list[n]) ++n;
    return n;
}

// Draws cards from their angle, where 0x10000 is a full turn: 0 is the back with the number,
// 0x8000 the face with the text. The place comes from the shuffled row and column but the number
// from the index, so the numbers tell the order of the pieces.
void draw_cards() {
    const minigame11_state& g = g_minigame11;
    const f32 cell = table_size / f32(g.n > 0 ? g.n : 1);
    for (s32 k = 0; k < cards(); ++k) {
        const minigame11_card& c = g.cards[k];
        const f32 cx = table_left + cell * (f32(c.column) + 0.5f), cy = table_top + cell * (f32(c.row) + 0.5f);
        // The cosine does two jobs: its sign chooses the side that shows, and its size narrows the
        // card as it turns.
        const f32 cosine = std::cos(f32(c.angle) * 3.14159265f / 32768.0f);
        f32 width = std::fabs(cosine);
        // Keeps an edge-on card about 2 pixels wide instead of letting it vanish at a cosine of 0.
        const f32 least = 2.0f / (cell - 8.0f);
        if (width < least) width = least;
        // Leaves 8 pixels between cards: with n = 4 a cell is 80, so a 64-pixel sprite is drawn at
        // 72 / 64 = 1.125.
        const f32 scale = (cell - 8.0f) / 64.0f;
        if (cosine < 0) {
            sprite_draw_alpha(quiz_picture_card_face, cx, cy, 39.99f, scale * width, scale, 1.0f, anchor_centre);
            if (blank(c)) continue;
            const u32 n = glyph_count(c.glyphs);
            const f32 step = 22.0f * scale * width;
            for (u32 i = 0; i < n; ++i) draw_glyph(c.glyphs[i], cx + step * (f32(i) - f32(n - 1) / 2.0f), cy - 8.0f * scale, scale * 0.8f * width);
            const u32 m = glyph_count(c.kana_glyphs);
            for (u32 i = 0; i < m; ++i)
                draw_glyph(c.kana_glyphs[i], cx + step * 0.85f * (f32(i) - f32(m - 1) / 2.0f), cy + 18.0f * scale, scale * 0.5f * width);
        } else {
            sprite_draw_alpha(quiz_picture_card_back, cx, cy, 39.99f, scale * width, scale, 1.0f, anchor_centre);
            const s32 number = c.index + 1;
            if (number > 9) {
                sprite_draw_alpha(quiz_picture_digit0 + u32(number / 10), cx - 8.0f * width, cy, 39.98f, width, 1.0f, 1.0f, anchor_centre);
                sprite_draw_alpha(quiz_picture_digit0 + u32(number % 10), cx + 8.0f * width, cy, 39.98f, width, 1.0f, 1.0f, anchor_centre);
            } else {
                sprite_draw_alpha(quiz_picture_digit0 + u32(number), cx, cy, 39.98f, width, 1.0f, 1.0f, anchor_centre);
            }
        }
    }
}

void draw_answer_box() {
    const minigame11_state& g = g_minigame11;
    const u32 n = glyph_count(g.answer_glyphs);
    // 26 pixels a character plus a 32-pixel margin: four characters give a box 136 wide and a row
    // that starts at x = 268.
    const f32 width = 26.0f * f32(n) + 32.0f;
    sprite_draw_alpha(quiz_picture_box, 320.0f, 211.2f, 1.2f, width / 64.0f, 50.0f / 64.0f, 0.9f, anchor_centre);
    const f32 x = (640.0f - 26.0f * f32(n)) / 2.0f;
    minigame1_draw_glyph_row(g.answer_glyphs, x, 199.2f, n);
}

quiz_hud_view hud_view() {
    const minigame11_state& g = g_minigame11;
    return { g.remaining, g.count, g_quiz.com.on, g.n <= 2 ? 4 : g.n == 3 ? 9 : 16, g.frame_counter, g.state == 3 };
}

void draw_play() {
    const quiz_hud_view v = hud_view();
    quiz_draw_hud(v);
    draw_cards();
    quiz_draw_answer_panels(v);
}

// Sets the unlock bit for a match against the computer at level 1 or higher with at least 5
// questions, won without a miss. It relies on q having been advanced past the last question: in a
// match of 5, both q and player 1's right answers must be 3.
void unlock_rule() {
    const minigame11_state& g = g_minigame11;
    if (minigame_option_byte(menu_index, 0) == 1 || g.level < 1 || g.count <= 4) return;
    if (g.q != (g.count + 1) / 2 || g_quiz.players[0].right_answers != u32(g.q)) return;
    u16 bits = 0;
    // Read, changed and written back through a copy, so the other bits survive and the byte buffer
    // needs no alignment.
    std::memcpy(&bits, g_user_data + user_data_minigame_unlock, sizeof bits);
    bits |= minigame11_unlock_bit;
    std::memcpy(g_user_data + user_data_minigame_unlock, &bits, sizeof bits);
}

// Clears what both players have typed along with its glyphs, so nothing from one question carries
// into the next.
void both_players(u32 state, u32 input) {
    for (u32 p = 0; p < 2; ++p) {
        g_quiz.players[p].state = state;
        kana_input_reset(&g_quiz.players[p].line);
        std::memset(g_quiz.players[p].glyphs, 0, sizeof g_quiz.players[p].glyphs);
        typing_player_set_enabled(p, input);
    }
}

// One frame of the match. Setting a state takes effect on the next frame, because t and the switch
// value were read before the change.
void main_states(actor* a) {
    minigame11_state& g = g_minigame11;
    const s32 t = a->timer;
    switch (g.state) {
    case 0:
        g_quiz.com.on = minigame_option_byte(menu_index, 0) == 1 ? 0 : 1;
        if (g_quiz.com.on) {
            if (g_players[1].task) player_set_state(10, 1, g_players[1].task);
            typing_player_init(1);
            g_opponent_ids[4] = 1;
        }
        // A length byte other than 5, 7 or 9 keeps the previous match's length; the very first
        // match falls back to 5.
        g.count = minigame1_question_count(minigame_option_byte(menu_index, 9), g.count ? g.count : 5);
        g_quiz.players[0].right_answers = g_quiz.players[1].right_answers = 0;
        for (auto& player : g.answer_ms)
            for (s32& ms : player) ms = -1;
        g.q = 0;
        set_state(a, 1);
        break;
    case 1:
        both_players(quiz_idle, 0);
        minigame11_question_setup();
        sound_play_cue(cue_question);
        set_state(a, 2);
        break;
    case 2:
        quiz_draw_hud(hud_view());
        minigame1_draw_question_count_of(g.count, g.q);
        // The first question waits 120 frames and later ones 90; typing is enabled only when the
        // wait ends.
        if (t >= (g.q == 0 ? 120 : 90)) {
            typing_player_set_enabled(0, 1);
            typing_player_set_enabled(1, 1);
            set_state(a, 3);
        }
        break;
    case 3: {
        // The computer looks at the cards before they move, so it judges the angles left by the
        // previous frame.
        if (g_quiz.com.on) minigame11_com_turn();
        draw_play();
        minigame11_cards_step(t, g.state);
        // Counted down before the answer is checked, so the current frame belongs to the answer
        // time, and a right answer on the last frame still counts.
        if (g.remaining > 0) --g.remaining;
        const u32 right = minigame_quiz_answer_step();
        if (right && g_quiz.answered_by >= 0 && g.q < s32(minigame11_questions_max))
            g.answer_ms[g_quiz.answered_by][g.q] = (g.time_limit - g.remaining) * 1000 / 60;
        // Both a right answer and a timeout open every card and stop the typing, so the answer is
        // shown either way.
        if (right || g.remaining < 1) {
            for (s32 k = 0; k < cards(); ++k) g.cards[k].turn_state = card_opening;
            typing_player_set_enabled(0, 0);
            typing_player_set_enabled(1, 0);
            set_state(a, 4);
        }
        break;
    }
    case 4:
        draw_play();
        minigame11_cards_step(t, g.state);
        if (t >= 121) draw_answer_box();
        if (t == 300)
            for (s32 k = 0; k < cards(); ++k) g.cards[k].turn_state = card_closing;
        // Enter is ignored for the first 149 frames, and the game goes on by itself at 900.
        // Leaving before the cards close at 300 does no harm, since the next set-up clears them.
        if ((t >= 150 && (g_pad_pressed & pad_enter)) || t >= 900) {
            ++g.q;
            both_players(quiz_idle, 0);
            // The match goes on while questions remain and neither side has a majority: 3 of 5, 4
            // of 7 or 5 of 9.
            if (g.q < g.count && g_quiz.players[0].right_answers < u32(g.count + 1) / 2 &&
                g_quiz.players[1].right_answers < u32(g.count + 1) / 2) {
                g_script_ptr += 4;   // the area's script steps over its halt for the next question
                set_state(a, 1);
            } else {
                set_state(a, 5);
            }
        }
        break;
    case 5:
        // Has to run here, while q and the right answers still describe the finished match.
        unlock_rule();
        // 6 is the first state of the result pages, so it must agree with first_state in
        // minigame11_result_step.
        set_state(a, 6);
        g_event_flags[minigame_flag_quit] = 1;
        minigame_round_end(a);
        a->task.update = minigame_runner_end_step;
        break;
    default: break;
    }
}

// m:ss.mmm of an answer time; a question not answered shows 0:00.000.
void draw_time(s32 ms, f32 x, f32 y, f32 alpha) {
    if (ms < 0) ms = 0;
    // 83456 ms splits into 1, 23 and 456. Minutes wrap at 10 because they get a single digit.
    const s32 minutes = (ms / 60000) % 10, seconds = (ms / 1000) % 60, millis = ms % 1000;
    sprite_draw_number(u32(minutes), 1, 16, quiz_picture_digit0, x, y, 15.2f, 1.0f, 1.0f, alpha, anchor_centre);
    sprite_draw_number(u32(seconds), 2, 16, quiz_picture_digit0, x + 24.0f, y, 15.2f, 1.0f, 1.0f, alpha, anchor_centre);
    sprite_draw_number(u32(millis), 3, 16, quiz_picture_digit0, x + 64.0f, y, 15.2f, 1.0f, 1.0f, alpha, anchor_centre);
}

} // namespace

s32 minigame11_time_limit(s32 n, s32 level) { return time_limits[clamp_index(n - 1, 3)][clamp_index(level, 3)]; }
const minigame11_flip& minigame11_flip_params(s32 n, s32 level) { return flip_params[clamp_index(n - 1, 3)][clamp_index(level, 3)]; }
const minigame11_com& minigame11_com_params(s32 n, s32 level) { return com_params[clamp_index(n - 1, 3)][clamp_index(level, 3)]; }

// Prepares one question: shuffles the card places, takes one answer's pieces from the table for
// this grid size, and joins them into the single accepted answer. Needs n, level and time_limit
// already set. Clearing the cards also returns their angles to 0.
void minigame11_question_setup() {
    minigame11_state& g = g_minigame11;
    const s32 nn = cards();
    g.remaining = g.time_limit;
    std::memset(g.cards, 0, sizeof g.cards);
    for (s32 k = 0; k < nn; ++k) {
        g.cards[k].index = k;
        g.cards[k].row = k / g.n;
        g.cards[k].column = k % g.n;
    }
    // Swaps the places of randomly chosen pairs, row and column together, so every grid place
    // keeps exactly one card. Drawing the same card twice changes nothing. The array itself stays
    // in index order, which the joining below depends on.
    for (s32 i = 0; i < nn; ++i) {
        minigame11_card& x = g.cards[word_random_index_a(0, nn)];
        minigame11_card& y = g.cards[word_random_index_a(0, nn)];
        const s32 row = x.row, column = x.column;
        x.row = y.row, x.column = y.column;
        y.row = row, y.column = column;
    }
    const u32 table = quiz_table_cards_1 + u32(g.n - 1);
    // The table holds answers as runs of nn words: 36 words on a 2 x 2 grid make 9 answers, and
    // answer 5 starts at word 20.
    const s32 answers = s32(quiz_table_count(table)) / nn;
    if (answers <= 0) wqTrace("mini game 11: no card answers of %d pieces in %s\n", nn, quiz_file_name);
    const s32 base = answers > 0 ? word_random_index_b(0, answers) * nn : 0;
    const u8 mode = g_typing_input_mode;
    for (s32 k = 0; k < nn; ++k) {
        minigame11_card& c = g.cards[k];
        typing_prompt_reset(&c.prompt);
        const word_entry* w = quiz_table_word(table, base + k);
        if (!w) {
            // A missing word becomes a blank card, which is drawn without text and left out of the
            // joined answer.
            std::memcpy(c.text, blank_mark, 2);
            continue;
        }
        std::strncpy(c.text, w->text, sizeof c.text - 1);
        std::memcpy(c.reading, w->reading, sizeof w->reading);
        typing_prompt_set_word(&c.prompt, c.text, c.reading);
        if (blank(c)) continue;
        make_glyphs(c.text, c.glyphs, 2);
        // The prompt's text is read in mode K to get the kana, and the player's own mode is put
        // back at once. Blank cards have left the loop by now, so none can skip the restore.
        typing_set_input_mode('K');
        make_glyphs(typing_prompt_text(&c.prompt), c.kana_glyphs, 1);
        typing_set_input_mode(char(mode));
    }
    // The joined answer: the pieces that are not blank, in card number order.
    std::memset(g.answer_text, 0, sizeof g.answer_text);
    std::memset(g.joined_reading, 0, sizeof g.joined_reading);
    u32 text_bytes = 0, units = 0;
    for (s32 k = 0; k < nn; ++k) {
        const minigame11_card& c = g.cards[k];
        if (blank(c)) continue;
        const u32 n = u32(strnlen(c.text, sizeof c.text));
        // A piece that does not fit is dropped whole, while the readings are cut at 63 units in
        // total.
        if (text_bytes + n <= 128) std::memcpy(g.answer_text + text_bytes, c.text, n), text_bytes += n;
        for (u32 i = 0; i < 32 && c.reading[i] && units < 63; ++i) g.joined_reading[units++] = c.reading[i];
    }
    typing_prompt_reset(&g.joined_prompt);
    typing_prompt_set_word(&g.joined_prompt, g.answer_text, g.joined_reading);
    typing_set_input_mode('K');
    std::memset(g_quiz.accepted[0], 0, quiz_accepted_size);
    // The answer is judged as the kana text of the joined reading, so mode K has to be active here
    // too. The cleared buffer and the size less one keep it terminated.
    std::strncpy(g_quiz.accepted[0], typing_prompt_text(&g.joined_prompt), quiz_accepted_size - 1);
    typing_set_input_mode(char(mode));
    g_quiz.accepted_count = 1;
    // One character more than there are cards: 5 on a 2 x 2 grid.
    g_quiz.length_limit = nn + 1;
    make_glyphs(g.answer_text, g.answer_glyphs, 2);
    // The computer's start at each question.
    g_quiz.com.key_timer = 0;
    g_quiz.com.typed = 0;
    g_quiz.com.wrong_left = 0;
    std::memset(g.seen, 0, sizeof g.seen);
    g.cursor = 0;
}

// Makes the order in which cards open in the next round. It starts in number order and swaps
// random neighbours, fewer as time runs out, so late rounds open the cards nearly in reading
// order.
void minigame11_rebuild_order() {
    minigame11_state& g = g_minigame11;
    const s32 nn = cards();
    for (s32 k = 0; k < nn; ++k) g.order[k] = k;
    // With a single card the modulo below would divide by zero, as would the scaling without a
    // time limit.
    if (nn < 2 || g.time_limit <= 0) return;
    const minigame11_flip& f = minigame11_flip_params(g.n, g.level);
    // Scaled by the time left and rounded to the nearest: 60 swaps with a third of the time left
    // become 20.
    const s32 swaps = s32(std::trunc(f64(f.swaps) * f64(g.remaining) / f64(g.time_limit) + 0.5));
    for (s32 i = 0; i < swaps; ++i) {
        const s32 k = wqRand(0, 32767) % (nn - 1);
        const s32 x = g.order[k];
        g.order[k] = g.order[k + 1];
        g.order[k + 1] = x;
    }
}

// Moves every card by one frame, then may start one more turning. The timer is that of the current
// state, and state 4 moves cards without starting new ones.
void minigame11_cards_step(s32 timer, u32 state) {
    minigame11_state& g = g_minigame11;
    const minigame11_flip& f = minigame11_flip_params(g.n, g.level);
    const s32 nn = cards();
    u32 open = 0;
    for (s32 k = 0; k < nn; ++k) {
        minigame11_card& c = g.cards[k];
        switch (c.turn_state) {
        case card_opening:
            // From 0 a card adds 0x800 a frame, reaches 0x7800 after 15 frames and snaps to 0x8000
            // on the 16th. The window is wider than one step, so it cannot be jumped over.
            c.angle = c.angle >= 0x7334 && c.angle <= 0x8CCC ? 0x8000 : u16(c.angle + 0x800);
            break;
        case card_closing:
            c.angle = c.angle > 0xCCC ? u16(c.angle + 0x800) : 0;   // the sum wraps to 0 past 0xFFFF
            break;
        case card_resting:
            if (c.timer > 0) --c.timer;
            break;
        case card_turning: {
            // The sum is kept in 32 bits so that passing 0x10000 can be seen. A card stops exactly
            // at each quarter turn: briefly edge-on, for f.pause frames at the face, and at 0 when
            // the turn is complete.
            const u32 from = c.angle, to = from + u32(10 * f.speed);
            if (from < 0x4000 && to >= 0x4000) c.angle = 0x4000, c.turn_state = card_pausing, c.timer = 1;
            else if (from < 0x8000 && to >= 0x8000) c.angle = 0x8000, c.turn_state = card_pausing, c.timer = f.pause;
            else if (from < 0xC000 && to >= 0xC000) c.angle = 0xC000, c.turn_state = card_pausing, c.timer = 1;
            else if (to >= 0x10000) c.angle = 0, c.turn_state = card_pausing, c.timer = 0;
            else c.angle = u16(to);
            break;
        }
        case card_pausing:
            if (c.timer > 0) {
                --c.timer;
            } else if (c.angle >= 0x4000 && c.angle <= 0xC000) {
                c.turn_state = card_turning;
            } else {
                c.turn_state = card_resting;
                c.timer = 0;
            }
            break;
        default: break;
        }
        // Pausing cards count as open too, so a face being shown takes up one of the places
        // allowed by open_limit.
        if (c.turn_state == card_turning || c.turn_state == card_pausing) ++open;
    }
    if (state == 4 || timer < 5) {
        g.cursor = 0;
        return;
    }
    // Tries to start a card only on every interval-th frame; the first test also keeps the modulo
    // from dividing by zero.
    if (f.interval <= 0 || timer % f.interval != 0) return;
    if (g.cursor >= nn) {
        // After the last card of a round, the next round waits until no card is turning or
        // pausing.
        if (open) return;
        if (++g.cursor <= nn) return;
        g.cursor = 0;
    }
    // A new order is made at the start of each round, so it uses the time left at that moment.
    if (g.cursor == 0) minigame11_rebuild_order();
    minigame11_card& next = g.cards[g.order[g.cursor]];
    // If the limit is reached or this card is still busy, the cursor stays and the same card is
    // tried again at the next interval.
    if (s32(open) < f.open_limit && next.turn_state == card_resting && next.timer == 0) {
        next.turn_state = card_turning;
        ++g.cursor;
    }
}

// Decides whether the computer buzzes in. It counts how long each card has been readable and
// buzzes once enough of them have been seen, then sets up its typing, perhaps with some wrong
// letters.
void minigame11_com_turn() {
    minigame11_state& g = g_minigame11;
    const minigame11_com& p = minigame11_com_params(g.n, g.level);
    const s32 nn = cards();
    for (s32 k = 0; k < nn; ++k)
        if (g.cards[k].angle >= 0x6000 && g.cards[k].angle <= 0xA000) ++g.seen[k];
    quiz_computer& com = g_quiz.com;
    com.key_interval = p.key_interval;
    // The timer starts at question set-up and so includes the opening wait: the first buzz comes
    // at the earliest 60 frames into play on question one, 90 on later ones.
    if (g_quiz.players[1].state != quiz_idle || com.key_timer < 180) return;
    s32 seen = 0;
    for (s32 k = 0; k < nn; ++k)
        if (g.seen[k] >= p.seen_frames) ++seen;
    // With 9 of 16 cards seen this is 56 percent. A card counts once it has been readable for
    // seen_frames frames in total, not necessarily in one go.
    if (nn <= 0 || seen * 100 / nn < p.seen_percent) return;
    sound_play_cue(cue_buzz);
    quiz_set_state(1, quiz_answering);
    kana_input_reset(&g_quiz.players[1].line);
    std::memset(g_quiz.players[1].glyphs, 0, sizeof g_quiz.players[1].glyphs);
    com.typed = 0;
    com.key_timer = 0;
    com.wrong_left = 0;
    com.answer = 0;
    com.prompt = g.joined_prompt;
    // The chance of mistakes falls as time passes: at half time with extra_wrong at 20 it is 25 +
    // 20 = 45 percent.
    const s32 chance = (g.time_limit > 0 ? g.remaining * 50 / g.time_limit : 0) + p.extra_wrong;
    if (wqRand(0, 32767) % 100 < chance) {
        // One card has no quarter of a grid: it plans a single wrong letter.
        const s32 quarter = nn / 4 > 0 ? nn / 4 : 1;
        // From 1 to a quarter of the card count, so 1..4 wrong letters on a 4 x 4 grid.
        com.wrong_left = u32(wqRand(0, 32767) % quarter + 1);
    }
}

// Fixes the view for the game. The main step calls it every frame too, so the camera stays put
// during play.
void minigame11_countdown_hook(actor*) {
    camera_slot& s = g_camera_slots[0];
    s.pose = { { 580.0f, -56.0f, -8882.0f }, { 6257, 32483, 0 } };
    s.look_at[0] = 579.0f, s.look_at[1] = -15.0f, s.look_at[2] = -8799.0f;
    camera_build_views();
}

void minigame11_create(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    minigame_runner_setup(a);
    for (u32 group : picture_groups) res_request_picture_group(group);
    res_wait_all();
    minigame11_state& g = g_minigame11;
    // The match length outlives the reset, since an unknown length byte later falls back on it.
    const s32 previous = g.count;
    g = minigame11_state{};
    g.count = previous;
    g_quiz = quiz_state{};
    g_quiz.glyph_base = minigame11_glyph_base;
    // 0 would mean player 1, so nobody has to be -1.
    g_quiz.answered_by = -1;
    // Option values 0..3 become grid sides 1..4. The limit and the key interval below are looked
    // up with n and level, so these two come first.
    g.n = clamp_index(minigame_option_byte(menu_index, 6), 3) + 1;
    g.level = clamp_index(minigame_option_byte(menu_index, 1), 3);
    g.time_limit = minigame11_time_limit(g.n, g.level);
    g_quiz.com.key_interval = minigame11_com_params(g.n, g.level).key_interval;
    quiz_tables_load();
    target_slot_remove(a);
    a->target_index = -1;
    a->focus_index = 255;
    a->timer = 0;
    task->update = minigame_runner_countdown_step;
}

// One frame of play. The counters advance before the states run, so each state sees the current
// frame already counted, and the cap stops the timer from growing without end.
void minigame11_main_step(task_header* task) {
    actor* a = as_actor(task);
    minigame11_state& g = g_minigame11;
    g_current_actor = a;
    minigame11_countdown_hook(a);
    if (a->timer < minigame_timer_cap) ++a->timer;
    ++g.frame_counter;
    for (quiz_player& p : g_quiz.players) ++p.lock_counter;
    ++g_quiz.com.key_timer;
    main_states(a);
}

namespace {

// Each question's answer time for both players.
void draw_result_times(actor*) {
    const minigame11_state& g = g_minigame11;
    // q was advanced after each played question, so it equals the number of rows; a match won
    // early leaves the unplayed ones out.
    for (s32 q = 0; q < g.q && q < s32(minigame11_questions_max); ++q) {
        draw_time(g.answer_ms[0][q], 120.0f, 230.0f + 24.0f * f32(q), g.result_fade);
        draw_time(g.answer_ms[1][q], 360.0f, 230.0f + 24.0f * f32(q), g.result_fade);
    }
}

void draw_result_winner(actor*, s32 timer) {
    const u32 r0 = g_quiz.players[0].right_answers, r1 = g_quiz.players[1].right_answers;
    quiz_draw_result_winner(r0 > r1 ? 0 : r1 > r0 ? 1 : 2, timer, g_minigame11.result_fade);
}

}  // namespace

// Passes this game's state and drawing functions to the shared result pages, which step the state
// on from 6. The table is static, so it is built once and not on each frame.
void minigame11_result_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    static const quiz_result_pages pages = {
        6, picture_groups, u32(sizeof picture_groups / sizeof picture_groups[0]), draw_result_times, draw_result_winner,
    };
    quiz_result_run(a, g_minigame11.state, g_minigame11.result_fade, g_minigame11.count, pages);
}
