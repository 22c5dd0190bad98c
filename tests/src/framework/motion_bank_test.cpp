// The motion-set bank: set files checked whole before a motion is handed out, sets loaded by
// resource jobs or at once when a frame is asked for, frames clamped to the stored ones, and
// refused sets not asked for again until a reset.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "../../../tools/content/motion_set_writer.h"
#include "archive_loader.h"
#include "data_folder_fixture.h"
#include "game_state.h"
#include "game_update.h"
#include "model_bank_tables.h"
#include "motion_bank.h"
#include "resource_queue.h"

namespace {

using wqtest::Bytes;
using wqtest::TraceLog;

// Builds set files whose numbers tell which motion, frame and bone they belong to, so a few values
// read back show which data the bank handed out. The file check is tested alone on damaged copies;
// the MotionJobs tests then go through a mounted archive, either by queued jobs or by
// motion_get_frame(), which loads a missing set before it returns. The slots, set states and queue
// are global, so the fixture resets them around each test. The mode list tests change the game's
// globals and put them back themselves.
constexpr u16 kSet = motion_set_figure;
constexpr u16 kType = model_type_figure;
constexpr u16 kWalk = motion_id_figure_walk;
constexpr u16 kAttack = motion_id_figure_attack;

// Data frame f of a motion: root (motion * 1000 + f, 2f, -f), bone b turned by (b, f, motion).
wqcontent::MotionFrame frame_of(u16 motion, u32 f, u32 bones) {
    // For motion 12, frame 3, the root is 12003, 6, -3 and bone 9's angles are 9, 3, 12. Whole
    // numbers up to 2^24 = 16777216 are exact in an f32, so the tests can compare for equality as
    // long as motion * 1000 + f stays below that.
    wqcontent::MotionFrame m;
    m.root[0] = f32(motion * 1000 + f);
    m.root[1] = f32(2 * f);
    m.root[2] = -f32(f);
    for (u32 b = 0; b < bones; ++b) m.angles.push_back({s16(b), s16(f), s16(motion)});
    return m;
}

std::map<u16, Bytes> figure_motions() {
    std::map<u16, Bytes> motions;
    for (u16 id : wqcontent::motionSetList(kSet)) {
        motions[id] = wqcontent::writeMotion(
            wqcontent::motionFrames(id, kType, [id](u32 f, u32 bones) { return frame_of(id, f, bones); }));
    }
    return motions;
}

Bytes figure_set() { return wqcontent::motionSetItem(kSet, figure_motions()).data; }

// Reads byte by byte, so the offset need not be aligned and the host's byte order does not matter.
u32 le32(const Bytes& b, u32 at) { return u32(b[at]) | u32(b[at + 1]) << 8 | u32(b[at + 2]) << 16 | u32(b[at + 3]) << 24; }
void put32(Bytes& b, u32 at, u32 v) { wqfix::putLe32(b, at, v); }

f32 f32_at(const u8* p) {
    f32 v;
    std::memcpy(&v, p, 4);
    return v;
}
s16 s16_at(const u8* p) {
    s16 v;
    std::memcpy(&v, p, 2);
    return v;
}

TEST(MotionSetFile, DamagedFilesAreRefusedForTheirOwnFault) {
    // The rows below rely on this order: the word at 0 is the walk's offset and the word at 4 the
    // attack's. With another order they would damage the wrong motion.
    ASSERT_EQ(wqcontent::motionSetList(kSet), (std::vector<u16>{kWalk, kAttack}));
    const Bytes good = figure_set();
    const u32 walk = le32(good, 0), attack = le32(good, 4);
    // The two offsets take 8 bytes, so a file of 7 is too short and an offset of 4 points into
    // them. 0xFFFFFFFC is a multiple of 4, so it is its range that fails and not its alignment. A
    // motion starts with 4 bytes: a 16-bit count, low byte first, the bones at + 2 and the kind at
    // + 3. Cutting the file at a + 2 therefore splits the attack's header, and 0xFF twice makes
    // the walk's count 65535.
    struct Case {
        const char* what;
        void (*damage)(Bytes&, u32 walk, u32 attack);
        s32 expected;
    } const cases[] = {
        {"as written", [](Bytes&, u32, u32) {}, motion_set_ok},
        {"shorter than its offsets", [](Bytes& b, u32, u32) { b.resize(7); }, motion_set_error_size},
        {"an offset unaligned", [](Bytes& b, u32, u32 a) { put32(b, 4, a + 2); }, motion_set_error_offset},
        {"an offset inside the offsets", [](Bytes& b, u32, u32) { put32(b, 0, 4); }, motion_set_error_offset},
        {"offsets out of order", [](Bytes& b, u32 w, u32 a) { put32(b, 0, a); put32(b, 4, w); }, motion_set_error_offset},
        {"an offset past the end", [](Bytes& b, u32, u32) { put32(b, 4, 0xFFFFFFFCu); }, motion_set_error_offset},
        {"the last motion shorter than its header", [](Bytes& b, u32, u32 a) { b.resize(a + 2); }, motion_set_error_offset},
        {"an unknown kind", [](Bytes& b, u32 w, u32) { b[w + 3] = 7; }, motion_set_error_header},
        {"frames of no bones", [](Bytes& b, u32 w, u32) { b[w + 2] = 0; }, motion_set_error_header},
        {"more bones than a frame can have", [](Bytes& b, u32 w, u32) { b[w + 2] = motion_max_bones + 1; }, motion_set_error_header},
        {"entries with bones", [](Bytes& b, u32 w, u32) { b[w + 3] = motion_kind_entries; }, motion_set_error_header},
        {"records past the motion", [](Bytes& b, u32 w, u32) { b[w] = 0xFF; b[w + 1] = 0xFF; }, motion_set_error_records},
        {"one record past the motion", [](Bytes& b, u32, u32 a) { b.resize(b.size() - 4); (void)a; }, motion_set_error_records},
        {"too few frames for the frame count", [](Bytes& b, u32, u32 a) { b[a] = u8(b[a] - 1); }, motion_set_error_frames},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.damage(b, walk, attack);
        // Copied into words so that the check gets an aligned file, rounded up to whole words but
        // passed with its true size: 7 bytes sit in (7 + 3) / 4 = 2 words and are still checked as
        // 7.
        std::vector<u32> aligned((b.size() + 3) / 4);
        std::memcpy(aligned.data(), b.data(), b.size());
        EXPECT_EQ(motion_set_check(kSet, aligned.data(), u32(b.size())), c.expected) << c.what;
    }
    // Set ids run from 1 to motion_set_count - 1; both ends are refused even though the bytes are
    // good.
    EXPECT_EQ(motion_set_check(0, good.data(), u32(good.size())), motion_set_error_unknown);
    EXPECT_EQ(motion_set_check(motion_set_count, good.data(), u32(good.size())), motion_set_error_unknown);
    EXPECT_EQ(motion_set_check(kSet, nullptr, 0), motion_set_error_size);
}

TEST(MotionSetFile, TablesGiveTheCountsAndSets) {
    EXPECT_EQ(g_motion_frame_counts[kWalk], wqcontent::motionTableFrameCount(kWalk));
    EXPECT_EQ(g_model_bone_counts[kType], s16(wqcontent::motionTableBones(kType)));
    EXPECT_EQ(motion_set_of(kWalk), kSet);
    EXPECT_EQ(motion_set_of(kAttack), kSet);
    // 0xFFFF stands for no set. The last slot is a valid id that belongs to none, the one after it
    // is out of range, and both give the same answer.
    EXPECT_EQ(motion_set_of(motion_slot_count - 1), 0xFFFFu);
    EXPECT_EQ(motion_set_of(motion_slot_count), 0xFFFFu);
}

// Mounts a data folder and records the name of each item the loader is asked for, so tests can
// count real loads. TearDown() empties the queue before the bank, so that no waiting job can fill
// a set after the reset.
class MotionJobs : public wqtest::DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        motion_bank_reset();
        res_queue_reset();
        wqtest::ItemLoads::names.clear();
        hab_set_loader_calls(&wqtest::ItemLoads::calls());
    }
    void TearDown() override {
        res_queue_reset();
        motion_bank_reset();   // every set block given back: the fixture counts them
        hab_close_archives();
        hab_set_loader_calls(nullptr);
        DataFolder::TearDown();
    }
    // Call it first in a test: it adds and opens the archive, then throws away the trace so far,
    // so that a later take() holds just what the test caused.
    void open(const std::vector<wqfix::HabItemInput>& items) {
        addArchive("MOT.HAB", items);
        hab_open_archives();
        TraceLog::take();
    }
};

TEST_F(MotionJobs, AFrameOfASetNotLoadedLoadsTheSetAtOnce) {
    open({wqcontent::motionSetItem(kSet, figure_motions())});
    const u32 loads_before = motion_now_load_count();
    EXPECT_EQ(g_motion_slots[kWalk].state, 0);
    // Returns with the set already loaded, without the test stepping the queue. A slot's state
    // goes from 0 for nothing through 1 while loading to 2 for loaded.
    const u8* frame = motion_get_frame(kType, kWalk, 3);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(motion_now_load_count(), loads_before + 1);
    EXPECT_EQ(motion_set_state(kSet), u32(motion_set_loaded));
    EXPECT_EQ(g_motion_slots[kWalk].state, 2);
    EXPECT_EQ(g_motion_slots[kAttack].state, 2) << "the whole set came with it";
    EXPECT_EQ(f32_at(frame), f32(kWalk * 1000 + 3));
    EXPECT_EQ(f32_at(frame + 4), 6.0f);
    // A bone has three s16 angles, 6 bytes, so bone 9 starts at 54 and its y angle is at 56.
    // frame_of() puts the frame number there, hence 3.
    EXPECT_EQ(s16_at(frame + motion_frame_angles_offset + 6 * 9 + 2), 3) << "bone 9's y angle";
    const u8* attack = motion_get_frame(kType, kAttack, 2);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(f32_at(attack), f32(kAttack * 1000 + 2));
    EXPECT_EQ(s16_at(attack + motion_frame_angles_offset + 4), kAttack) << "bone 0's z angle";
    EXPECT_EQ(motion_now_load_count(), loads_before + 1) << "a loaded motion loads nothing";
    EXPECT_EQ(wqtest::ItemLoads::names, std::vector<std::string>{"mfigure.bin"});
    EXPECT_EQ(res_queue_count(), 0u);
}

TEST_F(MotionJobs, AnAtOnceLoadFinishesTheHeadJobAndKeepsTheOthers) {
    open({wqcontent::motionSetItem(kSet, figure_motions())});
    res_request_path(0);   // a bad path file id: ends at once when it runs
    res_request_path(0);
    // The load has to run through a queue that is already in use. It may finish the job at the
    // head but must not drop or run the one behind it, and its own job must be gone when it
    // returns.
    ASSERT_NE(motion_get_frame(kType, kWalk, 0), nullptr);
    EXPECT_EQ(res_queue_count(), 1u) << "the head job was finished first, the one behind it waits";
    EXPECT_EQ(res_queue_job(0)->type, u32(res_job_path_load));
}

TEST_F(MotionJobs, FramesOutsideTheMotionAreClampedToItsStoredFrames) {
    open({wqcontent::motionSetItem(kSet, figure_motions())});
    // The table's frame count is not the number of stored frames; motion_data_frames() turns one
    // into the other, and the last valid index is one less.
    const u32 last = motion_data_frames(g_motion_frame_counts[kWalk]) - 1;
    struct Case { s32 asked; u32 shown; } const cases[] = {
        {0, 0}, {-1, 0}, {-100000, 0}, {s32(last), last}, {s32(last) + 1, last}, {0x7FFFFFFF, last},
    };
    for (const Case& c : cases) {
        const u8* frame = motion_get_frame(kType, kWalk, c.asked);
        ASSERT_NE(frame, nullptr) << c.asked;
        EXPECT_EQ(f32_at(frame), f32(kWalk * 1000 + c.shown)) << c.asked;
    }
}

TEST_F(MotionJobs, MotionsThatCannotBeHadGiveNothing) {
    open({wqcontent::motionSetItem(kSet, figure_motions())});
    // Loads the set first, so that the nulls below come from the ids and not from missing data.
    // The load count at the end shows that none of them started another load.
    ASSERT_NE(motion_get_frame(kType, kWalk, 0), nullptr);
    struct Case { s32 type, motion; const char* what; } const cases[] = {
        {-1, kWalk, "model type below 0"},
        {s32(motion_model_type_count), kWalk, "model type past the table"},
        {0, kWalk, "a model type whose bone count is not the motion's"},
        {kType, -1, "motion id below 0"},
        {kType, s32(motion_slot_count), "motion id past the table"},
        {kType, 900, "a motion of no set"},
    };
    for (const Case& c : cases) EXPECT_EQ(motion_get_frame(c.type, c.motion, 0), nullptr) << c.what;
    const s16 bones = g_model_bone_counts[5];
    // With 6 bytes of angles a bone, a type with one bone fewer would step through the frames too
    // short and drift further off with each one, so the bone counts must be equal.
    g_model_bone_counts[5] = s16(g_model_bone_counts[kType] - 1);   // a type of one bone fewer
    EXPECT_EQ(motion_get_frame(5, kWalk, 0), nullptr) << "a frame would be read at the wrong stride";
    g_model_bone_counts[5] = bones;
    EXPECT_EQ(motion_get_entry(kWalk, 0), nullptr) << "a frame motion has no entries";
    EXPECT_EQ(motion_get_entry(-1, 0), nullptr);
    EXPECT_EQ(wqtest::ItemLoads::names.size(), 1u);
}

TEST_F(MotionJobs, ARefusedSetIsNotAskedForAgainUntilTheReset) {
    Bytes bad = figure_set();
    // Just the attack's offset is bad, yet the walk is refused as well: a set is taken whole or
    // not at all.
    put32(bad, 4, 2);   // the attack's offset inside the offsets
    open({{wqcontent::motionSetItemName(kSet), bad}});
    const u32 loads_before = motion_now_load_count();
    EXPECT_EQ(motion_get_frame(kType, kWalk, 0), nullptr);
    EXPECT_EQ(motion_get_frame(kType, kAttack, 0), nullptr);
    // A queued request must respect the refusal too, so the load count below stays at one more
    // than before.
    res_request_motion_set(kSet);
    res_wait_all();
    EXPECT_EQ(motion_set_state(kSet), u32(motion_set_refused));
    EXPECT_EQ(g_motion_slots[kWalk].state, 0);
    EXPECT_EQ(g_motion_slots[kWalk].data, nullptr);
    EXPECT_EQ(motion_now_load_count(), loads_before + 1);
    EXPECT_EQ(wqtest::ItemLoads::names.size(), 1u);
    const std::string trace = TraceLog::take();
    EXPECT_NE(trace.find("motion set 1 (mfigure.bin) refused: a motion offset"), std::string::npos) << trace;

    // The reset forgets the refusal, so the next call reads the item again. It is still damaged,
    // so the answer is null, but a second load is recorded.
    motion_bank_reset();
    EXPECT_EQ(motion_set_state(kSet), u32(motion_set_none));
    EXPECT_EQ(motion_get_frame(kType, kWalk, 0), nullptr);
    EXPECT_EQ(wqtest::ItemLoads::names.size(), 2u) << "asked for once more after the reset";
}

TEST_F(MotionJobs, AMissingSetOrAnUnknownSetIdEndsItsJob) {
    open({});
    // One known set without an item and two ids outside the table. Each job has to end by itself,
    // or res_wait_all() would never return. The known set becomes refused, while set 0 keeps the
    // state none.
    res_request_motion_set(kSet);
    res_request_motion_set(0);
    res_request_motion_set(motion_set_count);
    res_wait_all();
    EXPECT_EQ(motion_set_state(kSet), u32(motion_set_refused));
    EXPECT_EQ(motion_set_state(0), u32(motion_set_none));
    const std::string trace = TraceLog::take();
    EXPECT_NE(trace.find("motion set 1 (mfigure.bin) refused: the item could not be loaded"), std::string::npos) << trace;
    EXPECT_NE(trace.find("motion set 0 has no entry"), std::string::npos) << trace;
    EXPECT_NE(trace.find("motion set 50 has no entry"), std::string::npos) << trace;
}

TEST_F(MotionJobs, QueuedLoadsUnloadsAndTheUnloadOfEverySet) {
    open({wqcontent::motionSetItem(kSet, figure_motions())});
    res_request_motion_set(kSet);
    res_request_motion_set(kSet);
    res_wait_all();
    EXPECT_EQ(wqtest::ItemLoads::names.size(), 1u) << "the second load ends at once";
    EXPECT_EQ(motion_set_state(kSet), u32(motion_set_loaded));

    res_request_motion_set_unload(kSet);
    res_wait_all();
    EXPECT_EQ(motion_set_state(kSet), u32(motion_set_none));
    EXPECT_EQ(g_motion_slots[kWalk].state, 0);
    EXPECT_EQ(g_motion_slots[kWalk].data, nullptr);

    // Both requests wait in the queue together and run in order, so the unload finds the set that
    // the job before it has just loaded.
    res_request_motion_set(kSet);
    res_request_motion_unload_all();
    res_wait_all();
    EXPECT_EQ(motion_set_state(kSet), u32(motion_set_none));
    EXPECT_EQ(g_motion_slots[kAttack].state, 0);
}

TEST_F(MotionJobs, AResetUnderARunningLoadLeavesNothingBehind) {
    open({wqcontent::motionSetItem(kSet, figure_motions())});
    res_request_motion_set(kSet);
    res_queue_step();   // phase 0: the archive job is running
    EXPECT_EQ(motion_set_state(kSet), u32(motion_set_loading));
    EXPECT_EQ(g_motion_slots[kWalk].state, 1);
    // The reset comes while the archive job still runs. When that job finishes, its result must be
    // dropped and not put into the cleared slots; TearDown() then counts whether its block was
    // given back.
    motion_bank_reset();
    res_wait_all();
    EXPECT_EQ(motion_set_state(kSet), u32(motion_set_none));
    EXPECT_EQ(g_motion_slots[kWalk].data, nullptr);
}

// Game mode 3 goes by area, but its area 3 by the player's course byte (5 read as 4).
TEST(MotionModeLists, Mode3Area3FollowsTheCourseByte) {
    // Course 5 gives key 4, while 0 and 2 are used as they are. The last row is outside scene 6,
    // so the stage, set to 7 for all rows, becomes the key.
    struct Case { u32 scene, mode; u16 area; u8 course; u8 keyed_on; u32 key; } const cases[] = {
        {6, 3, 3, 0, motion_list_by_course, 0},
        {6, 3, 3, 2, motion_list_by_course, 2},
        {6, 3, 3, 5, motion_list_by_course, 4},
        {6, 3, 5, 2, motion_list_by_area, 5},
        {6, 2, 3, 2, motion_list_by_area, 3},   // mode 2's area 3 is an area like any other
        {5, 3, 3, 2, motion_list_by_stage, 7},
    };
    const u32 scene = g_scene, mode = g_game_mode, stage = g_stage;
    const u16 area = g_area;
    const u8 course = g_drill_levels[motion_course_drill];
    for (const Case& c : cases) {
        g_scene = c.scene, g_game_mode = c.mode, g_stage = 7, g_area = c.area;
        g_drill_levels[motion_course_drill] = c.course;
        // No row expects 255 or 999, so an output left unwritten fails the test.
        u8 keyed_on = 255;
        u32 key = 999;
        motion_mode_list(&keyed_on, &key);
        EXPECT_EQ(keyed_on, c.keyed_on) << c.scene << "/" << c.mode << "/" << c.area << "/" << u32(c.course);
        EXPECT_EQ(key, c.key) << c.scene << "/" << c.mode << "/" << c.area << "/" << u32(c.course);
    }
    g_scene = scene, g_game_mode = mode, g_stage = stage, g_area = area;
    g_drill_levels[motion_course_drill] = course;
}

TEST_F(MotionJobs, TheStageListQueuesItsSets) {
    open({});
    res_queue_set_handler_for_test(res_job_motion_set_load, [](res_job&) { return res_job_done; });
    struct Case { u32 scene, mode, stage; u16 area; std::vector<u32> sets; } const cases[] = {
        {6, 0, 0, 0, {kSet}},   // the first story stage
        {6, 0, 3, 0, {}},
        {6, 2, 0, 5, {}},       // mode 2 goes by area: no list for area 5
        {3, 2, 0, 5, {kSet}},   // outside scene 6 every mode goes by stage
    };
    const u32 scene = g_scene, mode = g_game_mode, stage = g_stage;
    const u16 area = g_area;
    for (const Case& c : cases) {
        g_scene = c.scene, g_game_mode = c.mode, g_stage = c.stage, g_area = c.area;
        // This call just queues the jobs. The loop below reads their arguments without stepping
        // the queue, and stops at the null that res_queue_job() gives past the last job.
        motion_queue_mode_sets();
        std::vector<u32> queued;
        for (u32 i = 0; const res_job* job = res_queue_job(i); ++i) queued.push_back(job->argument);
        EXPECT_EQ(queued, c.sets) << c.scene << "/" << c.mode << "/" << c.stage;
        // Drops the row's jobs, so that the next row sees its own list alone.
        res_queue_reset();
    }
    g_scene = scene, g_game_mode = mode, g_stage = stage, g_area = area;
    res_queue_set_handler_for_test(res_job_motion_set_load, nullptr);
}

}  // namespace
