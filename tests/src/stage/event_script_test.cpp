// The event-script interpreter over one assembled stage file: the timing of waits, the walk
// from section to section and area to area up to the stage's end, the spawn branches by typist
// count, what skipping suppresses, and the halts on damaged data (opcodes without a command,
// loops that never wait, flag numbers past the table, camera words of other lengths).
#include <algorithm>
#include <ostream>

#include "actor_record.h"
#include "actor_registry.h"
#include "event_script_fixture.h"
#include "event_validator.h"
#include "free_camera.h"
#include "task_tree.h"
#include "tutorial_display.h"

using namespace script_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

TEST_F(EventScript, AFrameWaitPassesOnlyInTheFrameItsCountRunsOutAndWhileTheScriptMayGo) {
    struct Case {
        u32 frames;
        u32 passes_in;   // frames after the one that reached it
    };
    const Case cases[] = { { 0, 1 }, { 1, 2 }, { 30, 31 } };
    for (const Case& c : cases) {
        SetUp();
        jump("wait " + std::to_string(c.frames));
        frame();   // reaches the wait: never passes in this frame
        EXPECT_EQ(g_event_flags[1], 0) << c.frames;
        for (u32 f = 1; f < c.passes_in; ++f) {
            frame();
            ASSERT_EQ(g_event_flags[1], 0) << c.frames << " frames, passed in frame " << f;
        }
        frame();
        EXPECT_EQ(g_event_flags[1], 1) << c.frames << " frames";
        EXPECT_EQ(g_event_wait_timer, -1) << "idle again";
    }

    // With no one playing the count runs out but the wait holds until a player is back.
    SetUp();
    g_players[0].state = player_state_continue;
    jump("wait 0");
    for (int f = 0; f < 5; ++f) frame();
    EXPECT_EQ(g_event_flags[1], 0);
    g_players[0].state = player_state_playing;
    frame();
    EXPECT_EQ(g_event_flags[1], 1);
}

TEST_F(EventScript, AOneSectionAreaGoesOnToTheNextAreasSectionOneAndTheLastAreaEndsTheStage) {
    g_game_mode = 4;   // starts at section 0
    event_script_start();
    ASSERT_EQ(g_script_ptr, at("area 0"));
    for (int f = 0; f <= 31; ++f) frame();   // the area's 30-frame wait
    EXPECT_EQ(g_event_flags[5], 1);
    EXPECT_EQ(g_area, 1);
    EXPECT_EQ(g_script_section, 1);
    EXPECT_EQ(g_script_ptr, at("wait flag 7")) << "waiting for flag 7 after area 1's commands";
    EXPECT_EQ(g_area_history[kStage].count, 2);
    EXPECT_EQ(g_area_history[kStage].areas[0], 0);
    EXPECT_EQ(g_area_history[kStage].areas[1], 1);
    EXPECT_EQ(g_area_history[kStage].areas[2], 0xFF);
    EXPECT_EQ(g_stage_end, 0u);

    g_event_flags[7] = 1;
    frame();
    EXPECT_EQ(g_stage_end, 1u);
    EXPECT_EQ(g_scene_state, 5u) << "stage cleared";
    EXPECT_EQ(g_area, 2) << "the next entry of the last area's row";
    EXPECT_EQ(g_event_flags[200], 1) << "the after-stage script ran";
    EXPECT_EQ(g_script_halted, 0u);

    // The ending's state is left alone.
    SetUp();
    g_game_mode = 4;
    g_scene_state = 8;
    event_script_start();
    for (int f = 0; f <= 31; ++f) frame();
    g_event_flags[7] = 1;
    frame();
    EXPECT_EQ(g_stage_end, 1u);
    EXPECT_EQ(g_scene_state, 8u);
}

// Stage 0's third area leads to area 17, far past a three-area list: whatever words follow
// the list's end, leaving the last area ends the stage and runs the after-stage script.
TEST_F(EventScript, AnAreaPastTheListsEndEndsTheStageWhateverFollowsTheList) {
    EventAssembler a;
    const Label go = a.here();
    a.nextSection();
    const Label sections = a.sectionList({ go, go });
    const Label areas = a.areaList({ sections, sections, sections });
    a.dataWords(std::vector<u32>(20, 0));   // behind the list: words that are no list
    const std::vector<u8> stage = a.bytes();
    std::vector<u32> lists(17, 0);
    lists[0] = a.addressOf(areas);
    const std::vector<u8> common = wqcontent::assembleCommonTable(lists, [](EventAssembler& c) {
        const Label s = c.here();
        c.setFlag(200);
        c.halt();
        return c.areaList({ c.sectionList({ s }) });
    });
    event_tables_reset();
    ASSERT_EQ(event_tables_place_common(common.data(), u32(common.size())), 1u);
    ASSERT_EQ(event_tables_place_stage(event_file_by_stage(0), stage.data(), u32(stage.size())), 1u);
    g_stage = 0;
    event_script_start();
    ASSERT_EQ(g_script_ptr, a.addressOf(go));
    frame();
    EXPECT_EQ(g_script_halted, 0u) << trace_text();
    EXPECT_EQ(g_stage_end, 1u);
    EXPECT_EQ(g_event_flags[200], 1) << "the after-stage script ran";
    EXPECT_EQ(event_area_sections(0, 2), a.addressOf(sections));
    EXPECT_EQ(event_area_sections(0, 3), 0u) << "the end marker";
    EXPECT_EQ(event_area_sections(0, 17), 0u) << "past the end";
}

// Game mode 5 starts stage 0's area 0 at section 7, and the sections between its own and that
// one are empty entries: leaving the area's own last section meets an empty one and goes on to
// the next area, as does leaving section 7; the validator takes the empty entries.
TEST_F(EventScript, EmptySectionEntriesLeadOnToTheNextAreaAndALaterSectionIsEnteredDirectly) {
    EventAssembler a;
    const Label go = a.here();
    a.nextSection();
    const Label own = a.here();
    a.setFlag(1);
    a.nextSection();
    const Label later = a.here();
    a.setFlag(7);
    a.nextSection();
    const Label next = a.here();
    a.setFlag(2);
    a.halt();
    std::vector<Label> first = { go, own };
    while (first.size() < 7) first.push_back(EventAssembler::noSection());
    first.push_back(later);
    const Label areas = a.areaList({ a.sectionList(first), a.sectionList({ go, next }) });
    const std::vector<u8> stage = a.bytes();
    std::vector<u32> lists(17, 0);
    lists[0] = a.addressOf(areas);
    const std::vector<u8> common = wqcontent::assembleCommonTable(lists, [](EventAssembler& c) {
        const Label s = c.here();
        c.halt();
        return c.areaList({ c.sectionList({ s }) });
    });
    event_tables_reset();
    ASSERT_EQ(event_tables_place_common(common.data(), u32(common.size())), 1u);
    ASSERT_EQ(event_tables_place_stage(event_file_by_stage(0), stage.data(), u32(stage.size())), 1u);
    const event_validation v = event_validate_stage(0);
    EXPECT_EQ(v.errors, 0u) << v.first_error;
    EXPECT_EQ(event_script_address(0, 0, 2), 0u) << "an empty entry is no section";
    for (const u32 mode : { 0u, 5u }) {
        SCOPED_TRACE(mode);
        std::fill(std::begin(g_event_flags), std::end(g_event_flags), u8(0));
        g_game_mode = mode;
        g_stage = 0;
        g_area = 0;
        event_script_start();
        EXPECT_EQ(g_script_section, mode == 5 ? 7 : 0);
        frame();
        EXPECT_EQ(g_event_flags[1], mode == 5 ? 0 : 1);
        EXPECT_EQ(g_event_flags[7], mode == 5 ? 1 : 0);
        EXPECT_EQ(g_area, 1) << trace_text();
        EXPECT_EQ(g_script_section, 1);
        EXPECT_EQ(g_event_flags[2], 1) << "area 1's section 1 ran";
        EXPECT_EQ(g_script_halted, 0u) << trace_text();
    }
}

TEST_F(EventScript, AStartWithoutAScriptHaltsAndLeavesThePlaceholderStage) {
    g_game_mode = 0;   // stage 1 starts at section 1, which area 0 does not have
    event_script_start();
    EXPECT_EQ(g_script_ptr, 0u);
    EXPECT_NE(trace_text().find("stage 1 area 0 section 1 has no script"), std::string::npos) << trace_text();
    frame();
    EXPECT_EQ(g_event_flags[5], 0);

    // Stage 0 marks a pending stage start, which only an area start clears: without a script
    // none comes, and the bit would hide the HUD and keep the pause shut for good.
    SetUp();
    g_stage = 0;
    event_script_start();
    EXPECT_EQ(g_script_ptr, 0u);
    EXPECT_EQ(g_stage_flags & 0x8u, 0u);
}

// The actors the spawn commands made, by record form: kind records (kind 2), short records
// (5 hit points) and the full and compact records.
struct SpawnedForms {
    u32 kinds = 0, shorts = 0, others = 0;
    bool operator==(const SpawnedForms& o) const { return kinds == o.kinds && shorts == o.shorts && others == o.others; }
};
std::ostream& operator<<(std::ostream& out, const SpawnedForms& f) {
    return out << "kinds " << f.kinds << ", shorts " << f.shorts << ", others " << f.others;
}
SpawnedForms spawned_forms() {
    SpawnedForms f;
    for (const task_header* t = task_get_root()->first_pre; t; t = t->next) {
        if (tutorial_display_is(t)) continue;   // opcode 114's pictures are no actors
        const actor* a = reinterpret_cast<const actor*>(t);
        if (actor_kind(*a) == 2) ++f.kinds;
        else if (a->hp == 5) ++f.shorts;
        else if (a->hp == 3) ++f.others;
    }
    return f;
}

TEST_F(EventScript, SpawnBranchesRunByTypistCountAndGameMode) {
    struct Case {
        s16 typists;
        u32 mode;
        SpawnedForms made;   // opcodes 1..4 (one typist), 5..8 (two) and 9..13 (always)
    };
    const Case cases[] = {
        { 1, 0, { 2, 1, 5 } },   // 1..4 and 9..13
        { 2, 0, { 2, 1, 6 } },   // 5..8 (two compact records in 8) and 9..13
        { 1, 9, { 2, 1, 5 } },
        { 2, 9, { 3, 2, 8 } },   // both branches in game mode 9
    };
    for (const Case& c : cases) {
        SetUp();
        g_typist_count = c.typists;
        g_game_mode = c.mode;
        jump("spawns");
        frame();
        EXPECT_EQ(spawned_forms(), c.made) << c.typists << " typists, mode " << c.mode;
        EXPECT_EQ(g_script_ptr, at("wait flag 7")) << "every branch steps over its whole list";
        task_free_all();
    }
}

TEST_F(EventScript, WhileSkippingSkippableCommandsMakeNothing) {
    u32 made[2] = {};
    for (u32 skip : { 0u, 1u }) {
        SetUp();
        g_typist_count = 1;
        g_event_skip = skip;
        g_enemy_count = 0;
        jump("spawns");
        frame();
        made[skip] = spawned_forms().others;
        EXPECT_EQ(g_camera_busy, skip ? 0u : 1u) << "opcode 48";
        EXPECT_EQ(g_camera_cmd_ring.write, skip ? 0u : 1u);
        EXPECT_EQ(g_enemy_count, skip ? 0u : 2u) << "opcode 114's two timed pictures, each a live object";
        EXPECT_EQ(g_script_ptr, at("wait flag 7"));
        task_free_all();
    }
    // Opcodes 3, 4, 11 and 12 spawn either way; opcode 13 only while not skipping.
    EXPECT_EQ(made[0], 5u);
    EXPECT_EQ(made[1], 4u);
}

TEST_F(EventScript, AnOpcodeWithoutACommandHaltsWithATraceNamingWhereItIs) {
    for (u32 op : { 0u, 42u, 52u, 60u, 76u, 117u, 0xFFFFFFFFu }) {
        SetUp();
        g_area = 1;
        g_script_section = 1;
        const std::string name = "opcode " + std::to_string(op);
        jump(name);
        frame();
        const u32 bad = at(name) + 4;   // after the one-word no-op
        EXPECT_EQ(g_script_ptr, bad) << op;
        char where[96];
        std::snprintf(where, sizeof where, "stage 1 area 1 section 1 stage file offset 0x%X", bad - event_stage_address);
        EXPECT_NE(trace_text().find(where), std::string::npos) << op << ": " << trace_text();
        // Halted: later frames neither run on nor trace again, until a controller jumps it.
        trace_text().clear();
        frame();
        EXPECT_EQ(g_script_ptr, bad);
        EXPECT_EQ(trace_text(), "");
        jump("set flag 255");
        frame();
        EXPECT_EQ(g_event_flags[255], 1) << "running again after the jump";
    }
}

TEST_F(EventScript, ALoopThatNeverWaitsIsEndedByTheFrameBudget) {
    for (const char* loop : { "mark loop", "jump loop" }) {
        SetUp();
        jump(loop);
        frame();
        EXPECT_NE(trace_text().find("10000 commands in one frame"), std::string::npos) << loop;
        EXPECT_NE(g_script_halted, 0u) << loop;
        trace_text().clear();
        frame();
        EXPECT_EQ(trace_text(), "") << loop << ": stays halted";
    }
}

TEST_F(EventScript, FlagNumbersFrom256AreRefused) {
    for (const char* script : { "set flag 256", "wait flag 256" }) {
        SetUp();
        jump(script);
        frame();
        EXPECT_EQ(g_script_ptr, at(script)) << script;
        EXPECT_NE(trace_text().find("event flag number out of range"), std::string::npos) << script;
        EXPECT_NE(g_script_halted, 0u);
    }
    SetUp();
    jump("set flag 255");
    frame();
    EXPECT_EQ(g_event_flags[255], 1);
}

TEST_F(EventScript, CameraCommandsTakeOnlyTheirParameterGroupsAndAFullRingCountsNoMore) {
    for (u32 n = 0; n < 8; ++n) {
        SetUp();
        const std::string name = "camera parameters " + std::to_string(n);
        jump(name);
        frame();
        if (n == 1 || n == 2 || n == 4 || n == 6) {
            EXPECT_EQ(g_script_ptr, at(name) + 4 * (2 + n)) << n << " parameters: on the halt after them";
            EXPECT_EQ(g_script_halted, 0u) << n;
        } else {
            EXPECT_EQ(g_script_ptr, at(name)) << n << " parameters";
            EXPECT_NE(g_script_halted, 0u) << n;
            EXPECT_EQ(g_camera_busy, 0u) << n;
        }
    }

    SetUp();
    jump("seventeen camera commands");
    frame();
    EXPECT_EQ(g_camera_busy, camera_ring_size - 1) << "the sixteenth and seventeenth were refused, not counted";
    EXPECT_EQ(g_script_halted, 0u);

    SetUp();
    g_camera_busy = 0;
    jump("camera view");
    frame();
    EXPECT_EQ(g_camera_busy, 0u) << "opcode 49 never takes busy below 0";
}

TEST_F(EventScript, TheAreaHistoryKeepsFifteenAreasAndItsEnd) {
    g_area = 3;
    jump("twenty area starts");
    frame();
    const event_area_history& h = g_area_history[kStage];
    EXPECT_EQ(h.count, 15);
    EXPECT_EQ(h.areas[14], 3);
    EXPECT_EQ(h.areas[15], 0xFF);
}

TEST_F(EventScript, AMarkReturnsOnlyIntoTheFileItWasMadeIn) {
    jump("mark here");
    frame();
    g_event_flags[3] = 0;
    jump("return");
    frame();
    EXPECT_EQ(g_event_flags[3], 1) << "returned to the word after the mark";
    EXPECT_EQ(g_event_flags[4], 0);

    // The same offset in another stage's file is not the marked place.
    SetUp();
    jump("mark here");
    frame();
    ASSERT_EQ(event_tables_place_stage(kStageFile + 1, script_file().stage.data(), u32(script_file().stage.size())), 1u);
    g_event_flags[3] = 0;
    jump("return");
    frame();
    EXPECT_EQ(g_event_flags[3], 0);
    EXPECT_EQ(g_event_flags[4], 1) << "stepped on past the refused return";
    EXPECT_NE(trace_text().find("not returned"), std::string::npos) << trace_text();
}

} // namespace

namespace {

// Opcode 71 waits for a settled view (the free camera aimed or its focus clear) with nobody in
// this frame's nearest-actor list.
TEST_F(EventScript, TheClearViewWaitHoldsWhileAnActorIsListedNearTheEye) {
    struct Case {
        u8 aimed, focus_clear;
        u32 listed;
        bool passes;
    };
    const Case cases[] = {
        { 0, 1, 0, true },  { 1, 0, 0, true },  { 1, 1, 0, true },
        { 0, 0, 0, false }, { 0, 1, 1, false }, { 1, 0, 2, false },
    };
    static actor near[2] = {};
    for (const Case& c : cases) {
        SetUp();
        actor_focus_rebuild();   // the list starts empty
        jump("view clear");
        frame();   // reaching the wait never passes it
        ASSERT_EQ(g_event_flags[1], 0);
        for (u32 i = 0; i < c.listed; ++i) actor_focus_list_add(&near[i]);
        g_view_ready = c.aimed;
        g_focus_clear = c.focus_clear;
        frame();
        EXPECT_EQ(g_event_flags[1] != 0, c.passes)
            << "aimed " << u32(c.aimed) << ", focus clear " << u32(c.focus_clear) << ", listed " << c.listed;
        // Once the listed actors are gone from the list, a settled view lets it pass.
        actor_focus_rebuild();
        g_focus_clear = 1;
        frame();
        EXPECT_EQ(g_event_flags[1], 1);
    }
    g_view_ready = 0;
    g_focus_clear = 0;
    actor_focus_rebuild();
}

} // namespace
