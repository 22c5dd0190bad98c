// The generated data pack read back through the game's own loaders: all nine archives open,
// the common event table and every stage's event table load and resolve to an area list (that
// ends at once for every stage without a script), and every stage's collision files load.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "../../../tools/content/data_pack.h"
#include "../../../tools/content/event_pack_check.h"
#include "archive_loader.h"
#include "collision_meshes.h"
#include "data_folder_fixture.h"
#include "data_item_names.h"
#include "event_tables.h"
#include "game_state.h"

namespace {

// The pack as the generator makes it, made once for this program: drawing every picture takes
// many seconds under the sanitizers.
const std::vector<wqcontent::PackArchive>& generated_pack() {
    static const std::vector<wqcontent::PackArchive> pack = wqcontent::dataPack();
    return pack;
}

class DataPack : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        event_tables_reset();
        saved_stage_ = g_stage;
    }
    void TearDown() override {
        hab_close_archives();
        event_tables_reset();
        g_stage = saved_stage_;
        DataFolder::TearDown();
    }
    void write_pack() {
        for (const wqcontent::PackArchive& archive : generated_pack()) addArchive(archive.name.c_str(), archive.items);
    }
    u32 saved_stage_ = 0;
};

TEST_F(DataPack, HoldsTheNineArchivesUnderTheGamesNames) {
    const auto& pack = generated_pack();
    ASSERT_EQ(pack.size(), size_t(archive_count));
    std::set<std::string> names;
    for (u32 i = 0; i < archive_count; ++i) {
        EXPECT_EQ(pack[i].name, hab_archive_name(i));
        names.insert(pack[i].name);
    }
    EXPECT_EQ(names.size(), size_t(archive_count));
}

TEST_F(DataPack, EveryStagesEventScriptsPassTheValidator) {
    const std::vector<wqcontent::PackArchive>& pack = generated_pack();
    EXPECT_EQ(wqcontent::eventArchiveErrors(pack[archive_evt].items), "");
    // A stage file that names an area list outside itself is caught.
    std::vector<wqfix::HabItemInput> damaged = pack[archive_evt].items;
    for (auto& item : damaged)
        if (item.name == event_file_names[4]) item.data = wqcontent::littleEndianWords({ event_stage_address + 64, 0xFFFFFFFFu });
    EXPECT_NE(wqcontent::eventArchiveErrors(damaged).find("stage 0"), std::string::npos);

    // A damaged after-stage script (entry 11 of the common table) is caught too: its first
    // command becomes an opcode without a command.
    damaged = pack[archive_evt].items;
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

TEST_F(DataPack, EveryArchiveOpensAndTheBootsLoadsSucceed) {
    write_pack();
    hab_open_archives();
    for (u32 i = 0; i < archive_count; ++i) EXPECT_NE(hab_archive_handle(i), nullptr) << hab_archive_name(i);

    // The system reset's load: the common table, then the first attract demo's table.
    ASSERT_EQ(res_load_common_events(), 1u);
    const u32* common = event_words_at(event_common_address, wqcontent::kEventStageCount);
    ASSERT_NE(common, nullptr);
    for (u32 stage = 0; stage < wqcontent::kEventStageCount; ++stage) {
        g_stage = stage;
        const s32 file = event_file_by_stage(stage);
        if (file < 0) {
            // Entry 11 is the after-stage script, which lies in the common table itself.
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

} // namespace
