// The passage typing game's states: set-up, play, the end, the review, the record and the book.
#include "passage_game.h"

#include <cstring>

#include "actor_record.h"
#include "book_glyphs.h"
#include "book_hud.h"
#include "book_pictures.h"
#include "book_sheet.h"
#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "minigame_hub.h"
#include "menu_panels.h"
#include "minigame_hub_rules.h"
#include "minigame_pictures.h"
#include "model_bank.h"
#include "passage_texts.h"
#include "rank_screens.h"
#include "render_states.h"
#include "resource_queue.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "task_tree.h"
#include "text_font.h"
#include "typing_matcher.h"
#include "typing_player.h"
#include "typing_score.h"
#include "word_panels.h"
#include "word_timeout.h"

// Runs a play of the passage from laying out its pages to the results book. minigame3_main_step
// counts the frames, passes one key a frame to minigame3_type_step and draws the page and the HUD;
// finishing a word advances word, line and page in turn. When the play ends, minigame3_result_step
// takes over with the same g_passage_game: first the review of page splits, then the ranking and
// the book, with an unlock notice inside the book's last turn. State is reused by both steps, so
// its meaning depends on which step is running and on phase.
passage_game g_passage_game;
// Kept outside g_passage_game, so clearing that for a new play leaves the old pages here until
// set-up builds them again.
passage_layout g_passage_layout;

namespace {

constexpr u32 typist = 0;
constexpr u8 key_escape = 0x29;
constexpr u32 confirm_bits = 0x80008, cancel_bits = 0x20002;
// The text area's corner items: centres and sizes of items 0 and 39 of our layout.
constexpr s32 corner0[4] = { 56, 126, 64, 64 };
constexpr s32 corner39[4] = { 584, 434, 64, 64 };
const u8 book_codes[] = { 10, 26, 10, 28 };
const ui_page_list book_pages = { book_codes, 2 };

passage_game& G = g_passage_game;
typing_context& context() { return g_typing_contexts[typist]; }
actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

const word_entry* passage_entry(s32 i) { return passage_word_entry(G.level, i); }

// Null for a page outside the layout, as when the passage has no pages; callers must test it.
passage_page* current_page() {
    return G.page >= 0 && G.page < g_passage_layout.page_count ? &g_passage_layout.pages[G.page] : nullptr;
}
// Also null once the last word is typed, because line then equals the page's line count. Drawing,
// aiming and typing rely on this to stop at the end.
passage_word* current_word() {
    passage_page* p = current_page();
    if (!p || G.line < 0 || G.line >= p->line_count || G.word < 0 || G.word >= p->word_counts[G.line]) return nullptr;
    return &p->words[G.line][G.word];
}

f32 typed_x(const passage_word& w, s32 typed) { return (w.reading_spacing + passage_reading_char_width()) * f32(typed); }

// In kana mode a glyph can take several keys, so the count comes from the matcher's glyphs;
// otherwise each typed letter counts as one.
s32 typed_count(const passage_word& w) {
    if (g_typing_input_mode == 'K') return typing_kana_glyphs_done(&w.prompt, &context());
    return w.prompt.typed_length;
}



void draw_word(const passage_word& w, s32 typed) {
    // Glyphs are placed by their centres, hence the start half a 23-wide cell in. A zero model
    // ends the row.
    f32 x = w.caption_x + 11.5f;
    for (u32 i = 0; i < 64 && w.caption_models[i]; ++i, x += 23.0f + w.caption_spacing)
        book_glyph_draw(w.caption_models[i], x, w.caption_y + 13.4f, 1.15f, 1.4f, true, G.page_alpha);
    if (g_typing_input_mode == 'K') {
        f32 rx = w.reading_x + 8.05f;
        // Typed glyphs are skipped but rx still advances, so the remaining ones keep their places
        // while the reading empties from the left.
        for (s32 i = 0; i < 64 && w.reading_models[i]; ++i, rx += passage_kana_char_width + w.reading_spacing)
            if (i >= typed) book_glyph_draw(w.reading_models[i], rx, w.reading_y + 13.86f, 0.805f, 1.26f, true, G.page_alpha);
        return;
    }
    render_set_tint(0.0f, 0.0f, 1.0f);
    f32 rx = w.reading_x + 5.175f;
    for (s32 i = 0; i < w.prompt.text_length; ++i, rx += passage_romaji_char_width + w.reading_spacing)
        if (i >= typed) book_glyph_draw(panel_letter_model(u8(w.prompt.text[i])), rx, w.reading_y + 13.44f, 0.575f, 0.84f, false, G.page_alpha);
    // Back to white, or the blue would carry over to whatever is drawn next.
    render_set_tint(1.0f, 1.0f, 1.0f);
}

} // namespace

void minigame3_draw_passage() {
    const passage_page* p = current_page();
    if (!p) return;
    for (s32 l = 0; l < p->line_count; ++l)
        for (s32 j = 0; j < p->word_counts[l]; ++j) {
            const passage_word& w = p->words[l][j];
            if (w.index < 0) continue;
            // 999 is more than the 64 glyphs a row can hold, so words already passed show their
            // caption alone. Words still to come get 0 and show the whole reading.
            const s32 typed = (l < G.line || (l == G.line && j < G.word)) ? 999 : (l == G.line && j == G.word) ? typed_count(w) : 0;
            draw_word(w, typed);
        }
}

namespace {

void page_split() {
    // Uses G.page as the page just finished, so it has to be called before the page advances.
    passage_page_split(G.splits, G.level, G.page, G.total_frames);
}

s32 word_grade(const passage_word& w) {
    const word_entry* e = passage_entry(w.index);
    const s32 v = e ? e->value : 0;
    if (v <= 0) return 5;
    // Frames are scaled to a word of value 100, so longer words are allowed more time. A word of
    // value 60 typed in 90 frames gives 90 / 0.6 = 150, which is grade 1. Values above 60 are
    // eased by a fifth and those below 20 made a tenth stricter. A word without an entry or value
    // gets 5.
    f32 t = f32(G.word_frames) / (f32(v) / 100.0f);
    if (v > 60) t *= 0.8f;
    else if (v < 20) t *= 1.1f;
    return t < 120 ? 0 : t < 180 ? 1 : t < 240 ? 2 : t < 300 ? 3 : t < 360 ? 4 : 5;
}

// The play's statistics, or the records under the level's title.
void draw_book_page(results_book& book, s32 page) {
    // The summary's result: the passage's time (0 when it was not finished), above the records
    // page's history graph (its points stand from y 186 down).
    book_hud_draw_time(book_time_of(minigame_time_cs(book.result_time)), 420.0f, book_summary_time_y, book.page_alpha);
    if (page == 0) {
        book_pages_draw_statistics(G.statistics, book_limit_form::minutes, book.page_alpha);
        return;
    }
    if (G.level >= 0 && G.level < s32(book_level_titles))
        book_sheet_draw(u32(book_picture_level0 + G.level), 140.0f, 68.0f, book.page_alpha);
    book_pages_draw_records(book, rank_value_time_frames_h, book.page_alpha);
}

// Words of the passage through the current page, and the words typed before the current one.
s32 words_through_page() {
    s32 n = 0;
    for (s32 p = 0; p <= G.page && p < g_passage_layout.page_count; ++p)
        for (s32 l = 0; l < g_passage_layout.pages[p].line_count; ++l) n += g_passage_layout.pages[p].word_counts[l];
    return n;
}
// Full pages before the current one, then full lines, then words on the line. At the end of a
// finished page line equals the line count, so the whole page is included with word back at 0.
s32 words_typed() {
    s32 n = 0;
    for (s32 p = 0; p < G.page && p < g_passage_layout.page_count; ++p)
        for (s32 l = 0; l < g_passage_layout.pages[p].line_count; ++l) n += g_passage_layout.pages[p].word_counts[l];
    if (const passage_page* page = current_page())
        for (s32 l = 0; l < G.line && l < page->line_count; ++l) n += page->word_counts[l];
    n += G.word;
    const s32 all = words_through_page();
    return n < all ? n : all;
}

// The first page's figures: the level's grade limits, words, accuracy, pace and weakest keys.
book_statistics play_statistics() {
    s32 limits[5];
    for (s32 k = 0; k < 5; ++k) limits[k] = passage_grade_limit(G.level, k);
    const player_record& p = g_players[typist];
    book_play_figures f{};
    f.grade_limits = limits;
    f.grade = G.result.grade;
    f.words = words_through_page();
    // Outcome 0 is a finished passage, where each word shown was typed; otherwise the position
    // reached decides.
    f.typed = g_round_outcome == 0 ? f.words : words_typed();
    f.accuracy = score_accuracy(typist);
    f.word_frames = p.word_frames;
    f.words_timed = p.words_timed;
    f.play_frames = u32(G.total_frames);
    f.correct_keys = u32(G.correct_keys);
    f.weak = typing_top_weak_keys();
    f.input_mode = u8(g_typing_input_mode);
    return book_statistics_of(f);
}

void record_and_open_book(actor* a) {
    // The order matters: the ranking fills G.result, the statistics read its grade, and the book
    // is opened with its rank position. The statistics are kept because draw_book_page draws them
    // on later frames.
    G.result = passage_record_result(G.level, g_round_outcome == 0, G.total_frames);
    G.statistics = play_statistics();
    results_book_begin(G.book, passage_rank_list(G.level), G.result.rank_position, G.result.grade,
                       G.result.result_time, &book_pages, draw_book_page);
    (void)a;
}

// The unlock notice inside the book's last turn: fades in, waits for a key, fades out.
void unlock_notice_step() {
    actor* a = g_current_actor;
    if (!a) return;
    ++a->timer;
    if (G.state == 0) {
        a->timer = 0, G.state = 1;
    } else if (G.state == 1) {
        G.page_alpha = a->timer < 30 ? f32(a->timer) / 30.0f : 1.0f;
        if (a->timer >= 30 && (g_pad_pressed & (confirm_bits | cancel_bits))) a->timer = 0, G.state = 2;
    } else if (G.state == 2) {
        G.page_alpha = 1.0f - f32(a->timer) / 30.0f;
        if (a->timer >= 30) a->timer = 0, G.state = -1;
    }
    const s32 level = G.result.unlocked_level;
    book_sheet_draw(book_picture_unlock, 320.0f, 220.0f, G.page_alpha);
    if (level >= 0 && level < s32(book_level_titles)) book_sheet_draw(u32(book_picture_level0 + level), 320.0f, 272.0f, G.page_alpha);
}

} // namespace

// With no current word the matcher is only cleared, and the timers restart all the same.
// Word_frames feeds the word's grade, so the word before must be graded by then.
void minigame3_word_begin() {
    passage_word* w = current_word();
    typing_clear_word(&context());
    if (w) typing_begin_word(&context(), &w->prompt);
    player_word_timer_start(typist);
    G.word_frames = 0;
}

// Only the current page has glyph models, so the model counter starts again at 0 on each page.
void minigame3_page_begin() {
    G.model_counter = 0;
    if (passage_page* p = current_page()) {
        for (auto& line : p->words)
            for (passage_word& w : line) {
                // Unused word slots are cleared too, since a zero model is what ends a row when
                // drawing.
                std::memset(w.caption_models, 0, sizeof w.caption_models);
                std::memset(w.reading_models, 0, sizeof w.reading_models);
                if (w.index < 0) continue;
                book_glyphs_make(w.caption_models, 64, w.caption, 3, G.model_counter);
                if (g_typing_input_mode == 'K') book_glyphs_make(w.reading_models, 64, typing_prompt_text(&w.prompt), 4, G.model_counter);
                typing_prompt_build(&w.prompt, &context());
            }
    }
    // Line and word have to be reset before the next call, which finds its word through them.
    G.line = 0, G.word = 0;
    minigame3_word_begin();
    minigame3_respace_readings(g_passage_layout, G.page, 0, 0, &context());
}

// Prepares everything a play needs and starts page 0. The typing context comes first because the
// layout is built with it, and the targets come after the layout because there is one for each
// page.
void minigame3_setup_passage() {
    G.level = minigame_game3_level();
    G.target_mode = minigame_option_byte(1, 2);
    // A stored mode above 4 falls back to 1.
    if (G.target_mode > 4) G.target_mode = 1;
    const passage_area area = passage_area_from_corners(corner0[0], corner0[1], corner0[2], corner0[3], corner39[0],
                                                        corner39[1], corner39[2], corner39[3]);
    book_hud_request_pictures();
    book_sheet_load();
    typing_context_init(&context());
    passage_layout_build(g_passage_layout, area, passage_entry, passage_chunks_max, &context());
    G.total_frames = 0;
    G.splits = passage_splits{};
    G.correct_keys = 0;
    for (s32 p = 0; p < g_passage_layout.page_count; ++p)
        G.splits.targets[p] = passage_page_target_frames(G.level, p, G.target_mode);
    G.page = 0;
    minigame3_page_begin();
}

// Handles at most one key and returns 1 only when it finishes the last word of the last page. The
// aim is updated before the key is looked at, so it follows the typing position on idle frames
// too.
u32 minigame3_type_step() {
    const u8 key = key_get_pressed(typist);
    passage_word* w = current_word();
    if (w) {
        const s32 typed = typed_count(*w);
        // Centre of the next glyph to type: with cells 12 wide and 3 glyphs typed, 12 x 3.5 = 42
        // from the start of the reading.
        const f32 x = w->reading_x + typed_x(*w, 1) * (f32(typed) + 0.5f);
        const f32 y = w->reading_y + (g_typing_input_mode == 'K' ? 13.86f : 6.72f);
        // Screen positions run from the top left with y down, aims from the centre with y up; the
        // point (320, 240) becomes (0, 0).
        g_input_aims[typist].x = s16(x - 320.0f);
        g_input_aims[typist].y = s16(240.0f - y);
    }
    if (key == 0 || key == 0x90 || key == 0x91 || !w) {
        // An empty passage: nothing can be typed, only the clock or Escape ends the play.
        return 0;
    }
    const u8 r = typing_player_key_step(&context(), typist, -1);
    // One of these three bits is enough for a right key. Without them only a miss breaks the
    // streak and counts as a key; other results change nothing.
    if (!(r & (typing_result_done | typing_result_complete | typing_result_prefix))) {
        if (r & typing_result_miss) {
            score_count_key(typist);
            sound_play_cue(0x5517a9);
            G.streak = 0;
        }
        return 0;
    }
    ++G.correct_keys;
    ++G.streak;
    // Highest threshold first, so one cue plays for a key: a streak of 25 gets the cue for more
    // than 20, and up to 10 there is none.
    if (G.streak > 40) sound_play_cue(0x1130a9);
    else if (G.streak > 30) sound_play_cue(0x1030a9);
    else if (G.streak > 20) sound_play_cue(0x930a9);
    else if (G.streak > 10) sound_play_cue(0x830a9);
    player_signal_set(typist);
    // The prompt is rebuilt from the matcher before the readings are spaced again below.
    typing_prompt_build(&w->prompt, &context());
    if (r & typing_result_done) player_word_timer_stop(typist);
    score_count_key(typist);
    score_count_correct_key(typist);
    score_add(typist, 1, 0);
    minigame3_respace_readings(g_passage_layout, G.page, G.line, G.word, &context());
    if (!(r & typing_result_done)) return 0;

    score_word_difficulty(typist, w->prompt.text);
    const word_entry* e = passage_entry(w->index);
    // Graded here, while word_frames still holds this word's time; minigame3_word_begin resets it.
    score_add_word(typist, e ? e->value : 0, u32(word_grade(*w)));
    const passage_page* p = current_page();
    // A finished line carries over to the next, and a finished page to the next page. On the last
    // page the function returns before page is raised, leaving the position just past its last
    // line, which is what words_typed and current_word expect.
    if (++G.word >= p->word_counts[G.line]) {
        G.word = 0;
        if (++G.line >= p->line_count) {
            // Taken for the last page as well, before the test that ends the passage, so each
            // finished page has its split.
            page_split();
            if (G.page >= g_passage_layout.page_count - 1) return 1;
            ++G.page;
            minigame3_page_begin();
            sound_play_cue(0x1630a9);
            return 0;
        }
    }
    if (passage_word* next = current_word()) {
        typing_prompt_reset(&next->prompt);
        typing_prompt_set_word(&next->prompt, next->caption, next->reading);
    }
    minigame3_word_begin();
    return 0;
}

// One frame of the play: 0 set-up, 1 typing, 2 finished, 3 out of time, and any other value hands
// over to the end of the round. Set-up and leaving return early and draw nothing.
void minigame3_main_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    // The task's serial tells a new play from the next frame of the same one.
    if (G.serial != task->serial) {   // a new play: nothing of the last one carries over
        G = passage_game{};
        G.serial = task->serial;
    }
    // Both counters stop at a limit instead of running on or wrapping, however long a word or
    // state lasts.
    if (a->timer < passage_time_cap_frames - 1) ++a->timer;
    if (G.word_frames < 65535) ++G.word_frames;
    switch (G.state) {
    case 0:
        minigame3_setup_passage();
        G.state = 1, a->timer = 0, G.streak = 0;
        return;
    case 1: {
        const u8* held = key_held_keys(typist);
        // Escape leaves at once, before the frame is counted or drawn.
        if (held && held[0] == key_escape) {
            minigame_quit_begin(a);
            return;
        }
        // Counted before the key is handled, so a split includes the frame of its last key.
        // Finishing is tested before the time cap, so a passage completed on the cap's own frame
        // still counts as finished.
        ++G.total_frames;
        if (minigame3_type_step()) {
            g_round_outcome = 0, a->timer = 0, G.state = 2;
        } else if (G.total_frames >= passage_time_cap_frames) {
            a->timer = 0, G.state = 3;
        } else if (G.page > 0 && G.total_frames - G.splits.last_split_time < 300 && G.total_frames % 16 == 0) {
            sound_play_cue(0x2430a9);
        }
        break;
    }
    case 2:
        // Longer than the 300 frames for which the last split blinks below.
        if (a->timer >= 330) a->timer = 0, G.state = 4;
        break;
    case 3:
        if (a->timer >= 60) a->timer = 0, G.state = 4;
        break;
    default:
        // Phase and state return to 0 because minigame3_result_step begins its review from there.
        // The rest of G stays, as the review and the record read it.
        G.phase = 0, G.state = 0;
        g_event_flags[minigame_flag_quit] = 1;
        minigame_round_end(a);
        task->update = minigame_runner_end_step;
        return;
    }
    G.page_alpha = 1.0f;
    book_sheet_draw_backdrop(1.0f);
    // The HUD: page n of m, the total time, and the difference to the targets after a split.
    book_sheet_draw(book_picture_label_page, 72.0f, 14.0f, 1.0f);
    book_sheet_draw(book_picture_label_time, 440.0f, 14.0f, 1.0f);
    book_hud_draw_number(G.page + 1, 3, 40.0f, 40.0f);
    book_sheet_draw(book_picture_page_slash, 96.0f, 56.0f, 1.0f);   // in the gap from x 88 to 104
    book_hud_draw_number(g_passage_layout.page_count, g_passage_layout.page_count >= 10 ? 2 : 1, 104.0f, 40.0f);
    book_hud_draw_time(book_time_of(minigame_time_cs(G.total_frames)), 400.0f, 40.0f, 1.0f);
    const bool recent = G.page > 0 && G.total_frames - G.splits.last_split_time < 300;
    // Blinks 8 frames on and 8 off: shown for timer values 0 to 7, hidden for 8 to 15.
    if ((recent || (G.state == 2 && a->timer < 300)) && (a->timer & 8) == 0) {
        const s32 d = G.splits.difference;
        // A row below the total's (its digits are 32 high), not touching it.
        book_sheet_draw(book_picture_label_split, 360.0f, 98.0f, 1.0f);
        // The time is drawn without a sign; a negative difference shows at full strength, zero or
        // a positive one at 0.6.
        book_hud_draw_time(book_time_of(minigame_time_cs(d < 0 ? -d : d)), 400.0f, 82.0f, d < 0 ? 1.0f : 0.6f);
    }
    render_override_depth_func(8);
    minigame3_draw_passage();
    // Ends the override, which is meant for the passage alone.
    render_override_depth_func(-1);
}

namespace {

// The review's rows: ten pages a screen, each page's number, its split (or the splits through it)
// and its target (or the targets through it); a page not reached shows a red 0.
constexpr f32 review_row_top = 200.0f, review_row_step = 26.0f, review_digit_scale = 0.75f;
constexpr u32 review_flags = 5, review_tint_flag = 0x2000;
constexpr f32 review_panel_depth = 16.0f;   // behind the rows: the panel's own depth hides them

void draw_review() {
    const f32 alpha = G.page_alpha;
    render_set_sprite_layer(8);
    book_sheet_draw(book_picture_review, 320.0f, 66.0f, alpha);   // inside the panel's top line
    if (G.level >= 0 && G.level < s32(book_level_titles))
        book_sheet_draw(u32(book_picture_level0 + G.level), 320.0f, 100.0f, alpha);
    book_sheet_draw(G.view == 0 ? book_picture_view_pages : book_picture_view_total, 320.0f, 132.0f, alpha);
    // The arrows appear only towards a screen that exists, matching the limits on scrolling in
    // minigame3_result_step.
    if (G.scroll < G.scroll_steps - 1) book_sheet_draw(book_picture_arrow, 590.0f, 132.0f, alpha);
    if (G.scroll > 0) sprite_draw_alpha(book_picture_arrow, 50.0f, 132.0f, 1.0f, 1.0f, 1.0f, alpha, 0xA | 0x10);
    book_sheet_draw(book_picture_head_page, 120.0f, 166.0f, alpha);
    book_sheet_draw(book_picture_head_time, 290.0f, 166.0f, alpha);
    book_sheet_draw(book_picture_head_target, 470.0f, 166.0f, alpha);
    s32 split_sum = 0, target_sum = 0;
    // Adds up the pages on the screens before this one, so running totals carry on: on the second
    // screen the row of page 11 starts from the sum of pages 1 to 10.
    for (s32 r = 0; r < G.scroll * 10 && r < 16; ++r) split_sum += G.splits.splits[r], target_sum += G.splits.targets[r];
    for (s32 i = 0; i < 10; ++i) {
        const s32 r = G.scroll * 10 + i;
        // Rows stop after the page reached, and at 16 whatever the page.
        if (r > G.page || r >= 16) break;
        const f32 y = review_row_top + review_row_step * f32(i);
        split_sum += G.splits.splits[r];
        target_sum += G.splits.targets[r];
        // The page number in the times' digits at their size, leading zeros blank.
        for (s32 k = 2, v = r + 1; k >= 0 && (v > 0 || k == 2); --k, v /= 10)
            sprite_draw_alpha(u32(minigame_picture_time_digit0 + v % 10), 90.0f + 18.0f * f32(k), y, 0.02f, review_digit_scale,
                              review_digit_scale, alpha, review_flags);
        const s32 split = G.view == 0 ? G.splits.splits[r] : split_sum;
        // Tests the page's own split even when totals are shown; the running total would be above
        // 0 and hide that the page was not finished.
        if (G.splits.splits[r] > 0) {
            book_hud_draw_time(book_time_of(minigame_time_cs(split)), 220.0f, y, alpha, review_digit_scale);
        } else {
            render_set_tint(1.0f, 0.0f, 0.0f);
            sprite_draw_alpha(minigame_picture_time_digit0, 310.0f, y, 0.02f, review_digit_scale, review_digit_scale, alpha,
                              review_flags | review_tint_flag);
            render_reset_tint();
        }
        const s32 target = G.view == 0 ? G.splits.targets[r] : target_sum;
        book_hud_draw_time(book_time_of(minigame_time_cs(target)), 400.0f, y, alpha, review_digit_scale);
    }
    menu_draw_panel_at_depth(3, alpha, review_panel_depth);
    render_set_sprite_layer(0);
}

} // namespace

// Phase 0 is the review, 1 the book, 2 the book's last turn. State runs the fades of the review
// and later of the notice, and is -1 whenever neither is showing.
void minigame3_result_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    if (G.phase == 0 && G.state >= 0) {
        // The review: page splits against targets, cumulative first.
        ++a->timer;
        if (G.state == 0) {
            book_sheet_load();   // the end of the play released it with the models
            G.view = 1, G.state = 1, G.scroll = 0, a->timer = 0;
            // Rounds up to screens of ten pages, counting from page 0: page 9 still needs one
            // screen, page 10 needs two.
            G.scroll_steps = (G.page + 10) / 10;
        } else if (G.state == 1) {
            G.page_alpha = a->timer < 30 ? f32(a->timer) / 30.0f : 1.0f;
            if (a->timer >= 30) {
                // Keys work only after the fade-in, and the cue plays only when the screen really
                // changes.
                if ((g_pad_pressed & 0x800080) && G.scroll < G.scroll_steps - 1) ++G.scroll, sound_play_cue(0xa9);
                if ((g_pad_pressed & 0x400040) && G.scroll > 0) --G.scroll, sound_play_cue(0xa9);
                if (key_get_pressed(0) == 0x2c || key_get_pressed(1) == 0x2c) G.view ^= 1, sound_play_cue(0xa9);
                if (g_pad_pressed & (confirm_bits | cancel_bits)) sound_play_cue(0x121a9), a->timer = 0, G.state = 2;
            }
        } else if (G.state == 2) {
            G.page_alpha = 1.0f - f32(a->timer) / 30.0f;
            // This frame is still drawn; the next call finds -1, skips the review and opens the
            // book.
            if (a->timer >= 30) a->timer = 0, G.state = -1;
        }
        draw_review();
        return;
    }
    if (G.phase == 0) {
        // Phase is raised straight after, so the run is ranked and recorded just once.
        record_and_open_book(a);
        G.phase = 1;
    }
    if (G.phase == 2 && G.state >= 0) {
        unlock_notice_step();
        // While the notice shows, the book is not stepped and its flip timer stays where it was.
        if (G.state >= 0) return;   // the book waits in its last turn; it goes on in the frame the notice ends
    }
    results_book_step(G.book, a);
    // Tested after the book's step, which has to move the flip timer past 59 in the frame the
    // notice ends, or the notice would start again. No notice comes up when the unlocked level
    // equals the one played.
    if (G.book.phase == 2) G.phase = 2;
    // The notice starts in the middle of the book's last turn.
    if (G.phase == 2 && G.book.flip_timer == 59 && G.result.unlocked_level != G.level) G.state = 0;
}
