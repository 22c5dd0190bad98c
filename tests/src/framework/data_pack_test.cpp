// The data pack the build wrote, read back through the game's own loaders: all nine archives
// open, the common event table and every stage's event table load and resolve to an area list
// (that ends at once for every stage without a script), the event files pass the validator
// that guards the writer (and a damaged copy does not), and every stage's collision files load.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/content/chain_field_collision.h"
#include "../../../tools/content/corridor_content.h"
#include "../../../tools/content/event_pack_check.h"
#include "../../../tools/content/event_table_layout.h"
#include "../../../tools/content/tunnel_content.h"
#include "archive_loader.h"
#include "collision_meshes.h"
#include "data_folder_fixture.h"
#include "data_item_names.h"
#include "event_tables.h"
#include "game_state.h"

#ifndef WQ_GAME_FOLDER
#error "the test reads the data pack the build wrote: WQ_GAME_FOLDER is set by the build"
#endif

namespace {

class DataPack : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        event_tables_reset();
        saved_stage_ = g_stage;
        for (u32 i = 0; i < archive_count; ++i) addBuiltArchive(hab_archive_name(i));
        hab_open_archives();
    }
    void TearDown() override {
        hab_close_archives();
        event_tables_reset();
        g_stage = saved_stage_;
        DataFolder::TearDown();
    }
    // Copies of every event file the event archive holds, as the writer handed them over.
    std::vector<wqfix::HabItemInput> event_items() {
        std::vector<wqfix::HabItemInput> items;
        for (const char* name : event_file_names) {
            void* data = nullptr;
            u32 size = 0;
            if (wqLoadHabItem(hab_archive_handle(archive_evt), name, &data, &size) != 0) continue;
            const u8* bytes = static_cast<const u8*>(data);
            items.push_back({ name, std::vector<std::uint8_t>(bytes, bytes + size) });
            wqReleaseHabItem(data);
        }
        return items;
    }
    u32 saved_stage_ = 0;
};

TEST_F(DataPack, EveryArchiveOpensUnderTheGamesNamesAndHoldsItems) {
    for (u32 i = 0; i < archive_count; ++i) {
        ASSERT_NE(hab_archive_handle(i), nullptr) << hab_archive_name(i);
        // The pack has nothing yet for the two archives of packed models and packed pictures.
        const bool left_empty = i == archive_polmdb || i == archive_texbmr;
        EXPECT_EQ(wqGetHabItemCount(hab_archive_handle(i)) == 0, left_empty) << hab_archive_name(i);
    }
}

TEST_F(DataPack, EveryStagesEventScriptsPassTheValidator) {
    const std::vector<wqfix::HabItemInput> items = event_items();
    ASSERT_FALSE(items.empty());
    EXPECT_EQ(wqcontent::eventArchiveErrors(items), "");

    // A stage file that names an area list outside itself is caught.
    std::vector<wqfix::HabItemInput> damaged = items;
    for (auto& item : damaged) {
        if (item.name != event_file_names[4]) continue;
        item.data.assign(8, 0);
        wqfix::putLe32(item.data, 0, event_stage_address + 64);
        wqfix::putLe32(item.data, 4, wqcontent::kAreaListEnd);
    }
    EXPECT_NE(wqcontent::eventArchiveErrors(damaged).find("stage 0"), std::string::npos);

    // A damaged after-stage script (its entry in the common table) is caught too: its first
    // command becomes an opcode without a command.
    damaged = items;
    for (auto& item : damaged) {
        if (item.name != event_file_names[event_file_common]) continue;
        auto word = [&](u32 address) -> u8* { return item.data.data() + (address - event_common_address); };
        u32 list, sections, script;
        std::memcpy(&list, word(event_common_address + 4 * wqcontent::kAfterStageEntry), 4);
        std::memcpy(&sections, word(list), 4);
        std::memcpy(&script, word(sections), 4);
        const u32 bad = 60;
        std::memcpy(word(script), &bad, 4);
    }
    EXPECT_NE(wqcontent::eventArchiveErrors(damaged).find("after-stage script"), std::string::npos);
}

TEST_F(DataPack, TheBootsLoadsSucceed) {
    // The system reset's load: the common table, then the first attract demo's table.
    ASSERT_EQ(res_load_common_events(), 1u);
    const u32* common = event_words_at(event_common_address, wqcontent::kEventStageCount);
    ASSERT_NE(common, nullptr);
    for (u32 stage = 0; stage < wqcontent::kEventStageCount; ++stage) {
        g_stage = stage;
        const s32 file = event_file_by_stage(stage);
        if (file < 0) {
            // The after-stage script's entry lies in the common table itself.
            if (stage == wqcontent::kAfterStageEntry) EXPECT_NE(event_words_at(common[stage], 1), nullptr);
            else EXPECT_EQ(common[stage], 0u) << "stage " << stage;
            continue;
        }
        ASSERT_EQ(res_load_stage_events(), 1u) << "stage " << stage;
        EXPECT_EQ(g_loaded_event_file, file);
        // The stage's entry leads to its area list; stage 0 (stage_00_script_test), the story
        // stages 1..6 (story_stages_script_test), the ending's stage 13 (its three areas) and the
        // attract stages 14 and 15 (demo_play_test), the drills' stage 7 (drill_mode_run_test),
        // the tutorial's stage 8 (tutorial_run_test), the three courses' stage 9
        // (course_mode_run_test), the goal courses' stage 10 (goal_course_run_test) and the mini
        // games' stage 16 (minigame_hub_run_test) have scripts, the others' lists end at once.
        const u32* areas = event_words_at(common[stage], 1);
        ASSERT_NE(areas, nullptr) << "stage " << stage;
        const bool scripted = stage <= 10 || stage == 13 || stage == 14 || stage == 15 || stage == 16;
        if (scripted) EXPECT_NE(*areas, wqcontent::kAreaListEnd) << "stage " << stage;
        else EXPECT_EQ(*areas, wqcontent::kAreaListEnd) << "stage " << stage;
    }

    for (u32 stage = 0; stage <= 6; ++stage) {
        g_stage = stage;
        ASSERT_EQ(res_load_stage_collision(), 1u) << "stage " << stage;
        u32 size = 0;
        const u8* mesh = collision_stage_data(&size);
        EXPECT_EQ(collision_file_check(mesh, size), 1u) << "stage " << stage;
        // Every story stage plays in the corridor (corridor_content.h), stage 4 in its tunnel as
        // well (tunnel_content.h), stage 2 on its chain's field (chain_field_collision.h), and
        // stage 6's file is the second story stage's again.
        const std::vector<std::uint8_t> expected = stage == 4   ? wqcontent::stage04CollisionFile()
                                                   : stage == 2 ? wqcontent::stage02CollisionFile()
                                                                : wqcontent::corridorCollisionFile();
        ASSERT_EQ(size, expected.size()) << "stage " << stage;
        EXPECT_EQ(std::memcmp(mesh, expected.data(), size), 0) << "stage " << stage;
    }
    EXPECT_EQ(res_load_collision_file(8), 1u);
    u32 size = 0;
    collision_common_data(&size);
    EXPECT_EQ(size, 4u);
}

}  // namespace
