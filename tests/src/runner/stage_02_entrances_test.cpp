// Story stage 2's trio entrances played headless over the pack the build wrote. The run
// resumes at area 11: the rider stands while the mount waits unseen for its flag, then the
// mount turns, springs with the rider and carries it off, and both end and leave the shared
// record; the trio comes with two figures, members 0 and 4 fling them away, the title card
// plays and ends, and the fight (the first form: 180 life, 30 a real word) is typed down in six
// words. Area 13 follows with every flag of the stage already up: its mount leaves unbidden,
// its trio throws, shows its card and fights in the second form, and after six more words
// the stage goes on to its chain. Each form opens its VS Boss chapter; every model drawn
// meanwhile is loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "../../../tools/content/stage_scripts/story_stages.h"   // and with it stage 2's entrance areas
#include "actor_record.h"
#include "boss45.h"
#include "boss45_content.h"
#include "boss45_trio_typing.h"
#include "event_script.h"
#include "game_runner.h"
#include "word_typing.h"
#include "model_bank.h"
#include "stage_progress.h"
#include "stage_services.h"
#include "task_tree.h"

namespace {

using game_runner::Runner;

u32 tasks_with(void (*update)(task_header*)) {
    u32 n = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == update) ++n;
    return n;
}

actor* first_with(void (*update)(task_header*)) {
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->alive && t->update == update) return actor_of(t);
    return nullptr;
}

bool card_running() { return tasks_with(boss45_title_card_update) > 0; }

std::set<u32> g_drawn, g_unloaded;
void watch_draws(const char*, u32 id, f32) {
    g_drawn.insert(id);
    if (!model_slot_loaded(id) && model_group_of(id) != model_group_none) g_unloaded.insert(id);
}
struct DrawWatch {
    DrawWatch() { g_drawn.clear(), g_unloaded.clear(), model_bank_set_draw_watch_for_test(watch_draws); }
    ~DrawWatch() { model_bank_set_draw_watch_for_test(nullptr); }
};

// The mount and the rider of one area: waiting (only while its flag is down), then carried
// off; both end and free their slots. `flag_down` says whether the area starts with flag 3 down.
void mount_takes_the_rider_away(Runner& r, bool flag_down) {
    ASSERT_TRUE(r.run_until([] { return first_with(boss45_mount_update) && first_with(boss45_rider_update); }, 600))
        << "no mount and rider";
    if (flag_down) {
        r.run(20);
        const actor* mount = first_with(boss45_mount_update);
        EXPECT_EQ(mount->state, 0) << "the mount went before its flag";
        EXPECT_EQ(g_event_flags[wqcontent::kStage02MountFlag], 0);
    }
    ASSERT_TRUE(r.run_until([] { const actor* m = first_with(boss45_mount_update); return m && m->state == 2; }, 400))
        << "the mount never sprang";
    ASSERT_TRUE(r.run_until([] { return !first_with(boss45_mount_update) && !first_with(boss45_rider_update); }, 400))
        << "the mount and rider never left";
    EXPECT_EQ(g_boss45.escorts[0], nullptr) << "the ended mount is still in the shared record";
    EXPECT_EQ(g_boss45.members[0], nullptr) << "the ended rider is still in the shared record";
}

// Types the stragglers' words that come up the street until `done`, at most `frames` frames.
template <typename Done>
bool typing_stragglers_until(Runner& r, Done done, u32 frames) {
    const u32 cap = r.frame() + frames;
    while (!done() && r.frame() < cap)
        if (!game_runner::type_straggler_word(r)) r.run(1);
    return done();
}

// The trio's entrance: two figures held, thrown and flying (the stragglers that came with the
// mount typed down first); the card runs and ends; the fight.
void trio_enters(Runner& r, u8 form) {
    ASSERT_TRUE(typing_stragglers_until(
        r, [] { return tasks_with(boss45_member_update) == 3 && tasks_with(boss45_figure_update) == 2; }, 900))
        << "the trio and its figures never came";
    EXPECT_EQ(g_boss45.form, form);
    EXPECT_EQ(g_boss45.life, 180);
    EXPECT_EQ(g_boss45.phase, boss45_phase_entrance);
    actor* figures[2] = { g_boss45.escorts[0], g_boss45.escorts[1] };
    ASSERT_TRUE(figures[0] && figures[1]);
    ASSERT_TRUE(r.run_until([&] { return figures[0]->state == 2 && figures[1]->state == 2; }, 600)) << "never thrown";
    // Flying: thrown up and out to the left, then falling.
    const f32 x0 = figures[1]->pos[0], y0 = figures[1]->pos[1];
    r.run(20);
    EXPECT_LT(figures[1]->pos[0], x0 - 20.0f);
    EXPECT_GT(figures[1]->pos[1], y0);
    ASSERT_TRUE(r.run_until(card_running, 900)) << "the title card never came";
    ASSERT_TRUE(r.run_until([] { return !card_running(); }, 900)) << "the title card never ended";
    for (u32 id : boss45_title_models) EXPECT_EQ(g_drawn.count(id), 1u) << "card model " << id << " was not drawn";
    ASSERT_TRUE(r.run_until([] { return g_boss45.phase == boss45_phase_fight; }, 900)) << "the fight never started";
    EXPECT_EQ(tasks_with(boss45_figure_update), 0u) << "a thrown figure outlived its flight";
}

u32 type_down(Runner& r) {
    u32 words = 0;
    const u32 cap = r.frame() + 20000;
    while (g_boss45.phase == boss45_phase_fight && r.frame() < cap && g_players[0].lives > 0)
        words += boss45_typing::type_real_word_step(r);
    return words;
}

TEST(Stage2Entrances, MountRiderFiguresCardAndFightInBothForms) {
    Runner r;
    ASSERT_TRUE(r.start(61));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(2, wqcontent::kStage02FirstEntranceArea)) << "area " << g_area;
    const DrawWatch watch;

    mount_takes_the_rider_away(r, true);
    if (HasFatalFailure()) return;
    trio_enters(r, 0);
    if (HasFatalFailure()) return;
    // Reaching each form opens its VS Boss chapter (3 and 4, stage 2's two there).
    EXPECT_NE(stage_chapter_reached(3), 0u);
    EXPECT_EQ(stage_chapter_reached(4), 0u);
    EXPECT_EQ(type_down(r), 6u) << "180 life at 30 a word";
    ASSERT_GE(g_boss45.phase, boss45_phase_defeat);
    ASSERT_TRUE(r.run_until([] { return g_area == wqcontent::kStage02SecondEntranceArea; }, 1500))
        << "area 13 never came";

    mount_takes_the_rider_away(r, false);   // its flag is up from area 11
    if (HasFatalFailure()) return;
    trio_enters(r, 1);
    if (HasFatalFailure()) return;
    EXPECT_NE(stage_chapter_reached(4), 0u);
    EXPECT_EQ(type_down(r), 6u);
    ASSERT_TRUE(typing_stragglers_until(r, [] { return g_area == wqcontent::kStage02ChainArea; }, 1500))
        << "the chain's area never came";
    EXPECT_EQ(g_stage_end, 0u);

    EXPECT_TRUE(g_unloaded.empty()) << "model " << *g_unloaded.begin() << " drawn while its group is not loaded";
    for (const char* bad : { "event script halted", "boss 0x45", "is missing", "cannot be read", "has no entry" })
        EXPECT_TRUE(r.lines_with(bad).empty()) << r.lines_with(bad).front();
}

} // namespace
