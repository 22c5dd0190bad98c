// The five-character mode's controller (object type 0x6e): the last match's result and the
// password it may bring, the selection screen over the five characters (the ones not yet
// unlocked shown locked), and the match, in which the chosen character's routine types.
#include <algorithm>

#include "actor_record.h"
#include "camera_slots.h"
#include "frontend_services.h"
#include "save_data.h"
#include "stage_play.h"
#include "sound_cues.h"
#include "sprites.h"
#include "typing_player.h"
#include "typing_records.h"
#include "typist_roster.h"
#include "user_data.h"
#include "versus_carousel.h"
#include "versus_pictures.h"
#include "versus_screen.h"

namespace {

constexpr u32 screen_groups[] = { vs_clone_picture_group, 429, 430, 434 };
constexpr s32 password_chara = 21;
constexpr u32 progress_password_chara = 0x400;
constexpr u32 chara_with_password = 2;
constexpr u32 password_play_count = 99;   // the hundredth play awards it
constexpr s16 match_lives = 3;

struct chara_opponent {
    u32 model, group;
};
constexpr chara_opponent chara_opponents[chara_count] = { { 52, 191 }, { 59, 198 }, { 7, 146 }, { 60, 199 }, { 63, 202 } };

// These statics outlive the controller, so the controller built after a match still knows who was
// played, and on which side the computer sat.
s32 last_selection = 0;
s32 last_computer = 1;
s32 unlocked = 1;
// A match was started since the last result was read: without one the player records hold
// nothing of this mode (a first visit, or a run of another mode before it).
u32 match_played = 0;

// The flags sit at an offset in a byte array, so they are copied out byte by byte and no alignment
// is assumed.
u32 progress_flags() {
    u32 v = 0;
    std::copy_n(g_user_data + user_data_progress_flags, sizeof v, reinterpret_cast<u8*>(&v));
    return v;
}

u32 card_picture(s32 entry) { return entry >= 0 && entry < s32(chara_count) ? vs_pic_chara_card0 + u32(entry) : 0; }

// The lock picture goes on after the carousel so that it covers the card, and takes the card's own
// alpha to fade with it. Characters open in order: with unlocked at 3, entries 0 to 2 are free and
// 3 and 4 get the lock.
u32 chara_carousel_draw(versus_work& w) {
    const u32 rest = vs_carousel_draw(w, card_picture);
    for (s32 k = vs_card_first; k <= vs_card_last; ++k)
        if (vs_carousel_entry(w, k) >= unlocked)
            sprite_draw_alpha(vs_pic_chara_locked, vs_carousel_card_x(w, k) + 42.0f, 130.0f, 198.0f, 1.0f, 1.0f,
                              vs_carousel_card_alpha(w, k), 0);
    return rest;
}

// Medals and profile wait until the carousel has stopped sliding. Each medal keeps its own place,
// so gaps stay visible: marks 0x05 put medals at x 96 and 176 and leave 136 empty.
void chara_details_draw(actor&, versus_work& w) {
    vs_details_frame();
    if (w.slide_offset != 0.0f) return;
    const s32 c = vs_wrap(w.selection, s32(chara_count));
    const u8 marks = chara_win_marks(u32(c));
    for (u32 n = 0; n < 6; ++n)
        if (marks & (1u << n)) {
            const u32 medal = n < 5 ? u32(vs_pic_medal0) + n : u32(vs_pic_medal5);
            sprite_draw(medal, 96.0f + 40.0f * f32(n), 270.0f, 2.0f, 1.0f, 1.0f, 0, 0);
        }
    sprite_draw(vs_pic_chara_profile0 + u32(c), 64.0f, 306.0f, 3.0f, 1.0f, 1.0f, 0, 0);
}

u32 can_confirm(const versus_work& w) { return w.selection >= 0 && w.selection < unlocked; }

// The count is raised before it is tested, so a count of 99 becomes 100 and passes the > 99 test
// on that same play.
void count_play(versus_work& w) {
    const u32 c = u32(w.selection);
    if (c < 1 || c > 3) return;
    chara_count_play(c);
    if (c == chara_with_password && chara_play_count(c) > password_play_count) password_award(password_chara);
}

// read_result credits the win to this character, as the controller's own selection is set afresh
// on the next visit.
void remember(const versus_work& w) { last_selection = w.selection; }

void chara_mode_setup(task_header* task);
void chara_select_update(task_header* task);
void chara_match_start(task_header* task);

const versus_screen_def screen = {
    vs_pic_menu_tile0, vs_pic_chara_title, nullptr, 0.1f, screen_groups, u32(std::size(screen_groups)),
    chara_carousel_draw, chara_details_draw,
    can_confirm, count_play, remember, chara_match_start,
};

void to_setup(actor& a, versus_work& w) {
    w.screen_frames = vs_screen_frames_start;
    a.task.update = chara_mode_setup;
}

// Runs once per update until the drawing reports that it is finished. Only then are the sprites
// loaded by chara_mode_create released and the user data saved, which that path has not done yet.
void chara_mode_show_password(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* const w = vs_work_or_leave(task);
    if (!w) return;
    if (!password_draw_awarded(u32(password_chara))) return;
    password_sprites_release();
    save_user_data_if_enabled();
    to_setup(a, *w);
}

void chara_mode_setup(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* const w = vs_work_or_leave(task);
    if (!w) return;
    vs_screen_load(screen_groups, u32(std::size(screen_groups)), 0);
    w->alpha = 1.0f;
    // Counted again on each setup, after read_result has run, so a win just marked opens the next
    // character at once. The lower bound of 1 keeps can_confirm able to accept character 0.
    unlocked = s32(std::clamp<u32>(chara_shown_count(), 1, chara_count));
    w->shown_count = s32(chara_count);   // the carousel shows all five; the locked ones as such
    w->selection = w->previous_selection = vs_wrap(last_selection, s32(chara_count));
    sound_play_cue(vs_cue_music);
    a.task.update = chara_select_update;
}

void chara_select_update(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* const w = vs_work_or_leave(task);
    if (!w) return;
    vs_select_step(a, *w, screen);
}

void chara_opponent_ids_set(versus_work& w) {
    // The wrap keeps the table index in range whatever the selection holds.
    const chara_opponent& o = chara_opponents[vs_wrap(w.selection, s32(chara_count))];
    vs_opponent_ids_set(w, o.model, o.group, -1);
}

void chara_match_start(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* const w = vs_work_or_leave(task);
    if (!w) return;
    // The returned side is kept for read_result, which needs it to tell the computer's lives from
    // the player's.
    last_computer = vs_match_begin(a, *w);
    chara_opponent_ids_set(*w);
    match_played = 1;
    vs_match_hand_over(a, chara_match_update);
}

// The last match's result: the player beat the character when the computer has fewer lives.
void read_result() {
    if (!match_played) return;
    // Cleared before the lives are looked at, so one match is credited at most once, even when it
    // ends in the early return below.
    match_played = 0;
    const u32 c = last_computer == 0 ? 0 : 1;
    // Equal lives count as no win. With the computer on side 1, lives of 3 against 2 mark a win; 3
    // against 3 mark nothing.
    if (g_players[c].lives >= g_players[1 - c].lives) return;
    const u32 chara = u32(vs_wrap(last_selection, s32(chara_count)));
    chara_mark_win(chara, g_run_stage_count);
    if (chara == chara_with_password && (progress_flags() & progress_password_chara)) password_award(password_chara);
}

} // namespace

s32 chara_screen_unlocked() { return unlocked; }

void chara_match_update(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* w = versus_work_of(a);
    if (!w) return;
    // Drawn ahead of the checks below, so the opponent stays on screen in frames where the
    // computer may not type.
    vs_match_opponent_draw(a);
    if (g_view_kind == 1) {
        // The reaction wait starts again from zero once this view ends, instead of counting the
        // frames spent in it.
        w->idle_frames = 0;
        return;
    }
    // The side indexes the player arrays, so anything but 0 or 1 stops here.
    if (w->computer != 0 && w->computer != 1) return;
    if (typing_player_input_off(u32(w->computer))) return;
    ++w->match_frames;
    chara_ai_frame(a);
    // Nobody loses a versus match by hits.
    g_players[0].lives = match_lives;
    g_players[1].lives = match_lives;
}

void chara_mode_create(task_header* task) {
    actor& a = *reinterpret_cast<actor*>(task);
    versus_work* w = vs_controller_create(a, chara_mode_setup, last_computer, 1);
    if (!w) return;
    w->selection = w->previous_selection = last_selection;
    // Must come before the password check, because the win it marks may be what awards the
    // password.
    read_result();
    if (password_is_awarded(password_chara)) {
        password_sprites_load();
        a.task.update = chara_mode_show_password;
        return;
    }
    // Stores the mark read_result may have made; the password path above leaves its saving to
    // chara_mode_show_password.
    save_user_data_if_enabled();
    to_setup(a, *w);
}
