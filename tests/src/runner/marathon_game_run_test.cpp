// The marathon played headless from the hub: words typed right and wrong pull the ribbon, then
// the runner stops, drifts to the fail line and the run ends where it is; the distance ranks
// below every finished run and the book returns to the hub.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>

#include "actor_record.h"
#include "book_page_models.h"
#include "camera_slots.h"
#include "model_bank.h"
#include "rank_pictures.h"
#include "marathon_game.h"
#include "marathon_zombies.h"
#include "minigame_play.h"
#include "book_pictures.h"
#include "minigame_pictures.h"
#include "picture_watch.h"
#include "typing_matcher.h"
#include "user_data.h"

namespace {

using namespace minigame_play;

bool running() { return g_marathon_game.state == 1; }

std::set<u32> g_models_drawn, g_models_unloaded;
void watch_model(const char*, u32 id, f32) { (model_slot_loaded(id) ? g_models_drawn : g_models_unloaded).insert(id); }

// The middle of the zombies' lane (x 40 to -30 at z -309) seen from the displayed camera: in
// front of the eye and inside the view's width.
bool lane_in_view() {
    const f32* v = g_camera_slots[g_camera_index].view;
    const f32 p[3] = { 5.0f, 6.0f, -309.0f };
    f32 c[3];
    for (u32 k = 0; k < 3; ++k) c[k] = p[0] * v[k] + p[1] * v[4 + k] + p[2] * v[8 + k] + v[12 + k];
    return c[2] < 0.0f && std::fabs(c[0] / c[2]) < 0.5f;
}

void unlock_all() {
    const u16 all = 0x3FFF;
    std::memcpy(g_user_data + user_data_minigame_unlock, &all, sizeof all);
    g_scene_state = stage_state_restart;
    g_minigame_menu.count = 0;
}

TEST(MarathonGameRun, ARunThatFallsBehindEndsAtTheFailLineAndRanksByDistance) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    unlock_all();
    rank_record* list = reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset + 2 * sizeof(rank_record));
    *list = rank_record{};
    list->rows[0].value = 700000;   // one finished run of about two hours
    ASSERT_TRUE(r.run_until(in_hub, 300));
    picture_watch::Watch pictures;
    start_game(r, 5);
    if (HasFatalFailure()) return;
    // Keys counted before the run (during the countdown) are not the run's.
    g_typing_key_stats[u8('Z')] = 500;
    ASSERT_TRUE(r.run_until(running, 30));
    const marathon_game& G = g_marathon_game;
    for (u32 i = 0; i < kana_unit_count; ++i) EXPECT_EQ(g_typing_key_stats[i], 0u) << "key " << i << " counted before the run";
    ASSERT_GT(G.word_count, 20);
    EXPECT_GT(G.reference, 0.0);

    // The first word, near the origin, carries a zombie of the game's spawn data.
    r.run(2);
    actor* first = actor_ref_get(g_marathon_words[0].zombie);
    ASSERT_NE(first, nullptr) << "no zombie for the first word";
    EXPECT_EQ(first->hp, 100);
    EXPECT_GE(first->pos[0], -30.0f);
    EXPECT_LE(first->pos[0], 40.0f);
    EXPECT_EQ(actor_ref_get(g_marathon_words[20].zombie), nullptr) << "a word far ahead has none yet";
    // The area's camera looks along the lane: the zombie stands in view, near enough to be seen
    // coming (up the street it stood over 300 units away).
    r.run(1);
    const f32* eye = g_camera_slots[0].pose.eye;
    const f32 dx = first->pos[0] - eye[0], dz = first->pos[2] - eye[2];
    EXPECT_LT(std::sqrt(dx * dx + dz * dz), 120.0f) << "eye " << eye[0] << "," << eye[1] << "," << eye[2];
    EXPECT_LT(first->view_pos[2], 0.0f) << "in front of the eye";
    EXPECT_LT(std::fabs(first->view_pos[0] / first->view_pos[2]), 0.5f) << "inside the view's width";
    EXPECT_TRUE(lane_in_view());

    char missed_on = 0;
    for (s32 n = 0; n < 12 && running(); ++n) {
        const marathon_word& w = g_marathon_words[G.word];
        if (n == 1) {
            // A right key knocks a part off the word's zombie; the last key kills it.
            actor* z = actor_ref_get(w.zombie);
            ASSERT_NE(z, nullptr) << "the current word has no zombie";
            const actor_ref ref = w.zombie;
            const std::string text(w.prompt.text, w.prompt.text_length);
            std::string key = text.substr(0, 1);
            key[0] = char(key[0] >= 'A' && key[0] <= 'Z' ? key[0] - 'A' + 'a' : key[0]);
            r.run(r.type(key, r.frame() + 1, 2) - r.frame() + 1);
            z = actor_ref_get(ref);
            ASSERT_NE(z, nullptr);
            u32 lost = 0;
            for (const actor_part& part : z->parts) lost += (part.part_flags & actor_part_lost) ? 1 : 0;
            EXPECT_EQ(lost, 1u) << "one part off for one right key";
            EXPECT_LT(z->hp, 100) << "the key's hit reached the zombie";
            std::string rest = text.substr(1);
            for (char& c : rest) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
            r.run(r.type(rest, r.frame() + 1, 2) - r.frame() + 1);
            if (actor* dead = actor_ref_get(ref)) {
                EXPECT_LE(dead->hp, 0);
                EXPECT_TRUE(dead->flags & 0x4000000u) << "the finished word's zombie dies";
            }
            continue;
        }
        std::string rest(w.prompt.text + w.prompt.typed_length, w.prompt.text + w.prompt.text_length);
        for (char& c : rest) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        if (n == 4) {
            const s32 keys = G.correct_keys;
            missed_on = rest.empty() ? 0 : char(rest[0] - 'a' + 'A');
            r.run(r.type("q", r.frame() + 1, 2) - r.frame() + 1);
            EXPECT_EQ(G.correct_keys, keys) << "a wrong key types nothing";
        }
        r.run(r.type(rest, r.frame() + 1, 2) - r.frame() + 1);
        // Typing ahead keeps the cursor at most 48 left of the origin.
        const marathon_word& now = g_marathon_words[G.word];
        EXPECT_LE(G.origin_x - G.scroll + now.x, G.origin_x - 48.0f + 1.0f);
    }
    ASSERT_EQ(G.word, 12);
    const f32 km = G.km;
    EXPECT_GT(km, 0.0f);
    // Stopping lets the cursor drift to the fail line.
    ASSERT_TRUE(r.run_until([] { return g_marathon_game.state == 2; }, 2000)) << G.state;
    EXPECT_FLOAT_EQ(G.km, km);
    // The zombies near the runner strike once the run has failed; the end dismisses them all.
    r.run(1);
    u32 striking = 0, listed = 0;
    for (const actor_ref& ref : g_marathon_zombies.entries) {
        const actor* z = actor_ref_get(ref);
        if (!z) continue;
        ++listed;
        if (z->pos[0] >= -10.0f && z->pos[0] <= 20.0f && z->state != 10) EXPECT_EQ(z->state, 1) << z->pos[0];
        striking += z->state == 1;
    }
    EXPECT_GT(striking, 0u) << listed << " zombies listed";
    ASSERT_TRUE(r.run_until([] { return g_marathon_game.state == 4 || g_marathon_game.book.phase == 1; }, 400));
    r.run(2);
    // The area's ending (the finish frames, until the book) keeps the lane in view.
    u32 ending_frames = 0;
    for (u32 f = 0; f < 600 && g_marathon_game.book.phase == 0; ++f) {
        ASSERT_TRUE(lane_in_view()) << "the camera turned from the lane " << f << " frames into the ending";
        ending_frames += g_event_flags[minigame_flag_ended] ? 1 : 0;
        r.run(1);
    }
    EXPECT_GT(ending_frames, 100u);
    for (const actor_ref& ref : g_marathon_zombies.entries)
        if (const actor* z = actor_ref_get(ref)) EXPECT_TRUE(z->state == 10 || z->state == 6) << z->state;
    for (s32 i = 0; i < G.word_count; ++i) EXPECT_EQ(g_marathon_words[i].zombie.task, nullptr) << i;
    ASSERT_TRUE(r.run_until([] { return g_marathon_game.book.phase == 1; }, 1500));
    {
        // The book's summary on its paper: the distance's digits (the grade draws a 5); its
        // covers and pages, loaded; the statistics page with the run's figures.
        picture_watch::Watch book;
        g_models_drawn.clear();
        g_models_unloaded.clear();
        model_bank_set_draw_watch_for_test(watch_model);
        r.run(90);
        EXPECT_TRUE(book.drawn(book_picture_paper)) << "the book on a black screen";
        const s32 metres = s32(km * 1000.0f);
        for (s32 digit : { metres % 10, metres / 10 % 10, metres / 100 % 10 })
            if (digit != 5) EXPECT_TRUE(book.drawn(u32(minigame_picture_score_digit0 + digit))) << metres;
        for (u32 model : book_model_ids) EXPECT_TRUE(g_models_drawn.count(model)) << "book model " << model;
        // Ranked second: the silver medal on its ribbon beside the banner, and no other mark.
        for (u32 model : book_single_model_ids)
            EXPECT_EQ(g_models_drawn.count(model), model == 7076u || model == 7079u ? 1u : 0u) << "mark " << model;
        EXPECT_TRUE(g_models_unloaded.empty()) << "a model drawn unloaded: " << *g_models_unloaded.begin();
        const book_statistics& s = G.statistics;
        EXPECT_EQ(s.typed, 12);
        EXPECT_GT(s.words, 12) << "the word the runner failed on was reached";
        EXPECT_EQ(s.marked_row, 4);
        EXPECT_GT(s.accuracy, 80);
        EXPECT_GT(s.per_key.seconds * 100 + s.per_key.hundredths, 0);
        ASSERT_GE(s.weak_count, 1u) << "a wrong key was typed";
        s32 shares = 0;
        for (u32 i = 0; i < s.weak_count; ++i) shares += s.weak[i].share;
        EXPECT_GE(shares, 95) << "the listed keys share the misses";
        EXPECT_LE(shares, 100);
        // The run's one miss weighs 20 keys on the letter it was made on, which leads; every
        // key typed on a letter adds one, so the letters typed most follow it.
        const char lead[3] = { char(0x82), char(0x60 + (missed_on - 'A')), 0 };
        EXPECT_STREQ(s.weak[0].sjis, lead) << "the run's miss is not the weakest key";
        for (u32 shown : { u32(picture_rank_sheet), u32(picture_rank_capital0 + ('W' - 'A')) })
            EXPECT_TRUE(book.drawn(shown)) << "statistics page: picture " << shown;
        // The records page: the list's rows and its plays.
        r.press(r.frame(), game_runner::scan_enter);
        r.run(80);
        EXPECT_EQ(results_book_visible_page(G.book), 1);
        EXPECT_TRUE(book.drawn(u32(picture_rank_capital0 + ('P' - 'A')))) << "records page";
        EXPECT_EQ(book.faults(), "");
        model_bank_set_draw_watch_for_test(nullptr);
    }
    EXPECT_EQ(G.result.grade, 4);
    EXPECT_EQ(G.result.key, -1 - s32(km * 1000.0f));
    ASSERT_TRUE(book_to_hub(r, G.book)) << "the book did not return to the hub";
    ASSERT_EQ(G.result.rank_position, 1) << "below the finished run";
    EXPECT_EQ(list->rows[G.result.rank_position].value, -1 - s32(km * 1000.0f));
    for (s32 row = 0; row < G.result.rank_position; ++row) EXPECT_GT(list->rows[row].value, 0) << "finished runs stay above";
    EXPECT_EQ(list->history[0], 4);
    EXPECT_EQ(pictures.faults(), "");
    for (u32 shown : { u32(book_picture_paper), u32(book_picture_fail_line), u32(book_picture_label_km), u32(book_picture_rank0 + 1) })
        EXPECT_TRUE(pictures.drawn(shown)) << "picture " << shown;
    EXPECT_FALSE(pictures.drawn(book_picture_finish)) << "an unfinished run";
    EXPECT_TRUE(r.lines_with("halted").empty());
}

// A player reads the first word before typing it: left untyped, the run drifts to the fail line
// no sooner than six seconds after the start at level 1 (the ribbon's slack once ended it after
// three, so a player at the keyboard saw the run end "right after the countdown").
TEST(MarathonGameRun, AnUntypedRunLeavesSecondsBeforeTheFailLine) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    unlock_all();
    ASSERT_TRUE(r.run_until(in_hub, 300));
    start_game(r, 5);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(r.run_until(running, 30));
    const marathon_game& G = g_marathon_game;
    ASSERT_EQ(G.level, 1);
    ASSERT_TRUE(r.run_until([] { return g_marathon_game.state == 2; }, 3000)) << G.state;
    EXPECT_GE(G.run_frames, 6 * 60);
    EXPECT_EQ(G.word, 0);
    EXPECT_EQ(G.km, 0.0f);
}

} // namespace
