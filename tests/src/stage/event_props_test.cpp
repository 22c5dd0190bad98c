// Props moved by event flags and the cargo boxes: the falling sign (its drop, and lying at -6 at
// once when the player skipped it), the gate whose bar lifts 40 frames after flag 107 whatever
// flag 108 does, the cargo boxes typeable only inside their carrier's window and breaking on
// their first shot into debris that does not bounce, and the carrier's count and handle.
#include "prop_fixture.h"

#include <cstring>

#include "debris.h"
#include "event_props.h"
#include "prop_kinds.h"
#include "skip_prompt.h"
#include "stage_props.h"
#include "typing_records.h"

using namespace prop_test;
using stage_test::g_cues;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

class EventProps : public Props {
protected:
    void SetUp() override {
        Props::SetUp();
        g_scene = 0;
        g_skip_prompt_used = 0;
        g_enemy_count = 0;
        g_frame_count_b = 1;
        for (actor_ref& r : g_cargo_carriers) r = {};
    }
    void TearDown() override {
        g_skip_prompt_used = 0;
        Props::TearDown();
    }
    // A prop of the kind as the generic constructor makes it.
    prop_record* spawn(s32 kind, s16 parameter = 0, u16 value = 9) {
        actor* s = make_actor(0, s16(value));
        s->variant = kind;
        s->model.model_type = parameter;
        prop_create(s);
        task_end(s);
        prop_record* made = nullptr;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t != &s->task && t->update == g_prop_kinds[kind].update) made = prop_of(t);
        return made;
    }
    static void task_end(actor* a) { a->task.update = [](task_header*) { task_end_current(); }; }
};

TEST_F(EventProps, TheSignDropsToMinusSixOrLiesThereAtOnceWhenSkipped) {
    for (u32 skipped : { 0u, 1u }) {
        SCOPED_TRACE(skipped);
        task_free_all();
        task_start_tree(nullptr);
        g_event_flags[109] = 0;
        g_skip_prompt_used = skipped;
        prop_record* p = spawn(13);
        ASSERT_NE(p, nullptr);
        frame();
        EXPECT_EQ(p->position[1], 0.0f);
        g_event_flags[109] = 1;
        g_cues.clear();
        frame();
        if (skipped) {
            EXPECT_EQ(p->position[1], -6.0f);
            EXPECT_EQ(p->state, 3) << "lying still, without the drop's wobble";
            EXPECT_TRUE(g_cues.empty()) << "no drop, no cue";
            continue;
        }
        EXPECT_EQ(p->state, 1);
        EXPECT_EQ(g_cues, (std::vector<u32>{ 0x19A9, 0x3517A9 }));
        s32 frames = 0;
        while (p->state == 1 && frames < 100) frame(), ++frames;
        EXPECT_EQ(frames, 25) << "v -= 0.02 a frame: below -6 on the 25th";
        EXPECT_EQ(p->position[1], -6.0f);
        EXPECT_EQ(p->amplitude, 0.4f);
        while (p->state == 2 && frames < 200) frame(), ++frames;
        EXPECT_EQ(p->state, 3);
        EXPECT_EQ(p->amplitude, 0.0f);
    }
}

TEST_F(EventProps, TheGateBarLifts40FramesAfterFlag107WhateverFlag108Does) {
    for (u8 second : { 0, 1 }) {
        SCOPED_TRACE(int(second));
        task_free_all();
        task_start_tree(nullptr);
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        prop_record* p = spawn(32);
        ASSERT_NE(p, nullptr);
        frame();
        g_event_flags[107] = 1;
        g_event_flags[108] = second;
        for (s32 f = 1; f < 40; ++f) frame();
        EXPECT_EQ(p->angles[0], 0) << "the bar waits";
        EXPECT_EQ(p->angles[1], 0x4000 + 39 * 0x200 > 0x8000 ? 0x8200 : 0x4000 + 39 * 0x200);
        EXPECT_EQ(p->phase, second ? 0x8000 + 33 * 0x200 : 0x8000) << "leaf 2 stops past 0xC000";
        frame();
        EXPECT_EQ(p->angles[0], 0x200);
        for (s32 f = 0; f < 20; ++f) frame();
        EXPECT_EQ(p->angles[0], 0x1200) << "stops once past 0x1000";
    }
}

class Cargo : public EventProps {
protected:
    std::vector<prop_record*> boxes() {
        std::vector<prop_record*> out;
        for (task_header* t = task_get_root()->first_pre; t; t = t->next)
            if (t->update == prop_cargo_run) out.push_back(prop_of(t));
        return out;
    }
};

TEST_F(Cargo, TheCarrierLoadsItsVariantsBoxesAndCountsToAtMost25) {
    struct Case { s16 variant; u32 boxes; u32 enemies_before; s32 count; };
    const Case cases[] = { { 0, 4, 0, 1 }, { 1, 5, 7, 8 }, { 2, 3, 40, 25 }, { 3, 0, 0, 0 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        task_free_all();
        task_start_tree(nullptr);
        target_slots_clear();
        g_enemy_count = c.enemies_before;
        prop_record* carrier = spawn(67, c.variant);
        ASSERT_NE(carrier, nullptr);
        EXPECT_EQ(boxes().size(), c.boxes);
        EXPECT_EQ(carrier->count, c.count);
        if (c.boxes) EXPECT_EQ(actor_ref_get(g_cargo_carriers[c.variant]), &carrier->head);
    }
}

// The carrier counts one enemy while it flies and takes it back when it ends at the first
// section change, so the script's enemy-count waits pass after it; one that loaded nothing
// takes nothing.
TEST_F(Cargo, TheCarrierTakesItsEnemyCountBackWhenItEnds) {
    for (s16 variant : { s16(0), s16(2), s16(3) }) {
        SCOPED_TRACE(variant);
        task_free_all();
        task_start_tree(nullptr);
        target_slots_clear();
        g_enemy_count = 2;
        prop_record* carrier = spawn(67, variant);
        ASSERT_NE(carrier, nullptr);
        const u32 counted = variant < 3 ? 3u : 2u;
        EXPECT_EQ(g_enemy_count, counted);
        frame();
        EXPECT_EQ(g_enemy_count, counted);
        ++g_script_section;
        frame();
        frame();
        EXPECT_EQ(tasks_with(prop_path_swing_run), 0u);
        EXPECT_EQ(g_enemy_count, 2u);
    }
}

// A box can be typed only inside the window; leaving it takes the word away. Its first shot
// breaks it into debris that does not bounce; a box whose carrier has ended ends.
TEST_F(Cargo, ABoxIsTypeableOnlyInsideItsWindowAndBreaksOnItsFirstShot) {
    prop_record* carrier = spawn(67, 0);
    ASSERT_NE(carrier, nullptr);
    carrier->head.task.update = nullptr;   // held still: the test places it
    prop_record* box = boxes().at(0);
    auto at = [&](f32 x) {
        stage_test::identity(carrier->world_matrix);
        carrier->world_matrix[12] = x;
        carrier->world_matrix[14] = -60.0f;
        frame();   // view x of this frame
        frame();   // the window reads it
    };
    at(0.0f);
    EXPECT_TRUE(box->head.word_class & word_class_onscreen_only);
    EXPECT_FALSE(box->head.word_class & word_class_word_off);
    at(-60.0f);
    EXPECT_FALSE(box->head.word_class & word_class_onscreen_only);
    EXPECT_TRUE(box->head.word_class & word_class_word_off);
    at(0.0f);
    EXPECT_TRUE(box->head.word_class & word_class_onscreen_only) << "back in the window";

    g_cues.clear();
    const u32 before = boxes().size();
    box->head.flags |= prop_flag_hit | prop_flag_hit_player1;
    frame();
    EXPECT_EQ(boxes().size(), before - 1);
    EXPECT_EQ(g_players[1].prop_shots, 1u);
    EXPECT_EQ(g_cues.front(), 0x1A16A9u);
    u32 bursts = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next)
        if (t->update == debris_run) {
            ++bursts;
            EXPECT_EQ(reinterpret_cast<debris_task*>(t)->variant, prop_variant_no_bounce);
        }
    EXPECT_EQ(bursts, 1u);

    task_end(reinterpret_cast<actor*>(carrier));
    frame();
    frame();
    EXPECT_TRUE(boxes().empty()) << "no carrier, no cargo";
}

} // namespace
