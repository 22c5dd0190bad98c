// The resource job queue with handlers of the test's own (jobs that take N steps, jobs that
// record their order, jobs that queue or wait from inside): the frame's four steps, the
// full ring, the waits that sort models and pictures from motions, jobs put in front, the
// picture-group swaps of the special modes, and the sound-archive slots.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "archive_loader.h"
#include "game_state.h"
#include "resource_queue.h"
#include "wq_kernel.h"

#if WQ_NATIVE
#include "../../../tools/fixtures/hab_writer.h"
#include "../../../tools/fixtures/memory_files.h"
#endif

namespace {

struct Ran {
    u32 type;
    u32 argument;
    bool operator==(const Ran& o) const { return type == o.type && argument == o.argument; }
};

std::ostream& operator<<(std::ostream& out, const Ran& r) { return out << r.type << "/" << r.argument; }

std::vector<Ran> g_ran;   // finished jobs, in the order they finished
u32 g_handler_calls;

// Finishes in its first step.
s32 record_job(res_job& job) {
    ++g_handler_calls;
    g_ran.push_back({job.type, job.argument});
    return res_job_done;
}

// Needs as many steps as its argument says.
s32 long_job(res_job& job) {
    ++g_handler_calls;
    if (++job.phase < job.argument) return 1;
    g_ran.push_back({job.type, job.argument});
    return res_job_done;
}

// A group load that brings further jobs, as the model bank's substitutions do: g_spawn_motions
// motion loads (arguments 1000, 1001, ...), then one model load (argument 500 + group).
u32 g_spawn_motions;
s32 spawning_group_job(res_job& job) {
    record_job(job);
    for (u32 i = 0; i < g_spawn_motions; ++i) res_request_motion_set(1000 + i);
    res_queue_add(res_job_model_load, 500 + job.argument);
    return res_job_done;
}

// Unloading every model runs the waiting jobs first, from inside its own handler.
s32 waiting_unload_all_job(res_job& job) {
    record_job(job);
    res_wait_all();
    return res_job_done;
}

std::vector<Ran> queued() {
    std::vector<Ran> jobs;
    for (u32 i = 0; const res_job* job = res_queue_job(i); ++i) jobs.push_back({job->type, job->argument});
    return jobs;
}

class ResourceQueue : public ::testing::Test {
protected:
    void SetUp() override {
        for (u32 type = 0; type <= res_job_path_load; ++type) res_queue_set_handler_for_test(type, record_job);
        res_queue_reset();
        g_ran.clear();
        g_handler_calls = 0;
        g_spawn_motions = 0;
        g_game_mode = 0;
    }
    void TearDown() override {
        res_queue_reset();
        for (u32 type = 0; type < res_job_type_count; ++type) res_queue_set_handler_for_test(type, nullptr);
        g_game_mode = 0;
    }
};

TEST_F(ResourceQueue, TheFrameGivesFourSteps) {
    res_queue_set_handler_for_test(res_job_path_load, long_job);
    res_request_path(10);   // ten steps: two frames of four, and two steps of the third
    EXPECT_EQ(res_queue_frame(), 1u);
    EXPECT_EQ(g_handler_calls, 4u);
    EXPECT_EQ(res_queue_frame(), 1u);
    EXPECT_TRUE(g_ran.empty());
    EXPECT_EQ(res_queue_job(0)->phase, 8u) << "an unfinished job keeps its place and its phase";
    EXPECT_EQ(res_queue_frame(), 0u);
    EXPECT_EQ(g_handler_calls, 10u) << "the frame stops stepping once the queue is empty";
    EXPECT_EQ(g_ran, (std::vector<Ran>{{11, 10}}));

    res_request_path(1);
    res_request_model(7);
    EXPECT_EQ(res_queue_frame(), 0u);
    EXPECT_EQ(g_ran.size(), 3u) << "two small jobs finish within one frame";
    EXPECT_EQ(res_queue_step(), 0u);
    EXPECT_EQ(g_handler_calls, 12u) << "a step on an empty queue runs nothing";
}

struct WaitCase {
    const char* what;
    void (*wait)();
    std::vector<Ran> waiting;
    std::vector<Ran> runs;
    std::vector<Ran> stays;
};

const WaitCase kWaitCases[] = {
    {"models and pictures", res_wait_models_pictures,
     {{8, 1}, {1, 2}, {6, 3}, {8, 4}}, {{1, 2}, {6, 3}}, {{8, 1}, {8, 4}}},
    {"every model and picture type", res_wait_models_pictures,
     {{11, 1}, {0, 2}, {2, 3}, {9, 4}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}, {10, 10}},
     {{0, 2}, {2, 3}, {3, 5}, {4, 6}, {5, 7}, {6, 8}, {7, 9}}, {{11, 1}, {9, 4}, {10, 10}}},
    {"motions", res_wait_motions,
     {{1, 1}, {8, 2}, {11, 3}, {9, 4}, {7, 5}, {10, 6}}, {{8, 2}, {9, 4}, {10, 6}}, {{1, 1}, {11, 3}, {7, 5}}},
    {"nothing to run", res_wait_motions, {{1, 1}, {6, 2}}, {}, {{1, 1}, {6, 2}}},
};

TEST_F(ResourceQueue, WaitsRunTheirTypesAndKeepTheOthersInOrder) {
    for (const WaitCase& c : kWaitCases) {
        SetUp();
        for (const Ran& job : c.waiting) res_queue_add(job.type, job.argument);
        c.wait();
        EXPECT_EQ(g_ran, c.runs) << c.what;
        EXPECT_EQ(queued(), c.stays) << c.what;
        res_queue_reset();
    }
}

TEST_F(ResourceQueue, AWaitFinishesAHeadJobThatHasBegun) {
    res_queue_set_handler_for_test(res_job_motion_set_load, long_job);
    res_request_motion_set(3);   // three steps
    res_request_model(2);
    res_request_motion_set(1);
    EXPECT_EQ(res_queue_step(), 1u);
    res_wait_models_pictures();
    EXPECT_EQ(g_ran, (std::vector<Ran>{{8, 3}, {1, 2}}));
    EXPECT_EQ(queued(), (std::vector<Ran>{{8, 1}}));
}

TEST_F(ResourceQueue, AHundredRequestsAreAllRunInOrder) {
    for (u32 i = 0; i < 100; ++i) res_request_path(i);
    EXPECT_EQ(res_queue_count(), res_queue_slots - 1);
    ASSERT_EQ(g_ran.size(), 100u - (res_queue_slots - 1)) << "a full ring finishes its head job to make room";
    res_wait_all();
    ASSERT_EQ(g_ran.size(), 100u);
    for (u32 i = 0; i < 100; ++i) EXPECT_EQ(g_ran[i], (Ran{11, i}));
    EXPECT_EQ(res_queue_count(), 0u);
}

// A group job run by the wait queues motions and a model. The motions stay after the jobs
// that waited before them; the model is run by the same wait. With 70 motions the ring fills
// during the wait and finishes its oldest jobs early, still in order.
TEST_F(ResourceQueue, JobsQueuedDuringAWaitAreKept) {
    for (u32 spawned : {1u, 70u}) {
        SetUp();
        g_spawn_motions = spawned;
        res_queue_set_handler_for_test(res_job_model_group_load, spawning_group_job);
        res_request_motion_set(1);
        res_request_model_group(2);
        res_request_motion_set(3);
        res_wait_models_pictures();

        std::vector<Ran> motions{{8, 1}, {8, 3}};
        for (u32 i = 0; i < spawned; ++i) motions.push_back({8, 1000 + i});
        std::vector<Ran> motions_seen;
        bool group_ran = false, model_ran = false;
        for (const Ran& r : g_ran) {
            if (r.type == 8) motions_seen.push_back(r);
            group_ran |= r == Ran{3, 2};
            model_ran |= r == Ran{1, 502};
        }
        const std::vector<Ran> left = queued();
        for (const Ran& r : left) EXPECT_EQ(r.type, 8u) << "only motions stay: " << r;
        motions_seen.insert(motions_seen.end(), left.begin(), left.end());
        EXPECT_EQ(motions_seen, motions) << spawned;
        EXPECT_TRUE(group_ran) << spawned;
        EXPECT_TRUE(model_ran) << "a model queued by the wait's own jobs is loaded by it: " << spawned;
        res_queue_reset();
    }
}

// The model bank's unload-all waits for every job from inside its handler; the queue must not
// run that job a second time, nor skip one.
TEST_F(ResourceQueue, AHandlerThatWaitsForTheQueueRunsEveryJobOnce) {
    res_queue_set_handler_for_test(res_job_model_unload_all, waiting_unload_all_job);
    for (bool stepped : {false, true}) {
        SetUp();
        res_queue_set_handler_for_test(res_job_model_unload_all, waiting_unload_all_job);
        res_request_model_unload_all();
        res_request_path(1);
        res_request_path(2);
        if (stepped) {
            EXPECT_EQ(res_queue_step(), 0u);
        } else {
            res_wait_all();
        }
        EXPECT_EQ(g_ran, (std::vector<Ran>{{5, 0}, {11, 1}, {11, 2}})) << stepped;
        EXPECT_EQ(res_queue_count(), 0u);
    }
}

TEST_F(ResourceQueue, AMotionSetNeededNowGoesInFront) {
    res_queue_set_handler_for_test(res_job_path_load, long_job);
    res_request_path(3);
    res_request_model(5);
    EXPECT_EQ(res_queue_step(), 1u);
    res_request_motion_set_now(9);
    EXPECT_EQ(g_ran, (std::vector<Ran>{{11, 3}})) << "the head job is finished first";
    EXPECT_EQ(queued(), (std::vector<Ran>{{8, 9}, {1, 5}}));
    EXPECT_EQ(res_queue_job(0)->phase, 0u);
    res_finish_head();
    EXPECT_EQ(g_ran.back(), (Ran{8, 9}));

    res_queue_reset();
    res_request_motion_set_now(4);
    EXPECT_EQ(queued(), (std::vector<Ran>{{8, 4}})) << "an empty queue takes it as a request";
}

TEST_F(ResourceQueue, APictureGroupUnloadedNowRunsOutsideTheQueue) {
    res_request_model(1);
    res_unload_picture_group_now(77);
    EXPECT_EQ(g_ran, (std::vector<Ran>{{7, 77}}));
    EXPECT_EQ(queued(), (std::vector<Ran>{{1, 1}}));
}

TEST_F(ResourceQueue, JobsOfUnknownTypesEndAtOnce) {
    for (u32 type : {12u, 15u, 16u, 19u, 23u, 0xFFFFFFFFu}) {
        res_queue_add(type, 1);
        EXPECT_EQ(res_queue_step(), 0u) << type;
        res_queue_add(type, 1);
        res_wait_all();
        EXPECT_EQ(res_queue_count(), 0u) << type;
    }
    EXPECT_EQ(g_handler_calls, 0u);
}

struct PictureCase {
    u32 mode;
    bool unload;
    u32 group;
    u32 queued;
};

// Game mode 7 swaps the loads only: all four groups are resident, so its unloads keep their group.
const PictureCase kPictureCases[] = {
    {6, false, 520, 541}, {7, false, 526, 541}, {12, false, 527, 541}, {5, false, 520, 520},
    {6, false, 528, 528}, {0, false, 526, 526},
    {6, true, 526, 541}, {12, true, 520, 541}, {7, true, 526, 526}, {7, true, 527, 527}, {11, true, 520, 520},
};

TEST_F(ResourceQueue, SpecialModesSwapThreePictureGroups) {
    for (const PictureCase& c : kPictureCases) {
        res_queue_reset();
        g_game_mode = c.mode;
        if (c.unload) {
            res_request_picture_group_unload(c.group);
        } else {
            res_request_picture_group(c.group);
        }
        const u32 type = c.unload ? 7u : 6u;
        EXPECT_EQ(queued(), (std::vector<Ran>{{type, c.queued}})) << c.mode << " " << c.unload << " " << c.group;
    }
}

TEST_F(ResourceQueue, SoundArchiveSlotsHaveTheirNames) {
    EXPECT_STREQ(res_sound_archive_name(0), "S000.HAB");
    EXPECT_STREQ(res_sound_archive_name(1), "SE00.HAB");
    EXPECT_STREQ(res_sound_archive_name(10), "SE09.HAB");
    EXPECT_STREQ(res_sound_archive_name(19), "SE18.HAB");
    EXPECT_EQ(res_sound_archive_name(20), nullptr);
}

TEST_F(ResourceQueue, ASoundArchiveRequestEndsAtOnceAndOpensNothing) {
    const u32 open_before = wqGetOpenHabCount();
    res_request_sound_archive(3);
    res_request_sound_archive(25);   // no such slot
    EXPECT_EQ(res_queue_step(), 1u);
    EXPECT_EQ(res_queue_step(), 0u);
    EXPECT_EQ(res_sound_archive_state(3), 0u);
    EXPECT_EQ(res_sound_archive_handle(3), nullptr);
    EXPECT_EQ(hab_job_state(), hab_state_idle) << "no loader job started";
    EXPECT_EQ(wqGetOpenHabCount(), open_before);
}

#if WQ_NATIVE
// Closing needs archives the kernel really holds: natively they are read from files in
// memory, so the test sees each close in the kernel's count of open archives.
class SoundArchives : public ResourceQueue {
protected:
    void SetUp() override {
        ResourceQueue::SetUp();
        kernelSetMemoryHooks(&wqfix::HeapBlocks::hooks());
        habSetFileAccess(&wqfix::MemoryFiles::access());
        mountsResetForTest();
        wqfix::MemoryFiles::instance().add("/sound.hab", wqfix::writeHab({{"a.wav", wqfix::bytesOf("RIFF")}}));
    }
    void TearDown() override {
        res_sound_archives_reset();
        EXPECT_EQ(wqGetOpenHabCount(), 0u);
        habResetForTest();
        mountsResetForTest();
        habSetFileAccess(nullptr);
        kernelSetMemoryHooks(nullptr);
        wqfix::MemoryFiles::instance().clear();
        ResourceQueue::TearDown();
    }
    static void open_slot(u32 index) {
        HabArchive* archive = wqOpenHab("/sound.hab", 0);
        ASSERT_NE(archive, nullptr);
        res_sound_archive_set_for_test(index, archive);
    }
};

TEST_F(SoundArchives, CloseOneSlotThenAll) {
    open_slot(0);
    open_slot(5);
    open_slot(19);
    ASSERT_EQ(wqGetOpenHabCount(), 3u);
    res_request_sound_archive_close(5);
    res_request_sound_archive_close(7);    // not open
    res_request_sound_archive_close(40);   // no such slot
    res_wait_all();
    EXPECT_EQ(wqGetOpenHabCount(), 2u);
    EXPECT_EQ(res_sound_archive_handle(5), nullptr);
    EXPECT_EQ(res_sound_archive_state(5), 0u);
    EXPECT_NE(res_sound_archive_handle(0), nullptr);
    EXPECT_EQ(res_sound_archive_state(19), 2u);

    res_request_sound_archive_close_all();
    EXPECT_EQ(res_queue_step(), 0u);
    EXPECT_EQ(wqGetOpenHabCount(), 0u);
    for (u32 i = 0; i < res_sound_archive_count; ++i) {
        EXPECT_EQ(res_sound_archive_handle(i), nullptr) << i;
        EXPECT_EQ(res_sound_archive_state(i), 0u) << i;
    }
}

// No request reaches the open job's second phase (the first ends it); run directly, it takes
// over the child archive that a loader job opened, and only that.
TEST_F(SoundArchives, TheOpenJobsSecondPhaseTakesTheLoadersChild) {
    wqfix::MemoryFiles::instance().add(
        "/data/SYS.HAB", wqfix::writeHab({{"SE00.HAB", wqfix::writeHab({{"b.wav", wqfix::bytesOf("RIFF")}})}}));
    hab_open_archives();   // only "SYS.HAB" exists
    ASSERT_EQ(wqGetOpenHabCount(), 1u);
    auto finish = [](u32 slot) {
        res_job job{res_job_sound_archive_open_type, 0, slot, 1};
        for (u32 polls = 0; res_job_sound_archive_open(job) != res_job_done; ++polls) ASSERT_LT(polls, 100000u);
    };

    ASSERT_EQ(hab_job_open_child(archive_sys, "SE00.HAB", hab_kind_child_in_memory), 1u);
    finish(1);
    HabArchive* taken = res_sound_archive_handle(1);
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(res_sound_archive_state(1), 2u);
    EXPECT_EQ(wqGetOpenHabCount(), 2u);
    EXPECT_EQ(hab_job_state(), hab_state_idle) << "the loader job is released";

    ASSERT_EQ(hab_job_open_child(archive_sys, "SE00.HAB", hab_kind_child_in_memory), 1u);
    finish(1);
    EXPECT_EQ(res_sound_archive_handle(1), taken) << "an open slot keeps its archive";
    EXPECT_EQ(wqGetOpenHabCount(), 2u) << "and the second child is closed, not lost";

    ASSERT_EQ(hab_job_open_child(archive_sys, "NONE.HAB", hab_kind_child_in_memory), 1u);
    finish(3);
    EXPECT_EQ(res_sound_archive_state(3), 0u) << "a child that failed to open leaves the slot closed";
    EXPECT_EQ(hab_job_state(), hab_state_idle);

    res_sound_archives_reset();
    hab_close_archives();
}

TEST_F(SoundArchives, ReleasingAllRunsTheQueueAndClosesTheSlots) {
    open_slot(2);
    res_request_model(1);
    res_request_path(2);
    res_release_all();
    EXPECT_EQ(g_ran, (std::vector<Ran>{{1, 1}, {11, 2}}));
    EXPECT_EQ(res_queue_count(), 0u);
    EXPECT_EQ(res_sound_archive_handle(2), nullptr);
    EXPECT_EQ(wqGetOpenHabCount(), 0u);
}
#endif

}  // namespace
