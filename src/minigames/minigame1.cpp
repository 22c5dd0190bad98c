/*
 * Runs a picture quiz between two players, the second of which may be the computer, while zombies
 * carrying words stand in front of the picture. Creation loads the pictures and tables, draws the
 * questions and prepares the first, then passes the task to a short wait and the countdown. During
 * play the main step updates the clocks and the zombie count, then runs one state machine that
 * takes each question from its announcement through answering and the reveal to the next question
 * or the end. The match lives in g_minigame1 and g_quiz, and the actor's timer measures the time
 * within a state.
 */
#include "minigame1.h"

#include <cstring>

#include "actor_record.h"
#include "actor_registry.h"
#include "actor_screen.h"
#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "menu_panels.h"
#include "minigame_hub.h"
#include "minigame_services.h"
#include "model_channels.h"
#include "panel_frame.h"
#include "panel_layout.h"
#include "player_records.h"
#include "quiz_tables.h"
#include "resource_queue.h"
#include "save_data.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "tally_screen.h"
#include "task_tree.h"
#include "text_font.h"
#include "typing_player.h"
#include "typing_records.h"
#include "user_data.h"
#include "word_source.h"
#include "word_target.h"
#include "wq_kernel.h"
#include "wq_math.h"

// Outlives a match: minigame1_create reads the former question count from it before clearing the
// rest.
minigame1_state g_minigame1 = {};

namespace {

constexpr s32 menu_index = 0;
constexpr u32 picture_groups[] = { 430, 472, 475, 476 };
// The columns of these tables are levels 0 to 3. At level 2 a question lasts 3600 frames and the
// computer leaves 5 frames between its keys.
constexpr s32 time_limits[4] = { 6000, 4800, 3600, 1800 };
constexpr s32 key_intervals[4] = { 30, 10, 5, 2 };
constexpr s32 hunting_seconds[4] = { 10, 5, 3, 0 };
// The chance in percent that the computer plans no wrong letters, by word-carrying zombies
// (rows 0..13, more count as 13) and level.
constexpr u8 clean_chances[14][4] = {
    { 70, 80, 90, 0 }, { 50, 60, 70, 0 }, { 50, 60, 70, 0 }, { 30, 40, 50, 0 }, { 30, 40, 50, 0 },
    { 30, 40, 50, 0 }, { 10, 20, 30, 0 }, { 10, 20, 30, 0 }, { 10, 20, 30, 0 }, { 5, 5, 10, 0 },
    { 5, 5, 10, 0 },   { 0, 5, 5, 0 },    { 0, 5, 5, 0 },    { 0, 0, 0, 0 },
};
constexpr u32 cue_question = 0x1330a9;
constexpr u32 cue_release = 0x3e16a9;
constexpr u32 cue_buzz = 0x630a9;
constexpr u32 flag_send = 0xF3;     // the area's script may send the question's zombies
constexpr u32 flag_sent = 0xF2;     // it has sent them
constexpr u32 pad_enter = 0x80008;
constexpr s32 reveal_end = 900;
constexpr u32 state_leaving = 0x80000000u;

actor* as_actor(task_header* task) { return reinterpret_cast<actor*>(task); }

// Restarts the timer as well, because the waits in main_states count from the start of a state.
void set_state(actor* a, u32 state) {
    g_minigame1.state = state;
    a->timer = 0;
}

// Clamps the option value, which comes from stored data, before it indexes the four-column tables.
s32 level_column() {
    const s32 level = g_minigame1.level;
    return level < 0 ? 0 : level > 3 ? 3 : level;
}

// Accepts null, so loops over the target table can pass its empty slots straight in.
bool carries_word(actor* t) { return t && target_is_word_actor(&t->task); }

// Switches the words of all word carriers on or off. The word held until now is released in both
// directions, after the flag has changed.
void words_enable(u32 on) {
    for (actor* t : g_target_table) {
        if (!carries_word(t)) continue;
        if (on) t->word_class &= ~u32(word_class_word_off);
        else t->word_class |= word_class_word_off;
        target_release_word(t);
    }
}

// The lock and the player's typing flags go together; clearing only one would leave typing state
// for a target that is no longer held.
void release_lock(u32 p) {
    target_set_player_lock(-1, p);
    typing_player_flags_clear(p);
}

// The zombies' count, and those that stand still or wait walk up.
void count_zombies() {
    s32 n = 0;
    for (actor* t : g_target_table) {
        if (!carries_word(t)) continue;
        ++n;
        // Runs every frame from the main step, so a zombie that falls back to state 1 or 3 is soon
        // set walking again, from step 0.
        if (t->state == 1 || t->state == 3) t->state = 2, t->step = 0;
    }
    g_minigame1.zombies = n;
}

void com_question_setup() {
    quiz_computer& com = g_quiz.com;
    com.typed = 0;
    com.wrong_left = 0;
    // The computer acts only from 60 on, so starting at -180 gives the human player 240 frames
    // before its first move.
    com.key_timer = -180;
    // A random share of the level's hunting seconds, in frames: at level 0 a draw of 50 gives 50 *
    // 10 * 60 / 100 = 300. Level 3 has none.
    g_minigame1.hunting = (wqRand(0, 32767) % 100) * hunting_seconds[level_column()] * 60 / 100;
    g_minigame1.clear_counter = 0;
}

// The picture's centre on the screen at its current zoom, where it is drawn.
void picture_centre(f32* x, f32* y) {
    const minigame1_zoom z = minigame1_picture_zoom();
    *x = z.x, *y = z.y;
}

// Counts the frames in which no zombie stands over the picture; from 30 on each such frame takes
// a frame from the hunting time.
void com_hunt_clock() {
    minigame1_state& g = g_minigame1;
    if (g.hunting <= 0) return;
    // While the picture is drawn small it does not count as visible, and the run of clear frames
    // starts over.
    if (minigame1_picture_scale() < 0.35f) {
        g.clear_counter = 0;
        return;
    }
    f32 px = 0, py = 0;
    picture_centre(&px, &py);
    bool covered = false;
    for (actor* t : g_target_table) {
        // Zombies in state 10, which main_states uses to send them off, no longer count as
        // covering the picture.
        if (!carries_word(t) || (t->flags & 0x4000000u) || t->state == 10) continue;
        // Actor screen positions are measured from the middle of the screen, so they are moved to
        // its corner origin before the comparison with the picture.
        const f32 bx = 320.0f + f32(actor_screen_x(*t)), by = 240.0f + 24.0f + f32(actor_screen_y(*t));
        if (minigame1_boxes_overlap(bx, by, 24.0f, 96.0f, px, py, 8.0f, 8.0f)) covered = true;
    }
    if (covered) {
        g.clear_counter = 0;
    } else if (++g.clear_counter >= 30) {
        // The thirtieth clear frame in a row is the first to shorten the hunt; one covered frame
        // sets the run back to zero.
        --g.hunting;
    }
}

// Lets the computer, player 1, take the answer. Its target is released first, its input line is
// emptied, and one of the first eight answers is chosen together with a number of planned
// mistakes.
void com_buzz_in() {
    quiz_computer& com = g_quiz.com;
    if (target_get_player_lock(1) != -1) {
        sound_play_cue(cue_release);
        release_lock(1);
    }
    sound_play_cue(cue_buzz);
    quiz_set_state(1, quiz_answering);
    kana_input_reset(&g_quiz.players[1].line);
    std::memset(g_quiz.players[1].glyphs, 0, sizeof g_quiz.players[1].glyphs);
    com.typed = 0;
    com.key_timer = 0;
    com.wrong_left = 0;
    com.answer = u32(wqRand(0, 32767)) & 7;
    com.prompt = g_minigame1.prompts[com.answer];
    const s32 z = g_minigame1.zombies > 13 ? 13 : g_minigame1.zombies;
    const s32 clean = clean_chances[z][level_column()];
    // A clean chance of 70 leaves 30 draws in 100 that plan mistakes. A chance of 0 plans them
    // every time.
    if (wqRand(0, 32767) % 100 < 100 - clean) {
        // The text has two bytes to a character, so half its length is the number of characters.
        const s32 n = s32(strnlen(g_minigame1.answer_text[com.answer], minigame1_text_size) / 2);
        // At least one mistake, and up to about half the characters: for 6 characters a draw of 49
        // gives 294 / 100 + 1 = 3.
        com.wrong_left = u32((wqRand(0, 32767) % 50) * n / 100 + 1);
    }
}

// The computer's choice for one frame. The hunt clock runs first, even while it is answering; then
// it types at a locked zombie, locks a new one, or buzzes in.
void com_turn(actor* a) {
    quiz_computer& com = g_quiz.com;
    com_hunt_clock();
    if (g_quiz.players[1].state != quiz_idle) return;
    if (target_get_player_lock(1) != -1) {
        // With a target held, it sends one key per interval and considers nothing else until the
        // lock is gone.
        if (com.key_timer >= com.key_interval) {
            typing_player_request_autokey(1);
            com.key_timer = 0;
        }
        return;
    }
    if (com.key_timer < 60) return;
    const s32 z = g_minigame1.zombies;
    // Zombies come first while hunting time is left. After that the chance grows with their
    // number: 4 of them give 25 in 100.
    if (z > 0 && (g_minigame1.hunting > 0 || wqRand(0, 32767) % 100 < z * 100 / 16)) {
        const u32 start = u32(wqRand(0, 32767)) & 15;
        // Searches the whole table once from a random slot, wrapping round, so the low slots are
        // not always chosen first.
        for (u32 k = 0; k < target_table_size; ++k) {
            actor* t = g_target_table[(start + k) % target_table_size];
            if (!carries_word(t)) continue;
            typing_player_request_lock_index(1, t->target_index);
            break;
        }
        com.key_timer = 0;
        return;
    }
    // With hunting time left this is reached only when no zombie stands. Then it buzzes early only
    // with the picture large enough, on a timer multiple of 60, and in 5 draws of 100.
    if (g_minigame1.hunting > 0 &&
        !(minigame1_picture_scale() >= 0.35f && a->timer % 60 == 0 && wqRand(0, 32767) % 100 < 5))
        return;
    com_buzz_in();
}

void unlock_rule() {
    const minigame1_state& g = g_minigame1;
    if (minigame_option_byte(menu_index, 0) == 1 || g.level < 1 || g.count < 5) return;
    // Needs a win without a lost question: in a match of 7, player 0 must have 4 right after
    // exactly 4 questions. q was already raised for the question just played.
    if (g.q != (g.count + 1) / 2 || g_quiz.players[0].right_answers != u32(g.q)) return;
    u16 bits = 0;
    // Copied out and back as bytes, so the other unlock bits are kept and the user data needs no
    // alignment.
    std::memcpy(&bits, g_user_data + user_data_minigame_unlock, sizeof bits);
    bits |= minigame1_unlock_bit;
    std::memcpy(g_user_data + user_data_minigame_unlock, &bits, sizeof bits);
}

void both_players_idle() {
    for (u32 p = 0; p < 2; ++p) {
        kana_input_reset(&g_quiz.players[p].line);
        std::memset(g_quiz.players[p].glyphs, 0, sizeof g_quiz.players[p].glyphs);
        g_quiz.players[p].state = quiz_idle;
    }
}

void start_wait(task_header* task) {
    actor* a = as_actor(task);
    // The first nine calls only count. The tenth hands the task to the countdown with the timer
    // back at zero.
    if (++a->timer < 10) return;
    a->timer = 0;
    task->update = minigame_runner_countdown_step;
}

void draw_play(actor* a, bool box, bool panels) {
    minigame1_countdown_hook(a);
    quiz_hud_view v{ g_minigame1.remaining, g_minigame1.count, g_quiz.com.on, g_quiz.length_limit,
                     g_minigame1.frame_counter, g_minigame1.state == 5 };
    quiz_draw_hud(v);
    if (box) minigame1_draw_question_box(a);
    if (panels) quiz_draw_answer_panels(v);
}

void main_states(actor* a) {
    minigame1_state& g = g_minigame1;
    // The timer as it was on entry. set_state does not change this copy, so code that runs after a
    // state change in the same call must read a->timer.
    const s32 t = a->timer;
    switch (g.state) {
    case 0:
        minigame1_countdown_hook(a);
        g.frame_counter = 0;
        // Option value 1 means no computer opponent; any other value turns it on as player 1.
        g_quiz.com.on = minigame_option_byte(menu_index, 0) == 1 ? 0 : 1;
        if (g_quiz.com.on) {
            if (g_players[1].task) player_set_state(10, 1, g_players[1].task);
            typing_player_init(1);
            g_opponent_ids[4] = 1;
        }
        set_state(a, 1);
        break;
    case 1:
        for (u32 p = 0; p < 2; ++p) quiz_set_state(p, quiz_idle), typing_player_set_enabled(p, 0);
        both_players_idle();
        // The first question was prepared by minigame1_create, so only later ones are set up here.
        if (g.q > 0) minigame1_question_setup();
        sound_play_cue(cue_question);
        set_state(a, 2);
        [[fallthrough]];
    case 2:
        minigame1_countdown_hook(a);
        minigame1_draw_question_count();
        draw_play(a, false, false);
        // Reads the live timer because state 1 falls through with t out of date. The first
        // question is announced for 120 frames, later ones for 90.
        if (a->timer >= 90 && (g.q > 0 || a->timer >= 120)) {
            g_event_flags[flag_send] = 1;
            set_state(a, 3);
        }
        break;
    case 3:
        draw_play(a, false, false);
        // Repeated every frame, so zombies that arrive during this state also have their words
        // off.
        words_enable(0);
        // Holds the timer at zero until the script reports the zombies sent, so the 30 frames
        // count from then.
        if (!g_event_flags[flag_sent]) a->timer = 0;
        else if (t >= 30) {
            g_event_flags[flag_sent] = 0;
            g_event_flags[flag_send] = 0;
            set_state(a, 4);
        }
        break;
    case 4:
        draw_play(a, true, false);
        if (t >= 15) {
            words_enable(1);
            typing_player_set_enabled(0, 1);
            typing_player_set_enabled(1, 1);
            com_question_setup();
            set_state(a, 5);
        }
        break;
    case 5: {
        if (g_quiz.com.on) com_turn(a);
        draw_play(a, true, true);
        // Time is taken off before the answers are checked, but a right answer on the last frame
        // still counts as right.
        if (g.remaining > 0) g.remaining -= g.elapsed;
        const u32 right = minigame_quiz_answer_step();
        if (right || g.remaining < 1) {
            for (u32 p = 0; p < 2; ++p) release_lock(p), typing_player_set_enabled(p, 0);
            words_enable(0);
            // With no right answer, the first accepted one is shown in the reveal.
            if (!right) g_quiz.matched_index = 0;
            set_state(a, 6);
        }
        break;
    }
    case 6: {
        draw_play(a, true, true);
        actor* left = nullptr;
        // The first word carrier still in the table is enough: the answer is not revealed until
        // none is left.
        for (actor* x : g_target_table)
            if (carries_word(x)) {
                left = x;
                break;
            }
        if (!left) {
            const s32 m = g_quiz.matched_index >= 0 && g_quiz.matched_index < s32(quiz_answer_max) ? g_quiz.matched_index : 0;
            minigame1_make_text_glyphs(g.answer_text[m], g.answer_glyphs, 2);
            set_state(a, 7);
        } else if (t >= 65) {
            if (left->state != 6) {
                left->behaviour_flags |= state_leaving;
                left->state = 10;
                left->step = 0;
            }
            // Set back to 60 rather than 0, so the table is acted on again after about 5 frames. A
            // zombie already in state 6 is left alone.
            a->timer = 60;
        }
        break;
    }
    case 7:
        draw_play(a, true, true);
        if (t >= 97) minigame1_draw_answer();
        // The player can skip from frame 132, well after the answer appears at 97; otherwise the
        // state ends by itself at 900.
        if ((t >= 132 && (g_pad_pressed & pad_enter)) || t >= reveal_end) {
            both_players_idle();
            set_state(a, 8);
        }
        break;
    case 8:
        // Raised first, so q is the number of questions played when the match and the unlock are
        // judged.
        ++g.q;
        if (!minigame1_match_over(g.q, g.count, g_quiz.players[0].right_answers, g_quiz.players[1].right_answers)) {
            g_script_ptr += 4;   // the area's script goes on with the next question's zombies
            set_state(a, 1);
            break;
        }
        unlock_rule();
        if (a->target_index >= 0) {
            a->word_class |= word_class_word_off;
            target_release_word(a);
            target_slot_remove(a);
            a->target_index = -1;
            a->focus_index = 255;
        }
        g_quiz.com.key_timer = 0;
        set_state(a, 9);
        g_event_flags[flag_sent] = 1;
        minigame_round_end(a);
        a->task.update = minigame_runner_end_step;
        break;
    default: break;
    }
}

} // namespace

s32 minigame1_question_count(u8 length_byte, s32 previous) {
    switch (length_byte) {
    case 0: return 5;
    case 1: return 7;
    case 2: return 9;
    // An unknown option keeps the count of the previous match, or 5 when there was none.
    default: return previous;
    }
}

u32 minigame1_match_over(s32 q, s32 count, u32 right0, u32 right1) {
    // The majority of the questions: 3 of 5. The match stops as soon as either player has it, or
    // when the questions run out.
    const u32 half = u32(count + 1) / 2;
    return q >= count || right0 >= half || right1 >= half ? 1 : 0;
}

// Takes centres and half sizes, and needs an overlap on both axes.
u32 minigame1_boxes_overlap(f32 x1, f32 y1, f32 w1, f32 h1, f32 x2, f32 y2, f32 w2, f32 h2) {
    // The narrower box's edges are tested against the wider one's range, on each axis.
    auto axis = [](f32 c1, f32 e1, f32 c2, f32 e2) {
        // Without the swap, a wide box that encloses a narrow one would have both edges outside it
        // and count as apart. Centres 0 and 30 with half widths 24 and 8 overlap, as the edge at
        // 22 lies within -24 to 24.
        if (e2 < e1) {
            const f32 c = c1, e = e1;
            c1 = c2, e1 = e2, c2 = c, e2 = e;
        }
        const f32 lo = c2 - e2, hi = c2 + e2;
        const f32 left = c1 - e1, right = c1 + e1;
        return (left > lo && left < hi) || (right > lo && right < hi);
    };
    return axis(x1, w1, x2, w2) && axis(y1, h1, y2, h2) ? 1 : 0;
}

void minigame1_pick_groups() {
    minigame1_state& g = g_minigame1;
    const s32 n = g.group_count;
    for (u32 place = 0; place < minigame1_places; ++place) {
        if (n <= 0) {
            g.groups[place] = 0;
            continue;
        }
        s32 r = wqRand(0, 32767) % n;
        // Steps on from a taken group to the next. With fewer groups than places, n steps come
        // back to the first draw and a repeat is accepted: with 3 groups, the fourth place repeats
        // one.
        for (s32 tries = 0; tries < n; ++tries) {
            bool taken = false;
            for (u32 k = 0; k < place; ++k) taken = taken || g.groups[k] == r;
            if (!taken) break;
            r = (r + 1) % n;
        }
        g.groups[place] = r;
    }
}

void minigame1_make_text_glyphs(const char* text, u16* list, s32 style) {
    // Zero marks an empty place, so a short text leaves no glyphs of the previous one behind.
    std::memset(list, 0, quiz_glyph_count * sizeof(u16));
    minigame1_state& g = g_minigame1;
    // Takes two bytes per character and stops at a lone last byte; text[1] is read only when
    // text[0] is not the end.
    for (u32 i = 0; i < quiz_glyph_count && text[0] && text[1]; ++i, text += 2) {
        const s32 id = minigame1_text_ring_base + g.ring;
        text_make_char_model(text, id, style);
        list[i] = u16(id);
        // Model ids are reused in turn, so a text's glyphs stay valid only until the ring comes
        // round to them again.
        g.ring = g.ring + 1 >= minigame1_text_ring_size ? 0 : g.ring + 1;
    }
}

void minigame1_question_setup() {
    minigame1_state& g = g_minigame1;
    const s32 q = g.q >= 0 && g.q < s32(minigame1_places) ? g.q : 0;
    const s32 group = g.groups[q];
    g.remaining = g.time_limit;
    g.picture = quiz_table_value(quiz_table_picture_index, group);
    if (g.picture < 0) g.picture = 0;
    // A group is nine words in a row, the question and then its answers: group 2 has its question
    // at 18 and its answers from 19.
    const word_entry* question = quiz_table_word(quiz_table_picture_words, 9 * group);
    std::memset(g.question, 0, sizeof g.question);
    if (question) std::strncpy(g.question, question->text, sizeof g.question - 1);
    minigame1_make_text_glyphs(g.question, g.question_glyphs, 2);
    // Saved because the accepted spelling is read in mode 'K', while the prompts themselves are
    // set in the player's own mode.
    const u8 mode = g_typing_input_mode;
    for (u32 i = 0; i < quiz_answer_max; ++i) {
        const word_entry* w = quiz_table_word(quiz_table_picture_words, 9 * group + 1 + s32(i));
        std::memset(g.answer_text[i], 0, minigame1_text_size);
        std::memset(g.readings[i], 0, sizeof g.readings[i]);
        std::memset(g_quiz.accepted[i], 0, quiz_accepted_size);
        typing_prompt_reset(&g.prompts[i]);
        // A missing word leaves its slot cleared rather than holding the last question's answer.
        if (!w) continue;
        std::strncpy(g.answer_text[i], w->text, minigame1_text_size - 1);
        std::memcpy(g.readings[i], w->reading, sizeof g.readings[i]);
        g.readings[i][31] = 0;
        typing_prompt_set_word(&g.prompts[i], g.answer_text[i], g.readings[i]);
        typing_set_input_mode('K');
        std::strncpy(g_quiz.accepted[i], typing_prompt_text(&g.prompts[i]), quiz_accepted_size - 1);
        typing_set_input_mode(char(mode));
    }
    g_quiz.accepted_count = quiz_answer_max;
    g_quiz.matched_index = 0;
    minigame1_make_text_glyphs(g.answer_text[0], g.answer_glyphs, 2);
    word_source_choose(0, 100);
    word_source_refresh();
    // Must follow the loop, since the limit is worked out from the accepted spellings filled in
    // there.
    g_quiz.length_limit = minigame_quiz_limit_for(g_quiz.accepted, quiz_answer_max);
    g.box = minigame1_box{};
}

void minigame1_create(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    minigame_runner_setup(a);
    for (u32 group : picture_groups) res_request_picture_group(group);
    // The pictures are waited for here, so play does not start before they are loaded.
    res_wait_all();

    minigame1_state& g = g_minigame1;
    const s32 previous = g.count ? g.count : 5;
    g = minigame1_state{};
    g_quiz = quiz_state{};
    g_quiz.glyph_base = minigame1_glyph_base;
    g_quiz.releases_target_lock = 1;
    g_quiz.answered_by = -1;
    g.reference_frame = g_frame_count;
    g.count = minigame1_question_count(minigame_option_byte(menu_index, 9), previous);
    g.level = minigame_option_byte(menu_index, 1);
    g.time_limit = time_limits[level_column()];
    g_quiz.com.key_interval = key_intervals[level_column()];
    quiz_tables_load();
    // Only whole groups count, and each needs a picture as well: 95 words and 12 pictures give 10
    // questions.
    const s32 groups = s32(quiz_table_count(quiz_table_picture_words) / 9);
    const s32 pictures = s32(quiz_table_count(quiz_table_picture_index));
    g.group_count = groups < pictures ? groups : pictures;
    if (g.group_count <= 0) wqTrace("mini game 1: no questions in %s\n", quiz_file_name);
    // Must come before the question setup, which looks up its group in the places drawn here.
    minigame1_pick_groups();
    minigame1_question_setup();
    target_slot_remove(a);
    a->target_index = -1;
    a->focus_index = 255;
    a->timer = 0;
    task->update = start_wait;
}

void minigame1_main_step(task_header* task) {
    actor* a = as_actor(task);
    minigame1_state& g = g_minigame1;
    g_current_actor = a;
    g.elapsed = s32(g_frame_count - g.reference_frame);
    // A gap of 2 to 9 frames is made up in full, but anything longer, such as a stall of 200,
    // counts as one frame so that the clocks do not jump.
    if (g.elapsed < 1 || g.elapsed > 9) g.elapsed = 1;
    g.reference_frame = g_frame_count;
    ++g.frame_counter;
    if (a->timer < minigame_timer_cap) a->timer += g.elapsed;
    count_zombies();
    for (quiz_player& p : g_quiz.players) p.lock_counter = u16(p.lock_counter + g.elapsed);
    g_quiz.com.key_timer += g.elapsed;
    // The zombies hide the picture; their blows cost nothing here.
    if (g.state >= 3 && g.state <= 7) g_invulnerable_timer[0] = g_invulnerable_timer[1] = 2;
    // Runs last, so the states see this frame's timer, key timer and zombie count.
    main_states(a);
}

void minigame1_result_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    static const quiz_result_pages pages = {
        9, picture_groups, u32(sizeof picture_groups / sizeof picture_groups[0]),
        [](actor*) { minigame1_draw_result_page1(); },
        [](actor* a, s32) { minigame1_draw_result_page2(a); },
    };
    // The result screens go on with the state and fade held in g_minigame1, and share the picture
    // groups that creation requested.
    quiz_result_run(a, g_minigame1.state, g_minigame1.result_fade, g_minigame1.count, pages);
}
