// The frame mark table: the shared header holds, for every camera path of the pack, the frame of
// its last key; checked against the paths it is written from and against the pack's path files
// as the game loads and evaluates them.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "../../../tools/content/camera_path_content.h"
#include "../../../tools/content/frame_mark_table_writer.h"
#include "archive_loader.h"
#include "camera_paths.h"
#include "data_folder_fixture.h"
#include "data_item_names.h"
#include "frame_mark_table.h"
#include "resource_queue.h"
#include "task_tree.h"

namespace {

TEST(FrameMarkTable, HoldsWhatThePacksPathsGive) {
    const std::vector<s32> marks = wqcontent::frameMarks();
    ASSERT_EQ(marks.size(), size_t(path_id_count));
    for (u32 p = 0; p < path_id_count; ++p)
        EXPECT_EQ(frame_mark_table[p], marks[p]) << "path " << p << ": the header is stale, build the target frame_mark_table";
}

TEST(FrameMarkTable, APathEndsAtTheLatestKeyOfAnyChannel) {
    using wqcontent::PathInput;
    PathInput path;
    path.channel[0] = { { 0, 1, 0, 0 }, { 120.25f, 2, 0, 0 } };
    path.channel[3] = { { 0, 1, 0, 0 }, { 40, 2, 0, 0 }, { 90, 3, 0, 0 } };
    EXPECT_EQ(wqcontent::path_last_key_time(path), 120.25) << "the latest channel ends it";
    EXPECT_EQ(wqcontent::path_last_key_time(PathInput{}), 0.0) << "no keys: constant from frame 0";
    path.channel[5] = { { 0, 1, 0, 0 }, { std::numeric_limits<f32>::quiet_NaN(), 1, 0, 0 } };
    EXPECT_LT(wqcontent::path_last_key_time(path), 0.0) << "a time that is no number";
}

// The pack's path files loaded through the path jobs, as a stage loads them.
class FrameMarkPaths : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        task_free_all();
        path_bank_reset();
        res_queue_reset();
        // The camera archive as the generator writes it: the test reads its keys back.
        for (u32 file = 1; file < camera_path_name_count; ++file)
            items_.push_back({ camera_path_names[file], wqcontent::cameraPathFile(file) });
        addArchive("CAM.HAB", items_);
        hab_open_archives();
        for (u32 file = 1; file < path_file_count; ++file) res_request_path(file);
        res_wait_all();
    }
    void TearDown() override {
        res_queue_reset();
        path_bank_reset();
        task_free_all();   // the path files' blocks
        hab_close_archives();
        DataFolder::TearDown();
    }
    // The times of every key stored for path `p` in its file, read from the file's bytes.
    std::vector<f32> key_times(u32 p) const {
        const u32 file = path_file_of(p);
        std::vector<f32> times;
        for (const auto& item : items_) {
            if (item.name != camera_path_names[file]) continue;
            const std::vector<u8>& b = item.data;
            if (!path_file_check(file, b.data(), u32(b.size()))) return times;
            u32 record = 0;
            std::memcpy(&record, b.data() + 4 * (p - path_first_id(file)), 4);
            const u32 area = path_channel_area_offset(path_paths_per_file[file]);
            for (u32 c = 0; c < path_channel_count; ++c) {
                u32 offset = 0;
                std::memcpy(&offset, b.data() + record + 4 * c, 4);
                path_channel header{};
                std::memcpy(&header, b.data() + area + 4 * offset, sizeof header);
                for (u32 k = 0; k <= header.span; ++k) {
                    path_key key{};
                    std::memcpy(&key, b.data() + area + 4 * offset + sizeof header + k * sizeof key, sizeof key);
                    times.push_back(key.time);
                }
            }
        }
        return times;
    }
    std::vector<wqfix::HabItemInput> items_;
};

bool same(const path_sample& a, const path_sample& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z && a.angle_x == b.angle_x && a.angle_y == b.angle_y && a.angle_z == b.angle_z;
}

// Each mark is a key of its path, the path holds still from there on, and a path that moves
// still moved in the frame before: the mark is where the path ends, not before nor after.
TEST_F(FrameMarkPaths, EachMarkIsWhereItsPathInThePackEnds) {
    u32 moving = 0;
    for (u32 p = 0; p < path_id_count; ++p) {
        const s32 mark = frame_mark_table[p];
        const std::vector<f32> times = key_times(p);
        ASSERT_FALSE(times.empty()) << "path " << p;
        bool a_key = false;
        for (f32 t : times) a_key = a_key || t == f32(mark);
        EXPECT_TRUE(a_key) << "path " << p << ": no key at frame " << mark;

        path_sample at_start{}, before{}, at_mark{}, later{};
        ASSERT_EQ(path_eval(p, 0.0f, &at_start), 1u) << "path " << p << " is not loaded";
        path_eval(p, f32(mark - 1), &before);
        path_eval(p, f32(mark), &at_mark);
        path_eval(p, f32(mark) + 1000.0f, &later);
        EXPECT_TRUE(same(at_mark, later)) << "path " << p << " still moves after frame " << mark;
        if (!same(at_start, at_mark)) {
            ++moving;
            EXPECT_FALSE(same(before, at_mark)) << "path " << p << " ended before frame " << mark;
        }
    }
    EXPECT_GT(moving, 0u) << "the corridor's flight moves";
}

} // namespace
