// Phrase quiz survival played headless from the hub: the area's waves typed down while a phrase
// is on show and a life is lost on it, the goal clears the round, the result is graded by time
// and ranked, the missed phrase is kept with its meaning, and the book returns to the hub.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>

#include "minigame_play.h"
#include "phrase_quiz_game.h"
#include "rank_pictures.h"
#include "book_pictures.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "picture_watch.h"
#include "phrase_texts.h"
#include "typing_records.h"
#include "user_data.h"
#include "word_target.h"
#include "word_typing.h"

namespace {

using namespace minigame_play;

TEST(PhraseQuizRun, ALifeLostOnAPhraseIsReviewedAfterAClearedRound) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    rank_record* list = reinterpret_cast<rank_record*>(g_user_data + rank_minigames_offset + 7 * sizeof(rank_record));
    *list = rank_record{};
    ASSERT_TRUE(unlock_every_game(r));
    picture_watch::Watch pictures;
    start_game(r, 15);
    if (HasFatalFailure()) return;
    const phrase_quiz_game& G = g_phrase_quiz_game;
    ASSERT_TRUE(r.run_until([&G] { return G.state == 1; }, 30));
    player_record* rec = minigame_result_record();
    ASSERT_NE(rec, nullptr);
    EXPECT_EQ(rec->lives, 3) << "two extra lives and one";

    // The area's zombies carry phrases: the one on show is the phrase of a zombie's word, its
    // caption the whole phrase and its reading the marked word's. A life lost on it keeps it.
    const auto carrier = [] () -> const word_target* {
        for (actor* a : g_target_table) {
            const word_target* t = a ? target_of_actor(a) : nullptr;
            if (t && t->prompt.text_length && g_quiz_phrase.question_id >= 0 &&
                phrase_target_word(g_quiz_phrase.question_id / 8) &&
                t->prompt.caption == phrase_target_word(g_quiz_phrase.question_id / 8)->text)
                return t;
        }
        return nullptr;
    };
    ASSERT_TRUE(r.run_until([&] { return carrier() != nullptr; }, 600)) << "no zombie carries the phrase on show";
    const auto words_shown = [] {
        s32 n = 0;
        for (actor* a : g_target_table) n += a && target_of_actor(a) && target_of_actor(a)->prompt.text_length;
        return n;
    };
    ASSERT_TRUE(r.run_until([&] { return words_shown() == 2; }, 120)) << "the wave's two zombies carry words";
    r.run(2);
    const s32 lost_on = g_quiz_phrase.question_id;
    const word_target* t = carrier();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->prompt.reading, phrase_target_word(lost_on / 8)->reading);
    EXPECT_TRUE(t->flags & target_flag_minigame);
    EXPECT_EQ(g_quiz_phrase.word_count, 8);
    EXPECT_NE(std::string(t->prompt.caption).find(g_quiz_phrase.captions[1]), std::string::npos);
    r.run(2);
    rec->lives = 2;
    r.run(2);
    EXPECT_EQ(G.quiz.lives_lost, 1);
    EXPECT_EQ(G.quiz.history[0].question_id, lost_on);

    // A phrase typed to its end: its marked word's keys finish the zombie's word.
    const u32 finished_before = g_round_counters[round_words_finished];
    game_runner::type_next_word(r);
    EXPECT_GT(g_round_counters[round_words_finished], finished_before) << "the phrase's marked word was not typed to its end";

    for (u32 frames = 0; G.state == 1 && frames < 3000; ++frames) {
        if (frames == 40) r.run(r.type("q", r.frame() + 1, 2) - r.frame() + 1);   // a wrong key on the way
        game_runner::type_next_word(r);
    }
    ASSERT_EQ(G.state, 2) << "the goal ended the round";
    EXPECT_EQ(g_round_outcome, 0) << "cleared";
    ASSERT_TRUE(r.run_until([&G] { return G.recorded == 1; }, 1500));
    EXPECT_EQ(G.result_time, G.result_frames);
    EXPECT_EQ(G.grade, phrase_quiz_grade(G.result_frames));
    EXPECT_EQ(G.rank_position, 0);
    EXPECT_NE(G.meaning_models[0][0][0], 0) << "the missed phrase's meaning has its characters";
    EXPECT_NE(G.caption_models[0][1][0], 0);
    // The review page, once it lies open: the missed phrase's words and meaning drawn, the
    // grade table beside the summary, the title on the left page clear of the spine.
    ASSERT_TRUE(r.run_until([&G] { return G.book.page == 1 && G.book.flip_timer == 0; }, 300));
    // Each model drawn, with its distance along the view: the open pages stand 17 in front of
    // the eye, and what lies farther is hidden behind them.
    static std::map<u32, f32> models_drawn;
    models_drawn.clear();
    model_bank_set_draw_watch_for_test([](const char*, u32 id, f32) {
        f32 at[3] = {};
        matrix_get_position(at);
        models_drawn[id] = at[2];
    });
    r.run(1);
    model_bank_set_draw_watch_for_test(nullptr);
    for (u32 id : { u32(G.caption_models[0][1][0]), u32(G.meaning_models[0][0][0]) }) {
        ASSERT_TRUE(models_drawn.count(id)) << "the missed phrase's words and meaning: model " << id;
        EXPECT_GT(models_drawn[id], -17.0f) << "model " << id << " behind the open pages";
    }
    u32 grade_cells = 0;
    for (const auto& c : r.last_calls()) {
        if (c.second.size() < 4) continue;
        if (c.first == "sprite_draw_params" && u32(c.second[0]) == book_picture_review)
            EXPECT_LE(c.second[1] + 128.0, 318.0) << "the review's title over the spine";
        if (c.first == "sprite_draw_uv" && u32(c.second[0]) == picture_rank_sheet && c.second[1] >= 340.0 && c.second[2] >= 250.0 &&
            c.second[2] <= 360.0)
            ++grade_cells;
    }
    EXPECT_GE(grade_cells, 5u + 9u) << "the grade table's row numbers and the digits of 40, 50, 90 and 240";
    ASSERT_TRUE(book_to_hub(r, G.book)) << "the book did not return to the hub";
    EXPECT_EQ(list->rows[0].value, G.result_frames);
    EXPECT_EQ(list->history[0], G.grade);
    EXPECT_EQ(pictures.faults(), "");
    EXPECT_TRUE(pictures.drawn(book_picture_review) && pictures.drawn(book_picture_rank0));
    EXPECT_TRUE(pictures.drawn(u32(picture_rank_capital0 + ('P' - 'A'))) && pictures.drawn(picture_rank_sheet)) << "the records page";
    EXPECT_FALSE(pictures.drawn(book_picture_perfect)) << "a life was lost";
    EXPECT_TRUE(r.lines_with("halted").empty());
}

} // namespace

namespace {

// Nobody types: every life goes, and each life lost on a phrase keeps that phrase for the review.
TEST(PhraseQuizRun, ALostRoundKeepsThePhrasesThatCostItsLives) {
    Runner r;
    to_hub(r);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(unlock_every_game(r));
    start_game(r, 15);
    if (HasFatalFailure()) return;
    const phrase_quiz_game& G = g_phrase_quiz_game;
    ASSERT_TRUE(r.run_until([&G] { return G.state == 1; }, 30));
    ASSERT_TRUE(r.run_until([&G] { return G.state != 1; }, 20000)) << "the round did not end";
    EXPECT_NE(g_round_outcome, 0) << "lost";
    ASSERT_GT(G.quiz.lives_lost, 0);
    EXPECT_GE(G.quiz.history[0].question_id, 0) << "the first life was lost on no phrase";
    ASSERT_TRUE(r.run_until([&G] { return G.recorded == 1; }, 1500));
    EXPECT_NE(G.caption_models[0][0][0], 0) << "the first kept phrase has no characters";
    // A life lost again on the phrase already kept leaves its slot empty: no meaning of its own.
    for (s32 k = 0; k < G.quiz.lives_lost; ++k)
        if (G.quiz.history[k].word_count == 0) EXPECT_EQ(G.meaning_models[k][0][0], 0) << "slot " << k << " shows a meaning";
}

} // namespace
