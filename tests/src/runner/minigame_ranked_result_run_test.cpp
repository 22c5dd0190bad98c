// The ranked results of mini game 7 and of one-player mini game 17, headless from the hub over
// the pack the build wrote. Each play is ended quickly (game 7 on the lock of a binding
// window's zombie, game 17 by taking its lives) with a score that takes a row of an emptied
// list. The book opens and turns with its four cues and its page models; the first page shows
// the game's figures (its labels, the five grade thresholds, game 7's fatal word and headings);
// the second the list with the history graph, where the name typed on it is stored in the row
// the score took.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "book_page_models.h"
#include "minigame17_game.h"
#include "minigame7_game.h"
#include "minigame_play.h"
#include "minigame_services.h"
#include "model_watch.h"
#include "picture_watch.h"
#include "rank_layout.h"
#include "rank_pictures.h"
#include "task_tree.h"
#include "typing_records.h"
#include "user_data.h"
#include "word_target.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;
using namespace minigame_play;

constexpr u32 cue_open = 0x36a9, cue_to_page2 = 0x136a9, cue_to_end = 0x236a9, cue_closed = 0x336a9;
constexpr u32 book_cues[4] = { cue_open, cue_to_page2, cue_to_end, cue_closed };
constexpr const char* ken = "\x82\xaf\x82\xf1";   // けん, "ken" typed in romaji

rank_record& minigame_record(u32 slot) {
    return *reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset + slot * sizeof(rank_record));
}

// What one frame drew and played: the menu font's capitals in draw order, every picture, every
// model, and the cues.
struct FrameDraws {
    std::string capitals;
    std::multiset<u32> pictures, models, cues;
};
std::vector<u32> g_models;
void keep_model(u32 model) { g_models.push_back(model); }

FrameDraws run_frame(Runner& r) {
    g_models.clear();
    r.run(1);
    FrameDraws d;
    for (const auto& c : r.last_calls()) {
        if (c.second.empty()) continue;
        const u32 id = u32(s32(c.second[0]));
        if (c.first == "sound_play_cue") d.cues.insert(id);
        if (c.first != "sprite_draw_params" && c.first != "sprite_draw_uv") continue;
        d.pictures.insert(id);
        if (id >= picture_rank_capital0 && id < picture_rank_capital0 + 26u) d.capitals += char('A' + (id - picture_rank_capital0));
    }
    d.models.insert(g_models.begin(), g_models.end());
    return d;
}

size_t count_of(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Every glyph model of a row drawn in the frame.
bool row_drawn(const s32* row, const FrameDraws& d) {
    if (!row || !row[0]) return false;
    for (u32 j = 0; j < 64 && row[j]; ++j)
        if (!d.models.count(u32(row[j]))) return false;
    return true;
}

// The result from its first frame to the hub: the frames of each state seen, the cues heard, the
// page models drawn while turning, and the name typed on the second page ("ken", Enter, Up to
// yes, Enter). `page1` and `page2` are the last frame of each page before it was left.
struct BookRun {
    std::multiset<u32> cues;
    bool turned_pages = false;
    FrameDraws page1, page2;
    bool page1_checked = false;   // what `check_page1` held on the first page's last frame
    u32 name_state_after = 99;
};

BookRun read_the_book(Runner& r, actor* controller, const ranked_result& result,
                      bool (*check_page1)(const FrameDraws&) = nullptr) {
    BookRun b;
    // The frame that made the result the controller's update may have run its set-up.
    for (const auto& c : r.last_calls())
        if (c.first == "sound_play_cue" && !c.second.empty()) b.cues.insert(u32(c.second[0]));
    model_watch::Watch models;
    models.on_draw = keep_model;
    bool named = false;
    const u32 serial = controller->task.serial;
    const auto live = [&] { return task_checked(&controller->task, serial) != nullptr; };
    for (u32 n = 0; n < 2000 && live(); ++n) {
        const s16 state = controller->state;
        const FrameDraws d = run_frame(r);
        if (!live()) {
            b.cues.insert(d.cues.begin(), d.cues.end());
            break;
        }
        b.cues.insert(d.cues.begin(), d.cues.end());
        if ((state == ranked_result_opening || state == ranked_result_turning) &&
            (d.models.count(book_model_left_face) || d.models.count(book_model_right_face)))
            b.turned_pages = true;
        if (state == ranked_result_page1 && controller->state == ranked_result_page1) {
            b.page1 = d;
            b.page1_checked = check_page1 && check_page1(d);
            if (n % 20 == 0) r.press(r.frame(), game_runner::scan_enter);
        }
        if (state != ranked_result_page2 || controller->state != ranked_result_page2) continue;
        b.page2 = d;
        if (!named && result.name_state == 1) {
            named = true;
            type_name_ken(r);
            b.name_state_after = result.name_state;
            continue;
        }
        if (n % 20 == 0) r.press(r.frame(), game_runner::scan_enter);
    }
    return b;
}

void expect_book(const BookRun& b, const ranked_result& result, u32 slot) {
    for (u32 cue : book_cues) EXPECT_EQ(b.cues.count(cue), 1u) << "cue " << std::hex << cue;
    EXPECT_TRUE(b.turned_pages) << "no page model turned";
    EXPECT_EQ(count_of(b.page1.capitals, "PTS"), 5u) << "the five grade thresholds; capitals " << b.page1.capitals;
    EXPECT_EQ(b.name_state_after, 0u) << "the name was not confirmed";
    ASSERT_LT(result.row, rank_record_rows);
    const rank_entry& row = minigame_record(slot).rows[result.row];
    EXPECT_EQ(std::string(row.name, strnlen(row.name, sizeof row.name)), ken) << "the typed name in row " << result.row;
    // The second page: the list's plays and the history graph under it.
    EXPECT_NE(b.page2.capitals.find("PLAYS"), std::string::npos) << b.page2.capitals;
    EXPECT_TRUE(b.page2.pictures.count(picture_rank_point_few) || b.page2.pictures.count(picture_rank_point_many))
        << "no history point";
}

// A zombie whose word lies in a binding window that shows: its first key is the fatal lock.
bool not_bound(const actor* a) { return !minigame7_in_binding_window(minigame_target_owner_get(const_cast<actor*>(a))); }

TEST(MinigameRankedResultRun, HeadingWindowsBookShowsTheFatalWordAndKeepsTheName) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_unlocked_game(r, 7));
    picture_watch::Watch pictures;
    const auto locked = [] { return g_minigame7.controller && g_minigame7.controller->state == 3; };
    for (u32 frames = r.frame() + 6000; r.frame() < frames && !locked();) game_runner::type_next_word(r, not_bound);
    ASSERT_TRUE(locked()) << "no zombie of a binding window was locked";
    ASSERT_GE(g_minigame7.fatal_owner, 0);
    // An empty list, and a score that takes its first row.
    minigame_record(3) = rank_record{};
    g_players[0].awards[0] = 20;
    ASSERT_TRUE(r.run_until([] { return g_minigame7.controller && g_minigame7.controller->task.update == minigame7_result_step; }, 900))
        << "state " << (g_minigame7.controller ? g_minigame7.controller->state : -1) << " lives " << g_players[0].lives << " flag "
        << s32(g_event_flags[minigame_flag_ended]);
    // The fatal word, its heading and the first heading met, each glyph of them drawn.
    const auto glyph_rows = [](const FrameDraws& d) {
        return row_drawn(minigame7_result_glyph_row(0), d) && row_drawn(minigame7_result_glyph_row(1), d) &&
               row_drawn(minigame7_result_glyph_row(2), d);
    };
    const BookRun b = read_the_book(r, g_minigame7.controller, g_minigame7.result, glyph_rows);
    ASSERT_TRUE(r.run_until(in_hub, 300)) << "game 7 did not come back to the hub";
    expect_book(b, g_minigame7.result, 3);
    EXPECT_EQ(g_minigame7.result.row, 0u);
    EXPECT_EQ(u32(minigame_record(3).rows[0].value) & rank_value_mask, 20u);
    // Page 1: its figures' labels, how the play ended, the fatal word after its heading and the
    // heading of the binding window met.
    for (const char* label : { "SCORE", "WORDS", "BOUND", "WRONGWORD" })
        EXPECT_NE(b.page1.capitals.find(label), std::string::npos) << label << " in " << b.page1.capitals;
    EXPECT_TRUE(b.page1_checked) << "the fatal word, its heading or the heading list was not drawn";
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_TRUE(r.lines_with("halted").empty());
}

TEST(MinigameRankedResultRun, FallingWordsBookShowsTheTotalsAndKeepsTheName) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(to_unlocked_game(r, 17));
    ASSERT_EQ(g_minigame17.mode, 0);
    picture_watch::Watch pictures;
    // A few words typed (and a few keys missed), then the lives taken: the play ends.
    ASSERT_TRUE(r.run_until([] { return minigame_targets_count() > 0; }, 300));
    for (u32 end = r.frame() + 600; r.frame() < end && minigame17_record_score(0) == 0;) game_runner::type_next_word(r);
    r.run(r.type("qqq", r.frame() + 1, 3) - r.frame());
    minigame_record(8) = rank_record{};
    g_players[0].lives = 0;
    ASSERT_TRUE(r.run_until([] { return g_minigame17.controller && g_minigame17.controller->task.update == minigame17_solo_result_step; },
                            1200));
    actor* controller = g_minigame17.controller;
    const BookRun b = read_the_book(r, controller, g_minigame17.result);
    ASSERT_TRUE(r.run_until(in_hub, 300)) << "game 17 did not come back to the hub";
    expect_book(b, g_minigame17.result, 8);
    EXPECT_GT(u32(minigame_record(8).rows[0].value) & rank_value_mask, 0u);
    for (const char* label : { "TOTAL", "SCORE", "BONUS", "STAGES", "WEAKKEYS" })
        EXPECT_NE(b.page1.capitals.find(label), std::string::npos) << label << " in " << b.page1.capitals;
    EXPECT_EQ(pictures.faults(), "");
}

} // namespace
