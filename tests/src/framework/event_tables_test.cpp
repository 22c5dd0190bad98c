// Event and collision tables loaded from "EVT.HAB" and "COLI.HAB" through the archive
// loader, and the addresses inside event files resolved against what was loaded.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "archive_loader.h"
#include "camera_commands.h"
#include "data_folder_fixture.h"
#include "data_item_names.h"
#include "event_tables.h"
#include "game_state.h"

namespace {

using wqtest::Bytes;
using wqtest::pattern;
using wqtest::TraceLog;

Bytes words(const std::vector<u32>& w) {
    Bytes b(w.size() * 4);
    std::memcpy(b.data(), w.data(), b.size());
    return b;
}

// A collision file that passes the load-time check: a table of no meshes, then filler.
Bytes no_meshes(u32 size, u32 seed) {
    Bytes b = pattern(size, seed);
    std::memset(b.data(), 0, 4);
    return b;
}

// Every item name the loader asked the archives for, in order.
struct LoadLog {
    static inline std::vector<std::string> names;
    static inline std::atomic<int> count{0};
    static s32 load(HabArchive* archive, const char* name, void** out, u32* size) {
        names.push_back(name);  // the main thread waits for each load at once
        ++count;
        return wqLoadHabItem(archive, name, out, size);
    }
    static const hab_loader_calls& calls() {
        static const hab_loader_calls table = [] {
            hab_loader_calls c = hab_kernel_calls();
            c.load_item = load;
            return c;
        }();
        return table;
    }
};

// The first story stage's file: an area list whose first word points 16 bytes into the
// stage buffer, a stray word in the tag range below the common table, and filler.
const std::vector<u32> kStage0 = {0x0CEB5A10u, 0x0CE80000u, 0xFFFFFFFEu, 7, 8, 9, 10, 11};
// The same as it lies loaded: the stray word refused.
const std::vector<u32> kStage0Loaded = {0x0CEB5A10u, 0, 0xFFFFFFFEu, 7, 8, 9, 10, 11};

class EventTables : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        event_tables_reset();
        LoadLog::names.clear();
        LoadLog::count = 0;
        hab_set_loader_calls(&LoadLog::calls());
        saved_stage_ = g_stage;
    }
    void TearDown() override {
        hab_close_archives();
        hab_set_loader_calls(nullptr);
        event_tables_reset();
        g_stage = saved_stage_;
        DataFolder::TearDown();
    }
    void open(const std::vector<wqfix::HabItemInput>& events, const std::vector<wqfix::HabItemInput>& collisions = {}) {
        addArchive("EVT.HAB", events);
        if (!collisions.empty()) addArchive("COLI.HAB", collisions);
        hab_open_archives();
        TraceLog::take();
    }
    u32 saved_stage_ = 0;
};

TEST_F(EventTables, EventFileByStageFollowsItsTable) {
    const s32 expected[] = {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -1, -1, 3, 1, 0, 15};
    for (u32 stage = 0; stage < 17; ++stage) EXPECT_EQ(event_file_by_stage(stage), expected[stage]) << stage;
    EXPECT_EQ(event_file_by_stage(17), -1);
    EXPECT_EQ(event_file_by_stage(0xFFFFFFFFu), -1);
    EXPECT_STREQ(event_file_names[event_file_by_stage(0)], "st1evtbl.bin");
    EXPECT_STREQ(event_file_names[event_file_by_stage(14)], "advevtbl.bin");
    EXPECT_STREQ(event_file_names[event_file_by_stage(15)], "adv2evtbl.bin");
}

TEST_F(EventTables, AStageLoadsOnceAndItsAddressesResolveInsideTheLoadedData) {
    open({{"st1evtbl.bin", words(kStage0)}, {"comevtbl.bin", words({0x0CEB5A00u, 0x0CEB5A04u})}});
    g_stage = 0;
    ASSERT_EQ(res_load_stage_events(), 1u);
    EXPECT_EQ(g_loaded_event_file, 4);
    EXPECT_EQ(res_load_stage_events(), 1u);
    EXPECT_EQ(LoadLog::count, 1) << "the stage already loaded is not read again";

    // The file's words are kept as they are, no native pointer written into them, but for the
    // stray address below the common table, which the load refused.
    const u32* stage = event_words_at(event_stage_address, u32(kStage0.size()));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(std::memcmp(stage, kStage0Loaded.data(), kStage0Loaded.size() * 4), 0);
    EXPECT_NE(TraceLog::take().find("st1evtbl.bin: 1 address words point outside"), std::string::npos);
    EXPECT_TRUE(event_word_is_address(stage[0]));
    EXPECT_EQ(event_address(stage[0]), stage + 4) << "0x0CEB5A10 is 16 bytes into the stage buffer";
    EXPECT_EQ(*static_cast<u32*>(event_address(stage[0])), 8u);

    struct Case {
        u32 address, count;
        const char* why;
    };
    const u32 end = event_stage_address + u32(kStage0.size()) * 4;
    const Case refused[] = {
        {0x0CF00000u, 1, "outside the address space"},
        {0x0CE80000u, 1, "in the tag range but below the common table"},
        {0x0CEB5A12u, 1, "misaligned"},
        {0x0CEB5A11u, 1, "misaligned"},
        {end, 1, "just past the loaded words"},
        {end - 4, 2, "a span running past them"},
        {event_stage_address, 0x40000000u, "a span whose size wraps 32 bits"},
        {event_stage_address + event_stage_capacity, 1, "past the stage buffer"},
        {event_common_address, 1, "the common table, not loaded"},
        {0, 1, "null"},
    };
    for (const auto& c : refused) EXPECT_EQ(event_words_at(c.address, c.count), nullptr) << c.why;
    EXPECT_EQ(event_words_at(end - 4, 1), stage + kStage0.size() - 1);

    // After the common table is loaded its words resolve too; its size bounds them.
    ASSERT_EQ(res_load_common_events(), 0u) << "stage 14's file is missing";
    EXPECT_EQ(g_stage, 14u);
    EXPECT_EQ(g_loaded_event_file, -1);
    EXPECT_EQ(event_words_at(event_stage_address, 1), nullptr) << "the forgotten stage file resolves no more";
    const u32* common = event_words_at(event_common_address, 2);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common[1], 0x0CEB5A04u);
    EXPECT_EQ(event_words_at(event_common_address + 8, 1), nullptr);
}

TEST(EventTableRebase, KeepsAddressesInsideTheEventRegionAndRefusesTheRest) {
    constexpr u32 region_end = event_stage_address + event_stage_capacity;
    struct Case { u32 word, after; const char* why; };
    const Case cases[] = {
        {event_common_address, event_common_address, "the first word of the common table"},
        {0x0CEB5A10u, 0x0CEB5A10u, "16 bytes into the stage buffer"},
        {region_end - 4, region_end - 4, "the last word of the stage buffer"},
        {event_common_address - 4, 0, "just below the common table"},
        {0x0CE80000u, 0, "the first word of the tag range"},
        {region_end, 0, "just past the stage buffer"},
        {0x0CEFFFFFu, 0, "the last word of the tag range"},
        {0x0CE7FFFFu, 0x0CE7FFFFu, "no address: below the tag range"},
        {0x0CF00000u, 0x0CF00000u, "no address: above the tag range"},
        {0xFFFFFFFEu, 0xFFFFFFFEu, "a list end"},
        {7, 7, "a plain value"},
    };
    std::vector<u32> words;
    for (const auto& c : cases) words.push_back(c.word);
    words.push_back(0x0CE80000u);  // past the count: untouched
    EXPECT_EQ(event_table_rebase(words.data(), u32(words.size() - 1)), 4u);
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(words[i], cases[i].after) << cases[i].why;
    EXPECT_EQ(words.back(), 0x0CE80000u);
    EXPECT_EQ(event_table_rebase(nullptr, 0), 0u);
}

// The common table goes through the same step: its stage entries may point anywhere in the
// region, and one that points past it is refused.
TEST_F(EventTables, TheCommonTableIsRebasedAsItLoads) {
    open({{"comevtbl.bin", words({0x0CEB5A00u, 0x0CECD800u, 0x0CEB5804u})}, {"advevtbl.bin", words({0xA})}});
    ASSERT_EQ(res_load_common_events(), 1u);
    const u32* common = event_words_at(event_common_address, 3);
    ASSERT_NE(common, nullptr);
    EXPECT_EQ(common[0], 0x0CEB5A00u);
    EXPECT_EQ(common[1], 0u);
    EXPECT_EQ(common[2], 0x0CEB5804u);
    EXPECT_NE(TraceLog::take().find("comevtbl.bin: 1 address words"), std::string::npos);
}

TEST_F(EventTables, TheCommonTableIsFollowedByTheFirstAttractDemo) {
    open({{"comevtbl.bin", words({1, 2, 3})}, {"advevtbl.bin", words({0xA})}, {"adv2evtbl.bin", words({0xB})}});
    g_stage = 3;
    ASSERT_EQ(res_load_common_events(), 1u);
    EXPECT_EQ(g_stage, 14u);
    EXPECT_EQ(g_loaded_event_file, 1);
    EXPECT_EQ(LoadLog::names, (std::vector<std::string>{"comevtbl.bin", "advevtbl.bin"}));
    ASSERT_NE(event_words_at(event_stage_address, 1), nullptr);
    EXPECT_EQ(*event_words_at(event_stage_address, 1), 0xAu);

    g_stage = 15;
    ASSERT_EQ(res_load_stage_events(), 1u);
    EXPECT_EQ(*event_words_at(event_stage_address, 1), 0xBu);
    g_stage = 11;  // a stage without an event table: nothing happens
    EXPECT_EQ(res_load_stage_events(), 0u);
    EXPECT_EQ(g_loaded_event_file, 0);
    g_stage = 40;  // out of range: nothing, and a trace
    EXPECT_EQ(res_load_stage_events(), 0u);
    EXPECT_NE(TraceLog::take().find("stage 40"), std::string::npos);
    EXPECT_EQ(LoadLog::count, 3);
}

// A file larger than its buffer is refused and the buffer keeps what it held; a file of
// exactly the buffer's size fits.
TEST_F(EventTables, AFileLargerThanItsBufferIsRefusedAndTheOldContentsStay) {
    open({{"st1evtbl.bin", words(kStage0)},
          {"st2evtbl.bin", pattern(event_stage_capacity + 4, 1)},
          {"st3evtbl.bin", pattern(event_stage_capacity, 2)},
          {"comevtbl.bin", pattern(event_common_capacity + 1, 3)}},
         {{"comcoli.bin", no_meshes(collision_common_capacity, 4)},
          {"st1coli.bin", no_meshes(collision_stage_capacity + 1, 5)},
          {"st2coli.bin", no_meshes(100, 6)},
          {"st3coli.bin", no_meshes(collision_common_capacity + 1, 7)}});
    g_stage = 0;
    ASSERT_EQ(res_load_stage_events(), 1u);
    g_stage = 1;
    EXPECT_EQ(res_load_stage_events(), 0u);
    EXPECT_NE(TraceLog::take().find("st2evtbl.bin"), std::string::npos);
    EXPECT_EQ(g_loaded_event_file, 4);
    const u32* stage = event_words_at(event_stage_address, u32(kStage0.size()));
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(std::memcmp(stage, kStage0Loaded.data(), kStage0Loaded.size() * 4), 0);
    EXPECT_EQ(event_words_at(event_stage_address + u32(kStage0.size()) * 4, 1), nullptr);

    g_stage = 2;
    ASSERT_EQ(res_load_stage_events(), 1u) << "exactly the buffer's size";
    EXPECT_NE(event_words_at(event_stage_address + event_stage_capacity - 4, 1), nullptr);

    EXPECT_EQ(res_load_common_events(), 0u);
    EXPECT_EQ(event_words_at(event_common_address, 1), nullptr);

    // Collision: index 0 fills the common buffer; the stage buffer refuses an oversize file
    // and keeps the previous one.
    ASSERT_EQ(res_load_collision_file(2), 1u);
    EXPECT_EQ(res_load_collision_file(1), 0u);
    EXPECT_EQ(res_load_collision_file(3), 1u) << "6,145 bytes fit the stage buffer";
    EXPECT_EQ(res_load_collision_file(0), 1u);
    u32 size = 0;
    const u8* data = collision_stage_data(&size);
    ASSERT_EQ(size, collision_common_capacity + 1);
    EXPECT_EQ(std::memcmp(data, no_meshes(size, 7).data(), size), 0);
    EXPECT_EQ(res_load_collision_file(1), 0u);
    EXPECT_EQ(collision_stage_data(&size), data);
    EXPECT_EQ(size, collision_common_capacity + 1) << "still the previous file";
    EXPECT_EQ(std::memcmp(data, no_meshes(size, 7).data(), size), 0);
    collision_common_data(&size);
    EXPECT_EQ(size, collision_common_capacity);
}

TEST_F(EventTables, StageCollisionLoadsTheCommonFileAndTheStagesOwn) {
    std::vector<wqfix::HabItemInput> collisions;
    for (u32 i = 0; i < collision_file_count; ++i) {
        if (i == 7) continue;  // the same item as index 2
        collisions.push_back({collision_file_names[i], no_meshes(64 + i, i)});
    }
    open({}, collisions);

    struct Case {
        u32 stage;
        std::vector<std::string> loaded;
    };
    const Case cases[] = {
        {0, {"comcoli.bin", "st1coli.bin"}},
        {1, {"comcoli.bin", "st2coli.bin"}},
        {5, {"comcoli.bin", "st6coli.bin"}},
        {6, {"comcoli.bin", "st2coli.bin"}},   // index 7: the same file as stage 1
        {7, {}},
        {16, {}},
    };
    for (const auto& c : cases) {
        LoadLog::names.clear();
        g_stage = c.stage;
        EXPECT_EQ(res_load_stage_collision(), c.loaded.empty() ? 0u : 1u) << c.stage;
        EXPECT_EQ(LoadLog::names, c.loaded) << c.stage;
    }
    g_stage = 6;
    res_load_stage_collision();
    u32 size = 0;
    const u8* data = collision_stage_data(&size);
    ASSERT_EQ(size, 66u);
    EXPECT_EQ(std::memcmp(data, no_meshes(66, 2).data(), 66), 0);

    LoadLog::names.clear();
    EXPECT_EQ(res_load_collision_file(collision_file_count), 0u);
    EXPECT_EQ(res_load_collision_file(0xFFFFFFFFu), 0u);
    EXPECT_TRUE(LoadLog::names.empty());
    EXPECT_NE(TraceLog::take().find("collision file 9"), std::string::npos);
    EXPECT_EQ(res_load_collision_file(8), 1u);
}

TEST_F(EventTables, AMissingFileLeavesTheLoadedOneInPlace) {
    open({{"st1evtbl.bin", words(kStage0)}});
    g_stage = 0;
    ASSERT_EQ(res_load_stage_events(), 1u);
    g_stage = 4;
    EXPECT_EQ(res_load_stage_events(), 0u);
    EXPECT_EQ(g_loaded_event_file, 4);
    EXPECT_NE(TraceLog::take().find("st5evtbl.bin"), std::string::npos);
    EXPECT_NE(event_words_at(event_stage_address, 1), nullptr);
}

// The camera ring holds records of the stage file by address: a new stage file empties it
// (nothing waits, nothing counts as busy), and so does the file the common load forgets. The
// file already loaded, asked for again, leaves the ring alone.
TEST_F(EventTables, ANewStageFileEmptiesTheCameraRing) {
    open({{"st1evtbl.bin", words(kStage0)}, {"st2evtbl.bin", words(kStage0)}, {"comevtbl.bin", words({0})}});
    const u32 record[] = {48, 0x40, 0, 0, 0, 0};
    auto queue_two = [&] {
        camera_commands_reset();
        ASSERT_EQ(camera_queue_command(record), 1u);
        ASSERT_EQ(camera_queue_command(record), 1u);
        ASSERT_EQ(g_camera_busy, 2u);
    };
    struct Case {
        u32 stage;
        bool common;
        bool empties;
        const char* why;
    };
    const Case cases[] = {
        {0, false, true, "the first stage file"},
        {0, false, false, "the same file again"},
        {1, false, true, "another stage's file"},
        {5, false, false, "a stage whose file is missing: the loaded one stays"},
        {0, true, true, "the common table forgets the stage file"},
    };
    for (const Case& c : cases) {
        queue_two();
        g_stage = c.stage;
        if (c.common) res_load_common_events();
        else res_load_stage_events();
        EXPECT_EQ(g_camera_cmd_ring.read == g_camera_cmd_ring.write, c.empties) << c.why;
        EXPECT_EQ(g_camera_busy, c.empties ? 0u : 2u) << c.why;
    }
    camera_commands_reset();
}

}  // namespace
