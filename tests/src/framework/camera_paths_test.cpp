// Camera paths: the Hermite channels and their key search, the checks a path file passes
// before anything evaluates it, and the path jobs that load each file once per bank reset.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "../../../tools/content/camera_path_writer.h"
#include "archive_loader.h"
#include "camera_paths.h"
#include "data_folder_fixture.h"
#include "data_item_names.h"
#include "game_state.h"
#include "resource_queue.h"
#include "task_tree.h"

namespace {

using wqtest::Bytes;
using wqtest::TraceLog;

// A channel in memory: header then keys, 4-byte aligned.
struct ChannelBuffer {
    // One header word, then four words for each key.
    std::vector<u32> words;
    // The header is derived from the number of keys and may span more keys than were given. The
    // missing ones are appended one time unit apart with the last value and flat tangents, so
    // times still rise: with span 2 and keys at 0 and 10, a third lands at 11. At least one key
    // must be passed, because the padding copies the last.
    explicit ChannelBuffer(std::vector<path_key> keys) {
        const path_channel header = wqcontent::path_channel_header(keys.size());
        while (keys.size() < std::size_t(header.span) + 1) keys.push_back({keys.back().time + 1, keys.back().value, 0, 0});
        words.resize(1 + keys.size() * 4);
        std::memcpy(words.data(), &header, 4);
        std::memcpy(words.data() + 1, keys.data(), keys.size() * sizeof(path_key));
    }
    // The pointer leads into words, so it is valid as long as the buffer lives and words is not
    // resized.
    const path_channel* channel() const { return reinterpret_cast<const path_channel*>(words.data()); }
};

// A key is written as time, value, out-tangent, in-tangent. With s the time since the left key, d
// the distance between keys and u = s / d, flat tangents weigh the right value by 3u² - 2u³: at u
// = 0.25 that is 0.15625, so 10 becomes 1.5625. Tangents are scaled by d: at u = 0.5 an
// out-tangent of 2 adds 2 * 10 * 0.125 = 2.5 to the 5.
TEST(CameraPathChannel, HermiteValuesBetweenTwoKeys) {
    struct Case {
        path_key left, right;
        f32 t, expected;
    } const cases[] = {
        {{0, 0, 0, 0}, {10, 10, 0, 0}, 5.0f, 5.0f},
        {{0, 0, 0, 0}, {10, 10, 0, 0}, 2.5f, 1.5625f},
        {{0, 0, 0, 0}, {10, 10, 0, 0}, 0.0f, 0.0f},     // s = 0: the left key's value
        {{0, 0, 0, 0}, {10, 10, 0, 0}, 10.0f, 10.0f},   // s = d: the right key's value
        {{0, 0, 2, 0}, {10, 10, 0, 0}, 5.0f, 7.5f},     // out-tangent 2: h10 = 1.25
        {{0, 0, 0, 0}, {10, 10, 0, 4}, 5.0f, 0.0f},     // in-tangent 4: h11 = -1.25
        {{20, 4, 0, 0}, {24, 8, 0, 0}, 21.0f, 4.0f + 4.0f * (3.0f / 16 - 2.0f / 64)},
    };
    for (const Case& c : cases) {
        // The expected values are exact binary fractions, so the comparison can be for equality
        // rather than nearness.
        const ChannelBuffer buffer({c.left, c.right});
        EXPECT_EQ(path_eval_key_channel(buffer.channel(), c.t), c.expected) << c.t << " " << c.left.out_tangent;
    }
}

TEST(CameraPathChannel, KeySearchFindsTheIntervalAtEveryKeyAndBetween) {
    // Nine keys: span 8, 3 halving steps. Values are ten times the time, flat tangents.
    std::vector<path_key> keys;
    // Nine keys fill span 8 exactly, so the buffer adds no padding and the key at 80 really is the
    // last.
    for (u32 k = 0; k < 9; ++k) keys.push_back({f32(k * 10), f32(k * 100), 0, 0});
    const ChannelBuffer buffer(keys);
    ASSERT_EQ(buffer.channel()->span, 8);
    ASSERT_EQ(buffer.channel()->steps, 3);
    for (u32 k = 0; k < 9; ++k) EXPECT_EQ(path_eval_key_channel(buffer.channel(), f32(k * 10)), f32(k * 100)) << k;
    // Halfway between two flat keys the curve gives their mean, so an answer from a neighbouring
    // interval would be off by at least 100.
    for (u32 k = 0; k < 8; ++k) {
        EXPECT_EQ(path_eval_key_channel(buffer.channel(), f32(k * 10 + 5)), f32(k * 100 + 50)) << k;
    }
    // Outside the keys the time is held to the first or last key.
    EXPECT_EQ(path_eval_key_channel(buffer.channel(), -30.0f), 0.0f);
    EXPECT_EQ(path_eval_key_channel(buffer.channel(), 500.0f), 800.0f);
}

// The expected ranges fit a search that starts at key span / 2, moves by half the previous
// distance at each further step and may read one key to either side. For span 8 with 3 steps that
// is 4, 6, 7 and then key 8; with 1 step it stops at 4 and reaches 5. Spans 0 and 1 start at key 0
// and would look below it.
TEST(CameraPathChannel, KeyRangeIsWhatTheSearchCanReach) {
    struct Case {
        u16 span, steps;
        u32 ok, last;
    } const cases[] = {
        {2, 1, 1, 2}, {4, 2, 1, 4}, {8, 3, 1, 8}, {64, 6, 1, 64},
        {8, 1, 1, 5},     // no steps: keys 3..5 at most
        {8, 9, 1, 8},     // steps past the last one add nothing
        {0, 1, 0, 0},     // would read key -1
        {1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        u32 last = 0;
        EXPECT_EQ(path_channel_key_range(path_channel{c.span, c.steps}, &last), c.ok) << c.span << "/" << c.steps;
        // A refused channel has no last key to compare.
        if (c.ok) {
            EXPECT_EQ(last, c.last) << c.span << "/" << c.steps;
        }
    }
}

wqcontent::PathInput straight_path() {
    wqcontent::PathInput path;
    path.channel[0] = {{0, 0, 0, 0}, {10, 100, 0, 0}, {20, 200, 0, 0}};
    path.channel[1] = wqcontent::path_constant(5.0f, 20.0f);
    path.channel[2] = {{0, -10, 0, 0}, {20, -30, 0, 0}};
    path.channel[3] = {{0, 100.9f, 0, 0}, {20, 100.9f, 0, 0}};
    path.channel[4] = {{0, -100.9f, 0, 0}, {20, -100.9f, 0, 0}};
    path.channel[5] = {{0, 0, 0, 0}, {20, 0x4000, 0, 0}};
    path.channel[6] = {{0, 300.7f, 0, 0}, {20, 300.7f, 0, 0}};
    return path;
}

// Words of a file, so that tests can break one field.
std::vector<u32> file_words(u32 file) {
    const Bytes bytes = wqcontent::write_camera_path_file(file, straight_path());
    std::vector<u32> words(bytes.size() / 4);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return words;
}

TEST(CameraPathFile, ChecksRefuseWhatTheSearchWouldReadOutside) {
    TraceLog::take();
    wqSetTraceProc(TraceLog::sink);
    const u32 file = 3;   // one path
    const u32 area = path_channel_area_offset(1) / 4;   // in words
    const std::vector<u32> good = file_words(file);
    // The first word is the byte offset of path 0's record. The record holds one offset for each
    // channel, counted in words from the start of the channel area.
    const u32 record = good[0] / 4;
    const u32 channel0 = area + good[record];   // x: three keys (span 2)
    // Each case overwrites one word of a good file, or announces a smaller size. A header word has
    // the span in its low half and the steps in its high half. The time of key 2 lies at channel0
    // + 1 + 4 * 2, behind the header and two keys of four words. A record starting 8 bytes before
    // the end begins inside the file but has no room for seven channel offsets.
    struct Case {
        const char* what;
        u32 word;
        u32 value;
        u32 size;   // bytes; 0 = the whole file
        const char* trace;
    } const cases[] = {
        {"the whole file", 0, good[0], 0, nullptr},
        {"shorter than the offsets", 0, good[0], 7, "cannot hold"},
        {"record past the end", 0, u32(good.size() * 4 - 8), 0, "outside the file or unaligned"},
        {"record unaligned", 0, good[0] + 2, 0, "outside the file or unaligned"},
        {"channel past the end", record + 1, u32(good.size()), 0, "channel 1 lies outside"},
        {"span reads past the keys", channel0, 64u | (6u << 16), 0, "past the end"},
        {"span reads below key 0", channel0, 0u | (1u << 16), 0, "before its first key"},
        {"times not rising", channel0 + 1 + 4 * 2, 0x41200000u /*10.0f: same as key 1*/, 0, "does not rise"},
        {"time not a number", channel0 + 1, 0x7FC00000u, 0, "does not rise"},
        {"file too short for its keys", 0, good[0], u32(good.size() * 4 - 4), "past the end"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps one case's damage out of the next.
        std::vector<u32> words = good;
        words[c.word] = c.value;
        const u32 size = c.size ? c.size : u32(words.size() * 4);
        // Where a smaller size is given the vector still holds the whole file, so the refusal has
        // to come from the size argument.
        EXPECT_EQ(path_file_check(file, words.data(), size), c.trace ? 0u : 1u) << c.what;
        const std::string trace = TraceLog::take();
        if (c.trace) {
            // The trace must name the reason as well as the file; a case refused by a different
            // check would otherwise pass unnoticed.
            EXPECT_NE(trace.find(c.trace), std::string::npos) << c.what << ": " << trace;
            EXPECT_NE(trace.find("titlecam.bin"), std::string::npos) << c.what;
        }
    }
    // File numbers run from 1 to 23, so 0 and 24 are refused although the data itself is good.
    EXPECT_EQ(path_file_check(0, good.data(), u32(good.size() * 4)), 0u);
    EXPECT_EQ(path_file_check(24, good.data(), u32(good.size() * 4)), 0u);
    TraceLog::take();
    wqSetTraceProc(nullptr);
}

// File 1 owns ids 0 to 33, so file 2 starts at 34; file 23 owns 440 to 451. An id past the end
// belongs to file 0, which is no file. The last line ties the table to the id count: 440 + 12 =
// 452.
TEST(CameraPathFile, GlobalIdsRunThroughTheFilesInOrder) {
    EXPECT_EQ(path_first_id(1), 0u);
    EXPECT_EQ(path_first_id(2), 34u);
    EXPECT_EQ(path_first_id(23), 440u);
    EXPECT_EQ(path_file_of(33), 1u);
    EXPECT_EQ(path_file_of(34), 2u);
    EXPECT_EQ(path_file_of(451), 23u);
    EXPECT_EQ(path_file_of(452), 0u);
    EXPECT_EQ(path_first_id(23) + path_paths_per_file[23], path_id_count);
}

class CameraPathJobs : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        task_free_all();
        path_bank_reset();
        res_queue_reset();
        wqtest::ItemLoads::names.clear();
        // The loader calls are replaced by ones that note each item's name, which lets a test
        // count real reads; TearDown puts the default back with nullptr.
        hab_set_loader_calls(&wqtest::ItemLoads::calls());
        saved_stage_ = g_stage;
        g_path_roll_flag = 0;
    }
    void TearDown() override {
        res_queue_reset();
        path_bank_reset();
        task_free_all();
        hab_close_archives();
        hab_set_loader_calls(nullptr);
        g_stage = saved_stage_;
        g_path_roll_flag = 0;
        DataFolder::TearDown();
    }
    void open(const std::vector<wqfix::HabItemInput>& items) {
        addArchive("CAM.HAB", items);
        hab_open_archives();
        // Whatever opening the archive traced is dropped, so a test sees the traces of its own
        // jobs.
        TraceLog::take();
    }
    u32 saved_stage_ = 0;
};

TEST_F(CameraPathJobs, StageListsQueueTheirFilesThenTheCommonFile) {
    open({});
    const std::pair<u32, std::vector<u32>> stages[] = {
        {0, {6, 16, 11, 22}}, {4, {10, 20, 16, 9, 6, 11, 21, 22}}, {11, {22}}, {12, {22}}, {15, {2, 22}}, {40, {22}}};
    for (const auto& [stage, files] : stages) {
        // The archive is empty, so path jobs get a handler that reports them done without loading.
        // The test is about which jobs are queued and in what order.
        res_queue_set_handler_for_test(res_job_path_load, [](res_job&) { return res_job_done; });
        g_stage = stage;
        path_request_stage_paths();
        std::vector<u32> queued;
        // The queue is read without running it; the loop ends at the first index that has no job.
        for (u32 i = 0; const res_job* job = res_queue_job(i); ++i) {
            EXPECT_EQ(job->type, u32(res_job_path_load));
            queued.push_back(job->argument);
        }
        EXPECT_EQ(queued, files) << "stage " << stage;
        // Without this the next stage's list would begin with this stage's jobs.
        res_queue_reset();
        res_queue_set_handler_for_test(res_job_path_load, nullptr);
    }
}

TEST_F(CameraPathJobs, AFileLoadsOncePerBankResetAndItsPathsEvaluate) {
    open({{camera_path_names[22], wqcontent::write_camera_path_file(22, straight_path())}});
    path_sample sample{};
    EXPECT_EQ(path_eval(path_first_id(22), 10.0f, &sample), 0u) << "not loaded yet";

    // Both requests are queued before either runs, so the second has to notice at run time that
    // the file is already there.
    res_request_path(22);
    res_request_path(22);
    res_wait_all();
    EXPECT_EQ(wqtest::ItemLoads::names, std::vector<std::string>{"compath.bin"}) << "the second job ends at once";
    EXPECT_EQ(path_file_state(22), 2u);

    // Two ids of the same file are checked, and both carry the straight path. Time 10 is x's
    // middle key, 100, and the midpoint for z and the roll angle: -20 and 0x2000, half of 0x4000.
    for (u32 id : {path_first_id(22), path_first_id(22) + 1}) {
        ASSERT_EQ(path_eval(id, 10.0f, &sample), 1u);
        EXPECT_EQ(sample.x, 100.0f);
        EXPECT_EQ(sample.y, 5.0f);
        EXPECT_EQ(sample.z, -20.0f);
        EXPECT_EQ(sample.angle_x, 100) << "truncated toward zero";
        EXPECT_EQ(sample.angle_y, -100);
        EXPECT_EQ(sample.angle_z, 0x2000);
    }
    // The start values 1 and -1 differ from the expected zeros, so the checks show that
    // path_eval_camera writes both outputs even without a roll.
    f32 position[3], look_at[3], spare = 1.0f;
    s32 roll = -1;
    ASSERT_EQ(path_eval_camera(path_first_id(22), 20.0f, position, look_at, &roll, &spare), 1u);
    EXPECT_EQ(position[0], 200.0f);
    // Channel 5 at its last key, here read as the look-at's z.
    EXPECT_EQ(look_at[2], f32(0x4000));
    EXPECT_EQ(roll, 0) << "roll only with the path-roll flag";
    EXPECT_EQ(spare, 0.0f);
    // The same call now gives the roll channel, 300.7 cut to 300.
    g_path_roll_flag = 1;
    path_eval_camera(path_first_id(22), 20.0f, position, look_at, &roll, &spare);
    EXPECT_EQ(roll, 300);

    path_bank_reset();
    EXPECT_EQ(path_eval(path_first_id(22), 10.0f, &sample), 0u) << "a reset forgets the file";
    res_request_path(22);
    res_wait_all();
    EXPECT_EQ(wqtest::ItemLoads::names.size(), 2u) << "loaded again after the reset";
}

TEST_F(CameraPathJobs, ABadOrMissingFileFailsItsJobWithATrace) {
    Bytes bad = wqcontent::write_camera_path_file(16, straight_path());
    // The two low bytes of the little-endian offset become 0xFFF0, so it is at least 65520, far
    // beyond this small file.
    bad[0] = 0xF0;   // path 0's record offset is now past the end
    bad[1] = 0xFF;
    open({{camera_path_names[16], bad}});
    res_request_path(16);
    res_request_path(17);   // not in the archive
    res_request_path(0);
    res_request_path(24);
    // Four jobs fail for three different reasons, and the wait still has to return: a failed job
    // must not block those queued behind it.
    res_wait_all();
    const std::string trace = TraceLog::take();
    EXPECT_NE(trace.find("st1path.bin: path 0 lies at"), std::string::npos) << trace;
    EXPECT_NE(trace.find("st2path.bin"), std::string::npos) << trace;
    EXPECT_NE(trace.find("camera path file 0 does not exist"), std::string::npos) << trace;
    EXPECT_NE(trace.find("camera path file 24 does not exist"), std::string::npos) << trace;
    path_sample sample{};
    EXPECT_EQ(path_file_state(16), 0u);
    EXPECT_EQ(path_file_state(17), 0u);
    EXPECT_EQ(path_eval(path_first_id(16), 1.0f, &sample), 0u);
    // The failed call leaves the sample at its zeros.
    EXPECT_EQ(sample.x, 0.0f);
}

}  // namespace
