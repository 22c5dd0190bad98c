// The prop spawner and the prop kinds: which kinds make what, the spawner's end, the chance
// rule of game mode 8, the word step, the generic set-ups and the records of the kinds with
// constructors of their own.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "actor_registry.h"
#include "panel_layout.h"
#include "prop_figures.h"
#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "prop_showers.h"
#include "prop_swing_part.h"
#include "small_props.h"
#include "spawn_commands.h"
#include "stage_fixture.h"
#include "stage_services.h"
#include "word_target.h"

// Registering at static initialisation puts the environment in place before any test's SetUp runs.
// googletest takes ownership of the object, so nothing here may delete it; the variable exists
// only to make the call happen.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

namespace {

using stage_test::Stage;

constexpr u16 kValue = 3;

// Tests build a spawner by hand and follow it in one of two ways. spawner() leaves prop_spawn_run
// as the update, so the next walk of the task tree makes the prop. still() has no update and is
// handed straight to a constructor, whose result is then read from the root's task list. The mode,
// area, stage, section, group, word table and event flags are shared globals, hence the care in
// SetUp and TearDown.
class PropSpawner : public Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        // The snapshot has to come before the assignments below, or TearDown would put back the
        // test's own values. The order of the values is the member order of struct saved.
        saved_ = { g_game_mode, g_area, g_stage, g_script_section, g_spawn_group };
        g_game_mode = 0;
        g_area = 0;
        g_stage = 0;
        g_script_section = 2;
        g_spawn_group = 0;
        // An empty table lets table_entries() count only what the test itself caused to be taken.
        target_slots_clear();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
    }
    void TearDown() override {
        target_slots_clear();
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_game_mode = saved_.mode, g_area = saved_.area, g_stage = saved_.stage;
        g_script_section = saved_.section, g_spawn_group = saved_.group;
        Stage::TearDown();
    }

    // A spawner as the spawn code makes it from a type-0x41 kind record.
    static actor* spawner(s32 kind, s16 parameter = 0, u16 value = kValue) {
        // The cast relies on the task header standing at the very start of actor. prop_record and
        // prop_swing_part are reached from their task pointers in a similar way.
        actor* s = reinterpret_cast<actor*>(task_create(prop_spawn_run, sizeof(actor)));
        task_clear_work(&s->task);
        s->flags = actor_alive;
        s->target_index = -1;
        s->focus_index = 255;
        // All three numbers have exact float forms, so the tests can compare copied positions with
        // EXPECT_EQ.
        s->pos[0] = 10.0f, s->pos[1] = -2.5f, s->pos[2] = -40.0f;
        // Three different angles show up a swapped axis. 0x8000 does not fit a signed 16-bit
        // value, so a copy that passed through one would come out as -32768 and fail the generic
        // set-up test.
        s->angle_x = 0x1234, s->angle_y = 0x8000, s->angle_z = 7;
        // The kind record's value travels in hp and its parameter in model_type. Constructors read
        // them from there, and the game mode 8 rule writes its new parameter back into model_type,
        // where the tests look for it.
        s->hp = s16(value);
        s->model.model_type = parameter;
        s->variant = kind;
        return s;
    }

    // A spawner whose fields a constructor called by the test reads; it never runs itself.
    static actor* still(s32 kind, s16 parameter = 0, u16 value = kValue) {
        actor* s = spawner(kind, parameter, value);
        s->task.update = nullptr;
        return s;
    }

    // The tasks made since a task of serial `after` (serials count every task made); the
    // probe stays, without an update.
    static u32 tasks_made_since(u32 after) {
        // The probe takes a serial itself, which the final 1 removes. If the spawner has serial 10
        // and makes tasks 11 and 12, the probe gets 13 and the result is 13 - 10 - 1 = 2. Tasks
        // that have already ended are counted too, which a walk of the list would miss.
        task_header* probe = task_create(nullptr, sizeof(task_header));
        return probe->serial - after - 1;
    }

    // The first task a constructor called outside a walk made, or null.
    template <class Ctor> static task_header* first_made(Ctor ctor, actor* s) {
        // New tasks join the end of the root's list, so the first one made follows whatever was
        // last before the call. With an empty list there is no such task and the head of the list
        // is taken instead. The constructor must not free the task held in before.
        task_header* before = task_get_root()->last_pre;
        ctor(s);
        return before ? before->next : task_get_root()->first_pre;
    }
    // Calls the generic prop_create whatever the kind, so it suits only kinds that use it. The
    // result is null when the constructor made nothing.
    static prop_record* create(actor* s) {
        task_header* t = first_made(prop_create, s);
        return t ? prop_of(t) : nullptr;
    }

    // Counting the whole table, and not just the slot a prop points at, also catches entries taken
    // and then forgotten.
    static u32 table_entries() {
        u32 n = 0;
        for (actor* a : g_target_table) n += a != nullptr;
        return n;
    }

    struct saved {
        u32 mode;
        u16 area;
        u32 stage;
        s16 section;
        s8 group;
    } saved_{};
};

TEST_F(PropSpawner, EverySpawnerEndsInItsFirstUpdateAndTheEmptyKindsMakeNothing) {
    struct Case {
        s32 kind;
        // False claims that nothing is made, except for kinds 0, 4 and 48, where the count is left
        // unchecked and only the spawner's end matters.
        bool makes;   // known to make at least one task today
    };
    // Kinds -1 and -128 would index in front of g_prop_kinds, so the spawner has to turn them away
    // before it looks anything up. 127 and -128 are the two ends of a signed byte.
    const Case cases[] = {
        { 2, false }, { 15, false }, { 22, false }, { 23, false }, { 46, false }, { 24, false },
        { -1, false }, { 79, false }, { 127, false }, { -128, false },
        { 5, true }, { 8, true }, { 26, true }, { 55, true }, { 61, true }, { 69, true }, { 77, true },
        { 0, false }, { 4, false }, { 48, false },   // made by their own modules
    };
    for (const Case& c : cases) {
        actor* s = spawner(c.kind, 1);
        // Read before the frame, because the spawner ends in it and its block can no longer be
        // read afterwards.
        const u32 serial = s->task.serial;
        frame();
        EXPECT_EQ(tasks_with(prop_spawn_run), 0u) << c.kind;
        const u32 made = tasks_made_since(serial);
        if (c.makes) {
            EXPECT_GT(made, 0u) << c.kind;
        } else if (c.kind != 0 && c.kind != 4 && c.kind != 48) {
            EXPECT_EQ(made, 0u) << c.kind;
        }
        frame();   // what was made ends or lives on; nothing is left of the spawner
    }
    // Also in game mode 8, area 3, where a box is made only sometimes.
    g_game_mode = 8, g_area = 3;
    // Different seeds let the chance rule go either way. Whichever way it goes, the spawner must
    // be gone after one frame.
    for (u32 seed = 0; seed < 20; ++seed) {
        wqRandomize(seed);
        spawner(4, 1);
        frame();
        EXPECT_EQ(tasks_with(prop_spawn_run), 0u) << seed;
    }
}

TEST_F(PropSpawner, ModeEightAreaThreeMakesAboutTwelveBoxesInAHundred) {
    // Each placement from a seed of its own, so that whatever the box's own constructor draws
    // cannot move the draws of the next placement. The rule, played against the generator:
    // the first draw decides (below 12 in 100), the second the item kind (below 30: kind 6).
    g_game_mode = 8, g_area = 3;
    u32 boxes = 0, rare = 0, expected_boxes = 0, expected_rare = 0;
    for (u32 i = 0; i < 100; ++i) {
        wqRandomize(500 + i);
        const bool box = wqRand(0, 32767) % 100 < 12;
        // The && matters for more than the result: the second number is drawn only after the first
        // one has given a box, just as the rule does it. Drawing it regardless would leave the
        // generator in a different place.
        const bool six = box && wqRand(0, 32767) % 100 < 30;
        expected_boxes += box, expected_rare += six;

        // Seeding again with the same number gives the spawner the very draws just used for the
        // prediction.
        wqRandomize(500 + i);
        actor* s = spawner(4, 1);
        task_run_tree(task_get_root());   // the ended spawner is still readable until freed
        // The rule leaves its decision in the spawner's own parameter: 1 is the unchanged value, 6
        // the rare item kind and 11 the common one. It has to be copied before task_free_ended
        // releases the spawner.
        const s16 parameter = s->model.model_type;
        EXPECT_TRUE(parameter == 1 || parameter == 6 || parameter == 11) << i;
        EXPECT_EQ(parameter != 1, box) << i;
        EXPECT_EQ(parameter == 6, six) << i;
        boxes += parameter != 1;
        rare += parameter == 6;
        task_free_ended();
        frame();
    }
    EXPECT_EQ(boxes, expected_boxes);
    EXPECT_EQ(rare, expected_rare);
    // Matching totals would also hold if both sides were zero, so fixed bounds are set around the
    // expected 12. For the rare kind about 100 * 0.12 * 0.30 = 3.6 is expected, and at least one
    // must turn up. The seeds are fixed, so the totals do not vary from run to run.
    EXPECT_GE(boxes, 6u);
    EXPECT_LE(boxes, 20u);
    EXPECT_GE(rare, 1u);

    // Anywhere else the kind-4 constructor runs unchanged and no draw is taken.
    for (const auto& where : { std::pair<u32, u16>{ 8, 2 }, { 0, 3 }, { 7, 3 } }) {
        // Each pair breaks just one half of the condition: the right mode with another area, or
        // area 3 with another mode.
        g_game_mode = where.first, g_area = where.second;
        wqRandomize(9);
        // Peeks at the first number of seed 9 and then rewinds. If the next number drawn after the
        // spawner has run is still this one, nothing was drawn in between.
        const s32 first = wqRand(0, 32767);
        wqRandomize(9);
        actor* s = spawner(4, 1);
        s->angle_x = 1;   // the only box of its item kind: the box's own count takes no draw
        task_run_tree(task_get_root());
        EXPECT_EQ(s->model.model_type, 1) << where.first << "/" << where.second;
        task_free_ended();
        EXPECT_EQ(wqRand(0, 32767), first) << where.first << "/" << where.second;
    }
}

TEST_F(PropSpawner, ModeEightDrawsAreCutAtTwelveAndThirty) {
    // Seeds whose draws fall either side of each cut, found against the generator.
    struct Case {
        s32 first, second;   // wanted draw % 100; second -1: any
        s16 parameter;       // what the spawner's parameter becomes
    };
    // Row by row: 11 is below 12 and gives a box, where 29 is below 30 and picks kind 6 while 30
    // picks kind 11. A first draw of 12 already misses, so the parameter stays 1. The rows with 0
    // and 99 are the far ends of the range.
    const Case cases[] = { { 11, 29, 6 }, { 11, 30, 11 }, { 12, -1, 1 }, { 0, 0, 6 }, { 99, -1, 1 } };
    g_game_mode = 8, g_area = 3;
    for (const Case& c : cases) {
        // The search stops at the first seed whose draws match. A fixed pair comes up about once
        // in 10000 seeds if the draws are even, so 200000 seeds leave ample room.
        u32 seed = 0;
        for (; seed < 200000; ++seed) {
            wqRandomize(seed);
            if (wqRand(0, 32767) % 100 != c.first) continue;
            if (c.second < 0 || wqRand(0, 32767) % 100 == c.second) break;
        }
        // A search without a match ends with seed at the limit. Going on would test some other
        // pair of draws under this row's name.
        ASSERT_LT(seed, 200000u) << c.first << "/" << c.second;
        // The search has used up the draws of this seed, so the generator is wound back for the
        // spawner.
        wqRandomize(seed);
        actor* s = spawner(4, 1);
        task_run_tree(task_get_root());
        EXPECT_EQ(s->model.model_type, c.parameter) << c.first << "/" << c.second;
        task_free_ended();
    }
}

TEST_F(PropSpawner, WordPropsTakeAnEntryInEverySceneAndAWordTargetInThePlayScenes) {
    struct Case {
        // An entry is a slot in g_target_table; a word is a child task running target_task_run.
        // The two are listed apart because kind 56 in scene 7 takes the slot without getting the
        // child.
        s32 kind;
        s16 parameter;
        u32 scene;
        bool entry;
        bool word;
        u32 word_class;
    };
    const Case cases[] = {
        { 34, 0, scene_stage_play, false, false, 0 },        // no parameter: no word
        { 34, 3, scene_stage_play, true, true, 0x400018 },
        { 43, 5, scene_demo_play, true, true, 0x400018 },
        { 14, 1, scene_timeline, true, true, 8 },
        { 56, 5, 7, true, false, 0 },                        // a scene without words: the entry only
        { 5, 3, scene_stage_play, false, false, 0 },         // a kind without a word class
    };
    for (const Case& c : cases) {
        // The scene must be set before the constructor runs, since that is when the choice between
        // entry and word is made.
        g_scene = c.scene;
        target_slots_clear();
        prop_record* p = create(still(c.kind, c.parameter));
        ASSERT_NE(p, nullptr) << c.kind;
        // Index and slot must agree in both directions. The index is tested first because -1, the
        // value for no entry, would read in front of the table.
        const bool entry = p->head.target_index >= 0 && g_target_table[p->head.target_index] == &p->head;
        EXPECT_EQ(entry, c.entry) << c.kind << " " << c.parameter;
        EXPECT_EQ(table_entries(), c.entry ? 1u : 0u) << c.kind;
        EXPECT_EQ(target_is_word_actor(prop_task(p)) != 0, c.word) << c.kind;
        EXPECT_EQ(prop_task(p)->first_child != nullptr, c.word) << c.kind;
        if (c.word) {
            EXPECT_EQ(prop_task(p)->first_child->update, target_task_run);
        }
        EXPECT_EQ(p->head.word_class, c.word_class) << c.kind;
        // The parameter is kept as the reward only together with an entry. Kind 5 gets parameter 3
        // and must still show 0.
        EXPECT_EQ(p->reward_kind, c.entry ? s8(c.parameter) : 0) << c.kind;
        // Cases share one SetUp, so the old tree is dropped and a new one started by hand.
        // first_made() needs a live root in the next round.
        task_free_all();
        task_start_tree(nullptr);
    }
}

TEST_F(PropSpawner, TheItemBoxWordStepTakesNothingWithoutAParameter) {
    for (s16 parameter : { 0, 1 }) {
        target_slots_clear();
        // A bare prop, made without a constructor, lets the word step be called alone. Kind 4 does
        // not go through the generic constructor used elsewhere here.
        prop_record* p = prop_new(nullptr);
        prop_give_word(p, 4, parameter);
        EXPECT_EQ(p->head.target_index >= 0, parameter != 0);
        EXPECT_EQ(target_is_word_actor(prop_task(p)) != 0, parameter != 0);
        EXPECT_EQ(table_entries(), parameter != 0 ? 1u : 0u);
    }
}

TEST_F(PropSpawner, AFullWordTableLeavesThePropWithoutAnEntry) {
    actor others[target_table_size]{};
    // Each slot holds the address of a different actor, so the loop at the end can tell if any
    // slot was overwritten.
    for (u32 i = 0; i < target_table_size; ++i) g_target_table[i] = &others[i];
    prop_record* p = create(still(34, 2));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->head.target_index, -1);
    // The index and this flag state the same thing, so a refused entry has to leave both of them
    // unset.
    EXPECT_EQ(p->head.aux_flags & actor_aux_has_target_index, 0u);
    for (u32 i = 0; i < target_table_size; ++i) EXPECT_EQ(g_target_table[i], &others[i]);
    // The slots point at actors on this function's stack and must be emptied before those go out
    // of scope.
    target_slots_clear();
}

TEST_F(PropSpawner, TheGenericSetUpCopiesTheSpawnerAndSetsEachKindsFields) {
    struct Case {
        s32 kind;
        u32 stage;
        s32 tree, motion;
        f32 radius;
        s8 variant;
        s8 byte_limit;
    };
    // Kind 18 appears twice because its tree depends on the stage: 25 on stage 0 and 1 on stage 1,
    // with motion 511 both times. Parameter 9 reaches the variant only for kinds 69 and 71; the
    // other rows expect 0 there.
    const Case cases[] = {
        { 5, 0, 0, 0, 0.0f, 0, 0 },   { 9, 0, 8, 503, 0.0f, 0, 0 },  { 18, 0, 25, 511, 0.0f, 0, 0 },
        { 18, 1, 1, 511, 0.0f, 0, 0 }, { 62, 0, 28, 493, 0.0f, 0, 0 }, { 69, 0, 0, 0, 3.0f, 9, 0 },
        { 71, 0, 0, 0, 4.0f, 9, 0 },  { 74, 0, 0, 0, 9.0f, 0, 3 },   { 75, 0, 0, 0, 3.0f, 0, 0 },
        { 77, 0, 0, 0, 6.0f, 0, 0 },
    };
    for (const Case& c : cases) {
        // The set-up reads the stage while the prop is being made, so it has to be in place before
        // create().
        g_stage = c.stage;
        prop_record* p = create(still(c.kind, 9, 4321));
        ASSERT_NE(p, nullptr) << c.kind;
        EXPECT_EQ(prop_task(p)->update, g_prop_kinds[c.kind].update) << c.kind;
        EXPECT_EQ(p->position[0], 10.0f) << c.kind;
        EXPECT_EQ(p->position[1], -2.5f) << c.kind;
        EXPECT_EQ(p->position[2], -40.0f) << c.kind;
        EXPECT_EQ(p->angles[0], 0x1234) << c.kind;
        EXPECT_EQ(p->angles[1], 0x8000) << c.kind;
        EXPECT_EQ(p->angles[2], 7) << c.kind;
        // Kinds 70..72 take their drop's model instead: stage 0 has no drop row 9, so none.
        EXPECT_EQ(p->model, c.kind >= 70 && c.kind <= 72 ? 0 : 4321) << c.kind;
        EXPECT_EQ(p->value, 4321) << c.kind;
        EXPECT_EQ(p->section, 2) << c.kind;
        EXPECT_EQ(p->section_changes, 0) << c.kind;
        EXPECT_EQ(p->head.flags, 0x80000001u) << c.kind;
        EXPECT_EQ(p->anim.tree, c.tree) << c.kind;
        EXPECT_EQ(p->anim.motion, c.motion) << c.kind;
        EXPECT_EQ(p->anim.frame, 0) << c.kind;
        EXPECT_EQ(p->head.radius, c.radius) << c.kind;
        EXPECT_EQ(p->variant, c.variant) << c.kind;
        EXPECT_EQ(p->byte_limit, c.byte_limit) << c.kind;
        EXPECT_EQ(p->reward_kind, 0) << c.kind;   // no word class
        // Kind 9 alone among these rows sets a scale. The others leave it at zero.
        const f32 scale = c.kind == 9 ? 1.0f : 0.0f;
        EXPECT_EQ(p->scale[0], scale) << c.kind;
        EXPECT_EQ(p->scale[2], scale) << c.kind;
        task_free_all();
        task_start_tree(nullptr);
    }

    // Kind 33 reads the z angle as its end count; kind 54 drifts.
    prop_record* flipbook = create(still(33));
    // The 7 is the angle_z that spawner() gives to every actor it makes.
    EXPECT_EQ(flipbook->counters[1], 7);
    // The earlier prop may stay in the list, because create() looks only behind the task that was
    // last when it was called.
    prop_record* drifter = create(still(54));
    EXPECT_EQ(drifter->velocity[0], 5.0f);
    EXPECT_EQ(drifter->velocity[1], 1.5f);
    EXPECT_EQ(drifter->velocity[2], -4.0f);
    EXPECT_EQ(drifter->spins[0], 0x300);
    EXPECT_EQ(drifter->spins[1], -0x400);
    EXPECT_EQ(drifter->model, kValue);

    // A set-up is the generic constructor's: on a kind with a constructor of its own it never runs.
    for (s32 k = 0; k < prop_kind_count; ++k)
        if (g_prop_kinds[k].set_up) EXPECT_EQ(g_prop_kinds[k].create, prop_create) << k;
}

TEST_F(PropSpawner, RandomSetUpsDrawInTheirOrder) {
    // Kind 62 draws eight times and keeps the last; kind 8 draws phase, x spin, z spin.
    wqRandomize(77);
    // Eleven numbers are eight for kind 62 and three for kind 8. They are all drawn ahead, then
    // the generator is rewound so that the constructors receive the same ones.
    s32 draws[11];
    for (s32& d : draws) d = wqRand(0, 32767);
    wqRandomize(77);
    prop_record* crowd = create(still(62));
    EXPECT_EQ(crowd->counters[0], draws[7] % 100);
    // There is no new seed between the two props on purpose. Starting at draws[8] is right only if
    // kind 62 took exactly eight numbers, so this checks its count as well.
    prop_record* swing = create(still(8));
    EXPECT_EQ(swing->phase, draws[8]);
    EXPECT_EQ(swing->spins[0], draws[9]);
    EXPECT_EQ(swing->spins[2], draws[10]);
    EXPECT_EQ(swing->spins[1], 0);
}

TEST_F(PropSpawner, ASwingingPropHangsThreePartsThatKnowItWhileItLives) {
    prop_record* swing = create(still(8));
    ASSERT_NE(swing, nullptr);
    std::vector<prop_swing_part*> parts;
    for (task_header* t = prop_task(swing)->next; t; t = t->next) {
        // The update is checked before the cast, since it is the only proof that the task is a
        // swing part. Any other task behind the parent stops the test.
        ASSERT_EQ(t->update, prop_swing_part_run);
        parts.push_back(reinterpret_cast<prop_swing_part*>(t));
    }
    ASSERT_EQ(parts.size(), 3u);
    const f32 offsets[3][3] = { { 3.3746f, 2.8066f, 6.2586f }, { 3.7102f, 2.6641f, 0.0f }, { 3.5059f, 2.8066f, -6.3211f } };
    const s32 angles[3][3] = { { -1043, -855, 0 }, { -1043, 0, 0 }, { 1150, 917, 0 } };
    for (u32 i = 0; i < 3; ++i) {
        const prop_swing_part* part = parts[i];
        EXPECT_EQ(part->index, s16(i));
        EXPECT_EQ(part->head.flags, 0x80000001u);
        EXPECT_EQ(part->head.radius, 2.5f);
        EXPECT_EQ(part->head.target_index, -1);
        EXPECT_EQ(part->section, 2);
        EXPECT_EQ(part->section_changes, 0);
        for (u32 c = 0; c < 3; ++c) {
            EXPECT_EQ(part->offset[c], offsets[i][c]) << i;
            EXPECT_EQ(part->angles[c], angles[i][c]) << i;
        }
        EXPECT_EQ(prop_swing_part_parent(part), swing);
    }
    // The parent ends: the parts no longer reach it, also once its block is reused.
    task_header* parent_task = prop_task(swing);
    // The parent ends itself from inside a walk, the way a running prop does, and the same frame
    // clears it away. The lambda captures nothing, so it converts to a plain update function.
    parent_task->update = [](task_header* t) { prop_end(prop_of(t)); };
    // Without an update the parts do nothing in the coming frame. They therefore outlast their
    // parent and can still be asked for it.
    for (prop_swing_part* part : parts) part->head.task.update = nullptr;
    frame();
    for (const prop_swing_part* part : parts) EXPECT_EQ(prop_swing_part_parent(part), nullptr);
}

TEST_F(PropSpawner, StubKindsDoTheirOneThingAndEnd) {
    struct Case {
        s32 kind;
        u32 flag;    // raised to 1, or 0 for none
        bool cue;    // every effect stopped
    };
    const Case cases[] = {
        { 69, 0, false }, { 70, 0, false }, { 71, 0, false }, { 72, 0, false }, { 76, 0, false },
        { 74, 19, false }, { 75, 20, false }, { 77, 0, true },
    };
    for (const Case& c : cases) {
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        stage_test::g_cues.clear();
        spawner(c.kind, 2);
        frame();   // the spawner makes the prop, which runs in the same walk
        EXPECT_EQ(tasks_with(nullptr), 0u) << c.kind;
        // Flags other than the expected one must stay 0. For kind 74 only flag 19 may be 1; where
        // c.flag is 0 the second condition makes the expected value 0 for flag 0 too.
        for (u32 f = 0; f < 256; ++f) EXPECT_EQ(g_event_flags[f], f == c.flag && c.flag ? 1 : 0) << c.kind << " flag " << f;
        const bool stopped = std::count(stage_test::g_cues.begin(), stage_test::g_cues.end(), prop_stop_effects_cue) > 0;
        EXPECT_EQ(stopped, c.cue) << c.kind;
    }
}

TEST_F(PropSpawner, SmallRecordsKeepWhatTheirBehavioursRead) {
    g_script_section = 4;
    prop_create_water_ripples(still(26, 0, 6));
    // These constructors fill work types of their own and not a prop_record, so create() does not
    // fit. The newest task is the last in the root's list and is read as the type its update works
    // on.
    const water_ripples_work* ripples = task_work<water_ripples_work>(task_get_root()->last_pre);
    EXPECT_EQ(task_get_root()->last_pre->update, water_ripples_run);
    EXPECT_EQ(ripples->section_limit, 6);
    EXPECT_EQ(ripples->section, 4);
    EXPECT_EQ(ripples->section_changes, 0);

    prop_create_world_model(still(42));
    EXPECT_EQ(task_get_root()->last_pre->update, prop_world_model_run);
    EXPECT_EQ(task_work<world_model_work>(task_get_root()->last_pre)->state, 0);

    prop_create_glow(still(47));
    EXPECT_EQ(task_get_root()->last_pre->update, prop_glow_run);
    const glow_work* glow = task_work<glow_work>(task_get_root()->last_pre);
    EXPECT_EQ(glow->position[0], 10.0f);
    EXPECT_EQ(glow->position[1], -2.5f);
    EXPECT_EQ(glow->position[2], -40.0f);
}

TEST_F(PropSpawner, TheFountainThrowsEightHundredParticlesUpFromItsPlace) {
    wqRandomize(3);
    prop_create_particle_shower(still(55));
    task_header* t = task_get_root()->last_pre;
    ASSERT_EQ(t->update, particle_shower_run);
    const shower_work* w = task_work<shower_work>(t);
    EXPECT_EQ(w->count, 800u);
    // Piece 0 stands on base point 0 and draws x, z, y velocities then three spins.
    wqRandomize(3);
    // The order of the names is the order of the draws: x, z, then y. Sorting them by axis would
    // hand y's number to z and break the comparison.
    const s32 vx = wqRand(0, 32767) % 101, vz = wqRand(0, 32767) % 101, vy = wqRand(0, 32767) % 301;
    const s32 sx = wqRand(0, 32767) % 1537 - 768;
    // Base points are stored in thousandths of a unit.
    const f32 px = g_shower_base_points[0][0] / 1000.0f;
    EXPECT_FLOAT_EQ(w->pieces[0].position[0], 10.0f + px);
    EXPECT_FLOAT_EQ(w->pieces[0].position[1], -2.5f + g_shower_base_points[0][1] / 1000.0f + 10.5f);
    // Sideways speed grows with the distance from the middle: a piece 0.5 out that draws 100 moves
    // 0.5 * 100 / 1000 = 0.05 a step, and one in the middle goes straight up.
    EXPECT_FLOAT_EQ(w->pieces[0].velocity[0], px * f32(vx) / 1000.0f);
    EXPECT_FLOAT_EQ(w->pieces[0].velocity[2], g_shower_base_points[0][2] / 1000.0f * f32(vz) / 1000.0f);
    EXPECT_FLOAT_EQ(w->pieces[0].velocity[1], f32(vy) / 100.0f + 1.0f);
    EXPECT_EQ(w->pieces[0].spins[0], sx);
    for (u32 i = 0; i < w->count; ++i) {
        const shower_piece& p = w->pieces[i];
        // The upward speed is draw / 100 + 1 with a draw from 0 to 300, which gives 1.0 to 4.0.
        ASSERT_GE(p.velocity[1], 1.0f) << i;
        ASSERT_LE(p.velocity[1], 4.0f) << i;
        ASSERT_GE(p.position[1], -2.5f + 10.5f) << i;
        for (s16 s : p.spins) ASSERT_TRUE(s >= -768 && s <= 768) << i;
        // Only pieces beyond the base points are held to this range of sizes.
        if (i >= shower_base_point_count) {
            ASSERT_TRUE(p.scale >= 0.1f && p.scale <= 0.51f) << i;
        }
    }
}

TEST_F(PropSpawner, TheDebrisShowerFallsFromItsFixedPlace) {
    prop_create_debris_shower(still(65));
    task_header* t = task_get_root()->last_pre;
    ASSERT_EQ(t->update, debris_shower_run);
    const shower_work* w = task_work<shower_work>(t);
    ASSERT_EQ(w->count, 300u);
    // Nothing of the spawner's position, 10, -2.5, -40, enters here. Pieces start within a cube of
    // side 10 that has this corner as its lowest point on each axis.
    const f32 corner[3] = { 575.0f, 2195.0f, -9154.0f };
    for (u32 i = 0; i < w->count; ++i) {
        const shower_piece& p = w->pieces[i];
        for (u32 c = 0; c < 3; ++c) ASSERT_TRUE(p.position[c] >= corner[c] && p.position[c] <= corner[c] + 10.0f) << i;
        ASSERT_TRUE(p.velocity[0] >= -0.4f && p.velocity[0] <= 0.41f) << i;
        // Both ends are negative, so every piece starts out falling. The upper limits stand 0.01
        // past the round figures, so a value that rounding lifts slightly over still passes.
        ASSERT_TRUE(p.velocity[1] >= -1.5f && p.velocity[1] <= -0.49f) << i;
        ASSERT_TRUE(p.velocity[2] >= 0.5f && p.velocity[2] <= 1.51f) << i;
        ASSERT_EQ(p.scale, 1.5f) << i;
    }
    // Piece 300 is the first one past the count. It exists because the fountain fills 800 pieces
    // of the same record type.
    EXPECT_EQ(w->pieces[300].scale, 0.0f);   // the rest of the record stays clear
}

TEST_F(PropSpawner, TheFigureRowIsNineActorsThatHoldNoWordEntry) {
    g_script_section = 1;
    prop_create_figure_row(still(61, 0, 12));
    struct Expect {
        s32 character;
        f32 x, y, z;
        u32 yaw;
        s16 model_type;
    };
    // The first four stand near z -9605 with yaw 0x8000 and the other five near -9568 with yaw 0,
    // half a turn apart. The rows must follow the order in which the constructor makes the
    // figures.
    const Expect expect[9] = {
        { 19, 79, 2510, -9608, 0x8000, 1059 }, { 11, 103, 2510, -9605, 0x8000, 799 },
        { 25, 127, 2507, -9605, 0x8000, 799 }, { 10, 151, 2510, -9605, 0x8000, 799 },
        { 7, 41, 2510, -9568, 0, 799 },        { 13, 65, 2510, -9568, 0, 799 },
        { 16, 89, 2510, -9568, 0, 799 },       { 22, 113, 2507, -9566.1f, 0, 1043 },
        { 18, 137, 2510, -9568, 0, 799 },
    };
    u32 i = 0;
    for (task_header* t = task_get_root()->first_pre; t; t = t->next) {
        if (t->update != prop_actor_static_run) continue;
        // Stops before expect[] is read past its end, should there be a tenth figure. Too few are
        // caught by the count after the loop.
        ASSERT_LT(i, 9u);
        const actor* a = reinterpret_cast<const actor*>(t);
        EXPECT_EQ(a->variant, expect[i].character) << i;
        EXPECT_EQ(a->pos[0], expect[i].x) << i;
        EXPECT_EQ(a->pos[1], expect[i].y) << i;
        EXPECT_EQ(a->pos[2], expect[i].z) << i;
        EXPECT_EQ(a->angle_y, expect[i].yaw) << i;
        EXPECT_EQ(a->model.model_type, expect[i].model_type) << i;
        EXPECT_EQ(a->draw_byte, 5) << i;
        EXPECT_EQ(a->target_index, -1) << i;
        EXPECT_EQ(a->focus_index, 255) << i;
        EXPECT_EQ(a->hp, 12) << i;
        EXPECT_EQ(a->class_byte, 1) << i;
        EXPECT_EQ(a->state, 0) << i;
        ++i;
    }
    EXPECT_EQ(i, 9u);
    // The model set-up's word-target entries are given back, not left to actors without words.
    EXPECT_EQ(table_entries(), 0u);
    frame();   // they stand and draw until event flag 0
    // Checked again after a frame, since running and drawing the figures must not take entries
    // either.
    EXPECT_EQ(table_entries(), 0u);
}

TEST_F(PropSpawner, TheBonusCharacterStandsAtOneOfItsGroupsPlaces) {
    // Pairs of x and z. The height is not in the table and comes from the spawner.
    const f32 places[3][2] = { { -559.2f, -3087.0f }, { -569.1f, -3087.0f }, { -579.0f, -3069.1f } };
    bool seen[3] = {};
    for (u32 seed = 0; seed < 24; ++seed) {
        wqRandomize(seed);
        // The place is the first draw modulo 3, worked out here and then replayed by seeding
        // again.
        const s32 r = wqRand(0, 32767) % 3;
        wqRandomize(seed);
        prop_create_bonus_character(still(68, 0, 40));
        task_header* t = task_get_root()->last_pre;
        ASSERT_EQ(t->update, bonus_character_run);
        const actor* a = reinterpret_cast<const actor*>(t);
        EXPECT_FLOAT_EQ(a->pos[0], places[r][0]) << seed;
        EXPECT_EQ(a->pos[1], -2.5f) << seed;
        EXPECT_FLOAT_EQ(a->pos[2], places[r][1]) << seed;
        EXPECT_EQ(a->angle_y, 0x9200u);
        EXPECT_EQ(a->variant, 28);
        EXPECT_EQ(a->model.model_type, 356);
        EXPECT_EQ(a->radius, 4.0f);
        EXPECT_EQ(a->hp, 40);
        EXPECT_EQ(a->flags & actor_alive, actor_alive);
        EXPECT_EQ(a->target_index, -1);
        seen[r] = true;
        frame();
    }
    // All three places have to come up among the 24 seeds, or one row of the table would go
    // unchecked.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
    EXPECT_EQ(table_entries(), 0u);

    // A spawn group without places makes nothing.
    for (s8 group : { s8(1), s8(-1), s8(127) }) {
        // The group is a signed byte, so -1 and 127 try both sides of the list of places, and 1 is
        // the group just after the one that has them.
        g_spawn_group = group;
        actor* s = still(68);
        // Each round measures from a new spawner, so probes left by earlier rounds are not
        // counted.
        const u32 serial = s->task.serial;
        prop_create_bonus_character(s);
        EXPECT_EQ(tasks_made_since(serial), 0u) << int(group);
    }
}

} // namespace
