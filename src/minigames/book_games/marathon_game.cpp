// The typing marathon's states: the course, the run, its end, the record and the book.
#include "marathon_game.h"

#include <cstring>

#include "marathon_zombies.h"

#include "actor_record.h"
#include "book_glyphs.h"
#include "book_hud.h"
#include "book_pictures.h"
#include "book_sheet.h"
#include "framework_services.h"
#include "game_state.h"
#include "keyboard_input.h"
#include "minigame_hub.h"
#include "minigame_hub_rules.h"
#include "model_bank.h"
#include "passage_layout.h"
#include "passage_texts.h"
#include "rank_screens.h"
#include "rank_tables.h"
#include "render_states.h"
#include "sprites.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "task_tree.h"
#include "text_font.h"
#include "texture_table.h"
#include "typing_player.h"
#include "typing_score.h"
#include "user_data.h"
#include "word_panels.h"
#include "word_timeout.h"
#include "wq_math.h"

// The state of one run. It outlives the task: the main step clears it when it sees a new task
// serial, and the result step still reads it after the run.
marathon_game g_marathon_game;
// The course's words in ribbon order, valid below G.word_count. Their x grows along the array,
// which lets several loops stop at the first word right of the screen.
marathon_word g_marathon_words[marathon_words_max];

namespace {

// The single player's index into the typing contexts, player records and aims.
constexpr u32 typist = 0;
// The glyph models' slots (256 in the bank): words scrolled out give theirs up.
// The ribbon's items of our HUD layout: the caption and reading rows' centres (items 18 and
// 19), the ribbon origin and the fail line (items 25 and 26, centre and width). The room
// between origin and fail line is the runner's slack: 264 pixels give a player who has not
// typed yet about seven seconds at level 1's start speed (with 116 the run ended three
// seconds after the start, before a player had read the first word).
constexpr s32 item18_y = 316, item19_y = 360;
constexpr s32 item25_x = 364, item25_w = 128, item26_x = 56, item26_w = 64;
constexpr s32 backdrop_top = 84;   // the paper under the distance and the time
const u8 book_codes[] = { 10, 26, 10, 3 };
const ui_page_list book_pages = { book_codes, 2 };

// Course sets (categories, -1 ends) and each category's passage numbers.
const s8 course_sets[7][7] = {
    { 0, 0, 0, 0, 0, 0, 1 }, { 0, 0, 0, 0, 0, 2, -1 }, { 0, 0, 0, 1, 1, 1, -1 }, { 0, 0, 1, 1, 2, -1, -1 },
    { 0, 1, 2, 2, -1, -1, -1 }, { 1, 1, 1, 1, 1, -1, -1 }, { 2, 2, 2, -1, -1, -1, -1 },
};
struct category_list {
    s32 first;
    s32 count;
    bool skip_one;   // category 0 has no passage 1
};
const category_list categories[3] = { { 0, 21, true }, { 23, 21, false }, { 44, 26, false } };
// Turns a place in a category into a passage number. Category 0 jumps over 1, so k = 0, 1, 20 give
// 0, 2, 21; the other two simply count on from their first number. The highest result is 69.
s32 passage_of(s32 category, s32 k) {
    const category_list& c = categories[category];
    return c.skip_one && k > 0 ? c.first + k + 1 : c.first + k;
}

marathon_game& G = g_marathon_game;
typing_context& context() { return g_typing_contexts[typist]; }
// The header is taken as the start of an actor record, so the steps below must be run by tasks
// that are actors.
actor* as_actor(task_header* t) { return reinterpret_cast<actor*>(t); }

f32 reading_char_width() { return g_typing_input_mode == 'K' ? marathon_kana_char_width : marathon_romaji_char_width; }
// Also true for a course without words, which is why callers that mean a finished run test
// word_count as well.
bool all_typed() { return G.word >= G.word_count; }
// Null once the last word is typed or when the course is empty, so callers must test it.
marathon_word* current() { return G.word >= 0 && G.word < G.word_count ? &g_marathon_words[G.word] : nullptr; }
// In kana mode this counts finished glyphs, not key strokes, since one glyph may take several
// keys; in romaji mode it counts letters.
s32 typed_count(const marathon_word& w) {
    if (g_typing_input_mode == 'K') return typing_kana_glyphs_done(&w.prompt, &context());
    return w.prompt.typed_length;
}
f32 typed_x(const marathon_word& w) { return (w.reading_spacing + reading_char_width()) * f32(typed_count(w)); }
// Ribbon position to screen position. A larger scroll moves words left: with the origin at 300 and
// a scroll of 500, a word at 600 stands at 400.
f32 screen_x(const marathon_word& w) { return G.origin_x - G.scroll + w.x; }


// Steps over the listed sequences at the start of a text, in any order and number, passing through
// the list again until a whole pass finds none.
const char* skip_markup(const char* t) {
    static const char* const codes[] = { "\x81\x4f", "\x81\x93\x82\x6f", "\x81\x93\x82\x62", "\x81\x90", "\x81\x40" };
    for (bool found = true; found;) {
        found = false;
        for (const char* c : codes)
            if (std::strncmp(t, c, std::strlen(c)) == 0) t += std::strlen(c), found = true;
    }
    return t;
}

// Takes the reading's spacing again from a freshly built prompt. Width and x are left alone,
// because the words behind were placed by them.
void measure(marathon_word& w) {
    typing_prompt_build(&w.prompt, &context());
    const s32 chars = passage_reading_chars(w.prompt);
    const marathon_slot s = marathon_measure(passage_caption_chars(w.caption), chars, reading_char_width());
    w.reading_spacing = s.reading_spacing;
}

// Appends a passage's words to the ribbon until the passage ends, an entry is null or the word
// array is full. Needs the typing context set up, since the prompts are built through it.
void add_passage(s32 passage) {
    const s32 n = passage_word_count(passage);
    for (s32 i = 0; i < n && G.word_count < marathon_words_max; ++i) {
        const word_entry* e = passage_word_entry(passage, i);
        if (!e) break;
        marathon_word& w = g_marathon_words[G.word_count];
        // The array keeps the last run's words, so the entry is cleared. The zeros also end the
        // caption and the reading copied below.
        w = marathon_word{};
        const char* t = skip_markup(e->text);
        size_t length = std::strlen(t);
        if (length > sizeof w.caption - 1) length = sizeof w.caption - 1;
        while (length >= 2 && std::memcmp(t + length - 2, "\x81\x40", 2) == 0) length -= 2;
        std::memcpy(w.caption, t, length);
        for (u32 u = 0; u + 1 < word_reading_size && e->reading[u]; ++u) w.reading[u] = e->reading[u];
        // The prompt must be built before the measuring, which needs the number of characters in
        // the reading.
        typing_prompt_reset(&w.prompt);
        typing_prompt_set_word(&w.prompt, w.caption, w.reading);
        typing_prompt_build(&w.prompt, &context());
        const marathon_slot s = marathon_measure(passage_caption_chars(w.caption), passage_reading_chars(w.prompt),
                                                 reading_char_width());
        w.caption_spacing = s.caption_spacing;
        w.reading_spacing = s.reading_spacing;
        w.width = s.width;
        // Each word starts where the one before ends: widths 120 and 90 give x 0 and 120 and a
        // length of 210.
        w.x = G.length;
        G.length += s.width;
        ++G.word_count;
    }
}

// Makes G.word the word being typed. The old word is cleared from the context first, and the new
// word's prompt must already be set. The frame count restarts here because word_grade reads it.
void word_begin() {
    typing_clear_word(&context());
    if (marathon_word* w = current()) typing_begin_word(&context(), &w->prompt);
    player_word_timer_start(typist);
    G.word_frames = 0;
}



void draw_words() {
    render_override_depth_func(8);
    for (s32 i = 0; i < G.word_count; ++i) {
        const marathon_word& w = g_marathon_words[i];
        const f32 sx = screen_x(w);
        // Models are made as words come into view, so an entry without a first model has nothing
        // to draw yet.
        if (sx >= 640.0f || !w.caption_models[0]) continue;
        // -1 marks a finished word, which keeps its caption and loses its reading; words still to
        // come have nothing typed.
        const s32 typed = i < G.word ? -1 : i == G.word ? typed_count(w) : 0;
        f32 x = sx + 13.0f;
        for (u32 c = 0; c < 64 && w.caption_models[c]; ++c, x += 26.0f + w.caption_spacing)
            book_glyph_draw(w.caption_models[c], x, f32(G.caption_y) + 16.7f, 1.3f, 1.7f, true, 1.0f);
        if (typed < 0) continue;
        if (g_typing_input_mode == 'K') {
            f32 rx = sx + 9.1f;
            for (s32 c = 0; c < 64 && w.reading_models[c]; ++c, rx += 18.2f + w.reading_spacing)
                if (c >= typed) book_glyph_draw(w.reading_models[c], rx, f32(G.reading_y) + 16.83f, 0.91f, 1.53f, true, 1.0f);
        } else {
            f32 rx = sx + 5.85f;
            // Typed letters are left out but still move the pen on, so the rest of the reading
            // does not shift while the player types.
            for (s32 c = 0; c < w.prompt.text_length; ++c, rx += 11.7f + w.reading_spacing)
                if (c >= typed) book_glyph_draw(panel_letter_model(u8(w.prompt.text[c])), rx, f32(G.reading_y) + 16.32f, 0.65f, 1.02f, false, 1.0f);
        }
    }
    render_override_depth_func(-1);
}

// The word's value weighs its letters, as our passage entries do.
s32 word_value(const marathon_word& w) { return s32(w.prompt.text_length) * 6; }

// Grades a word from 0 (fastest) to 5 by its frames per 100 points of value. Ten letters are worth
// 60, so 90 frames give 90 / 0.6 = 150 and grade 1.
u32 word_grade(const marathon_word& w) {
    const s32 v = word_value(w);
    // A word without value takes the slowest grade, and the division is avoided.
    if (v <= 0) return 5;
    f32 t = f32(G.word_frames) / (f32(v) / 100.0f);
    // Long words are judged more gently and very short ones more strictly: twelve letters (72) in
    // 90 frames give 125, times 0.8 is 100, grade 0 instead of 1.
    if (v > 60) t *= 0.8f;
    else if (v < 20) t *= 1.1f;
    return t < 120 ? 0 : t < 180 ? 1 : t < 240 ? 2 : t < 300 ? 3 : t < 360 ? 4 : 5;
}

// Handles at most one key a frame for the current word: it judges the key, counts it, pulls the
// ribbon and, when the word is done, scores it and moves on to the next.
void type_step() {
    const u8 key = key_get_pressed(typist);
    marathon_word* w = current();
    if (!w) return;
    // The aim is the middle of the next character to type, measured from the screen's centre with
    // y upwards. It is set before the key test, so it follows the scrolling word in frames without
    // a key.
    g_input_aims[typist].x = s16(screen_x(*w) + typed_x(*w) + (w->reading_spacing + reading_char_width()) * 0.5f - 320.0f);
    g_input_aims[typist].y = s16(240.0f - (f32(G.reading_y) + (g_typing_input_mode == 'K' ? 16.83f : 8.16f)));
    if (key == 0) return;
    const u8 r = typing_player_key_step(&context(), typist, -1);
    // A key that got nowhere leaves the word as it is. A miss is counted as a key without a
    // correct one, which lowers the accuracy, and ends the streak.
    if (!(r & (typing_result_done | typing_result_complete | typing_result_prefix))) {
        if (r & typing_result_miss) {
            score_count_key(typist);
            sound_play_cue(0x5517a9);
            G.streak = 0;
        }
        return;
    }
    ++G.correct_keys;
    ++G.streak;
    // The cue changes at 6, 11, 16 and 21 correct keys in a row; the first five have none.
    if (G.streak > 20) sound_play_cue(0x1130a9);
    else if (G.streak > 15) sound_play_cue(0x1030a9);
    else if (G.streak > 10) sound_play_cue(0x930a9);
    else if (G.streak > 5) sound_play_cue(0x830a9);
    player_signal_set(typist);
    // Built again so that typed_x below already includes this key.
    typing_prompt_build(&w->prompt, &context());
    if (r & typing_result_done) player_word_timer_stop(typist);
    score_count_key(typist);
    score_count_correct_key(typist);
    score_add(typist, 1, 0);
    // Called before G.word moves on, while w is still the word that was typed, and told whether
    // this key finished it.
    marathon_zombie_hit(*w, (r & typing_result_done) != 0);
    // Typing ahead pulls the ribbon: the cursor stays at most 48 left of the origin.
    const f32 p = w->x + typed_x(*w) + 48.0f;
    // The scroll only goes forward. A word at 400 with 60 pixels typed gives 508; a scroll of 480
    // jumps to it, and the cursor lands at 300 - 508 + 460 = 252, which leaves less room before
    // the fail line.
    if (p > G.scroll) G.scroll = p;
    if (!(r & typing_result_done)) return;
    // Scored before word_begin, which sets the word's frame count back to zero.
    score_word_difficulty(typist, w->prompt.text);
    score_add_word(typist, u32(word_value(*w)), word_grade(*w));
    ++G.word;
    if (all_typed()) {
        // The flag is acted on in the next frame's step, where all_typed tells this end from a
        // caught runner.
        G.end_flag = 1;
        return;
    }
    marathon_word& next = g_marathon_words[G.word];
    // The prompt was built earlier for measuring and drawing, so it is set afresh from the stored
    // caption and reading before word_begin hands it to the context.
    typing_prompt_reset(&next.prompt);
    typing_prompt_set_word(&next.prompt, next.caption, next.reading);
    word_begin();
}

// The summary's result (a finished run's finish, a blinking record mark and its time; an
// unfinished run's distance as kk.mmm), then the page: the run's statistics, or the records
// under the level's title.
void draw_book_page(results_book& book, s32 page) {
    if (g_round_outcome != 0) {
        // The result is in metres here: 12345 is drawn as 12 and 345.
        book_hud_draw_number((G.result.result / 1000) % 100, 2, 440.0f, book_summary_time_y);
        book_hud_draw_number(G.result.result % 1000, 3, 480.0f, book_summary_time_y, true);
    } else {
        book_sheet_draw(book_picture_finish, book_summary_finish_x, book_summary_marks_y, book.page_alpha);
        // Shown for 16 frames and hidden for 16.
        if ((g_frame_count & 0x10) == 0) book_sheet_draw(book_picture_record, book_summary_record_x, book_summary_marks_y, book.page_alpha);
        book_hud_draw_time(book_time_of(G.result.result), 420.0f, book_summary_time_y, book.page_alpha);
    }
    if (page == 0) {
        book_pages_draw_statistics(G.statistics, book_limit_form::km, book.page_alpha);
        return;
    }
    if (G.level >= 0 && G.level < s32(book_level_titles))
        book_sheet_draw(u32(book_picture_level0 + G.level), 140.0f, 68.0f, book.page_alpha);
    book_pages_draw_records(book, rank_value_centiseconds, book.page_alpha);
}

// The first page's figures: the grade table's limits in km (30, 20, 10 and 10 below the
// finish), the words reached and typed, the typist's accuracy and pace, the weakest keys.
book_statistics run_statistics() {
    // The 42 is not shown: the km form writes FINISH in that row.
    static const s32 limits[5] = { 42, 30, 20, 10, 10 };
    const player_record& p = g_players[typist];
    book_play_figures f{};
    f.grade_limits = limits;
    f.grade = G.result.grade;
    f.words = marathon_words_reached();
    f.typed = G.word;
    f.accuracy = score_accuracy(typist);
    f.word_frames = p.word_frames;
    f.words_timed = p.words_timed;
    f.play_frames = u32(G.run_frames);
    f.correct_keys = u32(G.correct_keys);
    f.weak = typing_top_weak_keys();
    f.input_mode = u8(g_typing_input_mode);
    return book_statistics_of(f);
}

// The ribbon's band under the reading row, the fail line and the posts at every 5 km.
void draw_course() {
    // The paper lies under the HUD and the ribbon only: the street between them shows the
    // runner's zombies coming.
    render_set_sprite_layer(8);
    // The picture is 8 pixels square, so a scale of 80 spans the 640 pixels of the screen and 84 /
    // 8 gives the height.
    sprite_draw_alpha(book_picture_paper, 0.0f, 0.0f, 40.0f, 80.0f, f32(backdrop_top) / 8.0f, 1.0f, 5);
    // The ribbon's words are light glyphs (the caption outlined, the romaji plain): under them
    // the paper is darkened to a slate, on which both read.
    render_set_tint(0.22f, 0.24f, 0.3f);
    // From 16 pixels above the captions down to the bottom edge: with the captions at 301 it
    // starts at 285 and is 195 high.
    sprite_draw_alpha(book_picture_paper, 0.0f, f32(G.caption_y - 16), 40.0f, 80.0f, f32(480 - (G.caption_y - 16)) / 8.0f, 1.0f,
                      5 | tex_flag_tint);
    // Taken back at once, or the ribbon and the posts would be darkened too.
    render_reset_tint();
    render_set_sprite_layer(0);
    sprite_draw_alpha(book_picture_ribbon, 0.0f, f32(G.reading_y) + 30.0f, 2.0f, 80.0f, 0.5f, 1.0f, 5);
    book_sheet_draw(book_picture_fail_line, G.fail_x, f32(G.caption_y + G.reading_y) / 2.0f + 16.0f, 1.0f);
    // Without words there is no length to place the posts along.
    if (G.length <= 0.0f) return;
    for (s32 km = 5; km < 42; km += 5) {
        // The course's 42.195 km are spread over the ribbon's length: on a ribbon of 8439 pixels
        // the 5 km post stands at 1000. It moves with the words, as both use the same origin and
        // scroll.
        const f32 x = G.origin_x - G.scroll + f32(km) * 1000.0f / 42195.0f * G.length;
        if (x < -64.0f || x > 704.0f) continue;
        const f32 y = f32(G.reading_y) + 38.0f + 32.0f;
        book_sheet_draw(km < 10 ? book_picture_post_low : book_picture_post_high, x, y, 1.0f);
        book_hud_draw_number(km, 2, x - 16.0f, y - 20.0f);
    }
}

// Enters the run in the records, then opens the book on it. The order matters: the statistics read
// the grade from G.result, and the book is given the position the record took.
void record_and_open_book() {
    rank_record* list = reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset + marathon_rank_slot * sizeof(rank_record));
    G.result = marathon_record_result(*list, g_round_outcome == 0, G.km, G.run_frames, G.reference);
    G.statistics = run_statistics();
    results_book_begin(G.book, list, G.result.rank_position, G.result.grade, G.result.result, &book_pages, draw_book_page);
}

} // namespace

// Lays out a new course and puts the run at its start. The typing context comes before the
// passages, whose prompts need it, and the reference time after them, since it depends on the
// finished length.
void minigame5_setup_course() {
    book_hud_request_pictures();
    book_sheet_load();
    G.caption_y = s32(f32(item18_y) - 18.7f + 4.0f);
    G.reading_y = s32(f32(item19_y) + 4.0f - (g_typing_input_mode == 'K' ? 16.83f : 8.16f));
    // The item's left edge: 364 - 64 = 300. The fail line below comes to 56 - 32 = 24 in the same
    // way.
    G.origin_x = f32(item25_x - item25_w / 2);
    G.fail_x = f32(item26_x - item26_w / 2);
    G.length = 0.0f;
    G.word_count = 0;
    marathon_zombies_reset();
    typing_context_init(&context());

    const s8* set = course_sets[wqRand(0, 32767) % 7];
    s32 chosen[7];
    s32 n = 0;
    while (n < 7 && set[n] >= 0) chosen[n] = set[n], ++n;
    // Mixes the categories with 100 random swaps, so a set's order in the table is not the order
    // of the run. The test of n keeps the remainder defined.
    for (s32 swap = 0; swap < 100 && n > 0; ++swap) {
        const s32 a = wqRand(0, 32767) % n, b = wqRand(0, 32767) % n;
        const s32 t = chosen[a];
        chosen[a] = chosen[b], chosen[b] = t;
    }
    bool taken[70] = {};
    for (s32 k = 0; k < n; ++k) {
        const category_list& c = categories[chosen[k]];
        s32 at = wqRand(0, 32767) % c.count;
        // If the passage is taken, the next free one in the category is used, wrapping at its end.
        // No set asks a category for more passages than it has, so a free one is found.
        for (s32 tries = 0; tries < c.count && taken[passage_of(chosen[k], at)]; ++tries) at = (at + 1) % c.count;
        const s32 passage = passage_of(chosen[k], at);
        taken[passage] = true;
        // Our passages stand for the course's passage numbers in turn.
        add_passage(passage % s32(passage_text_count));
    }
    G.km = 0.0f;
    G.word = 0;
    G.run_frames = 0;
    G.correct_keys = 0;
    G.end_flag = G.word_count == 0 ? 1 : 0;   // no words: the run ends at once
    // The ribbon starts one character on, so the first cursor stands that much left of the origin.
    G.scroll = reading_char_width();
    G.reference = marathon_reference_frames(G.length);
    G.level = minigame_option_byte(2, 8);
    G.start_speed = G.speed = marathon_start_speed(G.level);
    G.end_speed = marathon_end_speed(G.level);
    word_begin();
    // x grows from word to word, so the first word past the right edge ends the loop.
    for (s32 i = 0; i < G.word_count && screen_x(g_marathon_words[i]) < 640.0f; ++i) measure(g_marathon_words[i]);
}

f32 marathon_typed_x(const marathon_word& w) { return typed_x(w); }

// Counts the typed words and those after them whose start has passed the origin: with 10 typed, a
// scroll of 900 and the next words at 850 and 920, the result is 11.
s32 marathon_words_reached() {
    const s32 typed = G.word < G.word_count ? G.word : G.word_count;
    s32 n = typed;
    for (s32 i = typed; i < G.word_count && g_marathon_words[i].x < G.scroll; ++i) ++n;
    return n;
}

// Compares the cursor, not the word's start, with the fail line: left of it the run ends, within
// 100 pixels of it the player is warned. Typing therefore moves the player away from the line even
// within a word.
void minigame5_check_pace() {
    const marathon_word* w = current();
    if (!w) return;
    const f32 cursor = typed_x(*w) + screen_x(*w);
    if (cursor < G.fail_x) {
        G.end_flag = 1;
    } else if (cursor >= G.fail_x + 100.0f) {
        sound_play_cue(0x3030a9);
        G.warning = 0;
    } else if (!G.warning) {
        // The flag makes this cue sound once on entering the strip; moving clear of it arms the
        // cue again.
        sound_play_cue(0x2130a9);
        G.warning = 1;
    }
}

// Prepares the words in view for drawing and works out the distance, so it must run before
// draw_words in a frame. A word gets its models on coming into view and loses them 128 pixels
// after leaving on the left.
void minigame5_update_distance() {
    for (s32 i = 0; i < G.word_count; ++i) {
        marathon_word& w = g_marathon_words[i];
        const f32 sx = screen_x(w);
        // The words behind this one lie further right still.
        if (sx >= 640.0f) break;
        if (sx + w.width + 128.0f >= 0.0f) {
            typing_prompt_build(&w.prompt, &context());
            if (!w.caption_models[0]) {
                book_glyphs_make(w.caption_models, 64, w.caption, 2, G.model_counter);
                if (g_typing_input_mode == 'K') book_glyphs_make(w.reading_models, 64, typing_prompt_text(&w.prompt), 1, G.model_counter);
            }
        } else {
            // A zero in the first place is enough: the drawing loops stop at it, and the test
            // above takes it as having no models.
            w.caption_models[0] = 0;
            w.reading_models[0] = 0;
        }
    }
    // Time stands still once the run has ended, though the closing states still call this.
    if (!G.end_flag) ++G.run_frames;
    // With all words typed there is no current word to measure from, so the full distance is set
    // directly.
    if (all_typed() && G.word_count > 0) {
        G.km = marathon_km_finished;
    } else if (const marathon_word* w = current()) {
        // Distance follows what has been typed, not the scroll, so an idle player gains none while
        // the ribbon moves.
        G.km = marathon_distance_km(w->x + typed_x(*w), G.length);
    }
}

// One frame of the game. State 0 sets up the course, 1 is the run, 2 the wait after being caught
// and 3 the wait after a finish; state 4 falls to the default, which hands over to the runner's
// end step. The other states go on to update and draw the course.
void minigame5_main_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    // A different serial means a new task, so nothing of the last run is carried over.
    if (G.serial != task->serial) {
        G = marathon_game{};
        G.serial = task->serial;
    }
    if (a->timer < 215999) ++a->timer;
    switch (G.state) {
    case 0:
        minigame5_setup_course();
        G.state = 1, a->timer = 0, G.streak = 0, G.warning = 0, G.milestone = 0;
        break;
    case 1:
        // Judged before this frame's key, on the position the last frame left.
        minigame5_check_pace();
        if (G.end_flag) {
            a->timer = 0;
            // Only a course with words, all of them typed, sets the outcome to 0, which the record
            // and the book take as finished.
            if (all_typed() && G.word_count > 0) g_round_outcome = 0, G.state = 3;
            else G.state = 2;
        } else {
            if (G.word_frames < 65535) ++G.word_frames;
            type_step();
            G.scroll += G.speed;
            // Worked out from the new scroll and used from the next frame on.
            G.speed = marathon_speed(G.start_speed, G.end_speed, G.scroll, G.length);
            if (G.milestone) sound_play_cue(0x30a9), G.milestone = 0;
        }
        break;
    case 2:
        // The timer was set to 0 when this state was entered, so these are frames since the runner
        // was caught.
        if (a->timer == 5) sound_play_cue(0x80000000), sound_play_cue(0x80000001);
        else if (a->timer == 10) sound_play_cue(0x2f16a9);
        else if (a->timer == 50) sound_play_cue(0x34a9);
        else if (a->timer == 70) sound_play_cue(0x3516a9);
        else if (a->timer == 100) sound_play_cue(0x80000001), sound_play_cue(0x3516a9);
        else if (a->timer == 140) sound_play_cue(0x200001a3);
        if (a->timer >= 260) a->timer = 0, G.state = 4;
        break;
    case 3:
        if (a->timer >= 60) a->timer = 0, G.state = 4;
        break;
    default:
        marathon_zombies_dismiss();
        G.book.phase = 0;
        g_event_flags[minigame_flag_quit] = 1;
        minigame_round_end(a);
        task->update = minigame_runner_end_step;
        // Returns before the drawing, as the round is over and the task has its next step.
        return;
    }
    const s32 k1 = s32(G.km);
    minigame5_update_distance();
    const s32 k2 = s32(G.km);
    // Set when the whole kilometres rise to a multiple of 5, such as 9.98 to 10.01; state 1 plays
    // the cue in the next frame and clears it.
    if (k2 > k1 && k2 % 5 == 0) G.milestone = 1;
    // The zombies move on while the run lasts and attack after a failed end; after a finish
    // neither is called.
    if (!G.end_flag) marathon_zombies_update();
    else if (!(all_typed() && G.word_count > 0)) marathon_zombies_attack();
    draw_course();
    // The HUD: the run's time and the distance as kk.mmm.
    book_sheet_draw(book_picture_label_km, 72.0f, 14.0f, 1.0f);
    book_sheet_draw(book_picture_label_time, 440.0f, 14.0f, 1.0f);
    book_hud_draw_time(book_time_of(minigame5_marathon_time(G.run_frames, G.reference)), 400.0f, 40.0f, 1.0f);
    // Rounded to whole metres before splitting, so both fields agree: 12.3456 km is 12346 metres,
    // drawn as 12 and 346.
    const s32 metres = s32(G.km * 1000.0f + 0.5f);
    book_hud_draw_number((metres / 1000) % 100, 2, 40.0f, 40.0f);
    book_hud_draw_number(metres % 1000, 3, 80.0f, 40.0f, true);
    draw_words();
}

void minigame5_result_step(task_header* task) {
    actor* a = as_actor(task);
    g_current_actor = a;
    // Done on the first call only, so that one run enters the records once; later calls just move
    // the book on.
    if (!G.recorded) record_and_open_book(), G.recorded = 1;
    results_book_step(G.book, a);
}
