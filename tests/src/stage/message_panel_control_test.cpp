// Event opcode 105 read from a placed script: a message number, and the panel's controls (open
// with its task, its words reset and its picture groups queued; close with the tally's lesson
// flag and the groups unloaded; the countdown signal; the digits' toggle; other values nothing).
#include "mission_fixture.h"

#include "frontend_services.h"
#include "message_panel_control.h"
#include "player_records.h"
#include "resource_queue.h"

using namespace mission_test;

namespace {

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new TaskHeapEnvironment);

std::vector<std::pair<u32, u32>> g_jobs;   // (type, group) of the picture jobs run
s32 record_job(res_job& job) {
    g_jobs.push_back({ job.type, job.argument });
    return res_job_done;
}

class Panel : public Mission {
protected:
    void SetUp() override {
        Mission::SetUp();
        g_jobs.clear();
        res_queue_set_handler_for_test(res_job_picture_group_load, record_job);
        res_queue_set_handler_for_test(res_job_picture_group_unload, record_job);
        g_message_number = 0;
        g_message_panel_open = g_message_panel_closing = g_message_panel_running = g_message_panel_digits = 0;
        g_message_panel_done = 0;
        g_tally_lesson = 0;
    }
    void TearDown() override {
        res_wait_all();
        res_queue_set_handler_for_test(res_job_picture_group_load, nullptr);
        res_queue_set_handler_for_test(res_job_picture_group_unload, nullptr);
        Mission::TearDown();
    }
    // Runs each command of the script in turn, as the script hands them over.
    void run(const std::vector<std::vector<u32>>& commands) {
        EventAssembler a;
        std::vector<Label> at;
        for (const std::vector<u32>& c : commands) {
            at.push_back(a.here());
            if (c.size() == 2) a.message(c[1]);
            else a.messagePanel(c[2]);
        }
        a.halt();
        place(a);
        for (Label l : at) {
            event_cmd_message_panel(sized(a.addressOf(l)));
        }
        res_wait_all();
    }
};

TEST_F(Panel, ANonZeroOperandIsTheMessage) {
    run({ { 105, 7 } });
    EXPECT_EQ(g_message_number, 7u);
    EXPECT_EQ(tasks_with(event_message_panel_update), 0u);
    EXPECT_TRUE(g_jobs.empty());
}

TEST_F(Panel, OpeningMakesThePanelResetsItsWordsAndQueuesItsPictures) {
    for (u32 mode : { 0u, 7u }) {
        SCOPED_TRACE(mode);
        TearDown();
        SetUp();
        g_game_mode = mode;
        g_message_number = 4;
        g_message_panel_closing = g_message_panel_running = g_message_panel_digits = 1;
        g_message_panel_fade = 0.5f;
        g_message_panel_done = 1;
        g_player_damaged = 1;
        run({ { 105, 0, 1 } });
        EXPECT_EQ(tasks_with(event_message_panel_update), 1u);
        EXPECT_EQ(g_message_panel_open, 1u);
        EXPECT_EQ(g_message_panel_closing, 0u);
        EXPECT_EQ(g_message_panel_running, 0u);
        EXPECT_EQ(g_message_panel_digits, 0u);
        EXPECT_EQ(g_message_panel_fade, 0.0f);
        EXPECT_EQ(g_message_panel_done, 0u);
        EXPECT_EQ(g_message_number, 0u);
        EXPECT_EQ(g_player_damaged, 0u);
        std::vector<std::pair<u32, u32>> expected = { { 6, 439 }, { 6, 447 } };
        if (mode == 7) expected.push_back({ 6, 466 });
        EXPECT_EQ(g_jobs, expected);
        const event_message_panel_work& w =
            *task_work<event_message_panel_work>(task_get_root()->first_pre);
        EXPECT_EQ(w.countdown, 10800);
        EXPECT_EQ(w.hold, 120);
    }
}

TEST_F(Panel, SignalToggleCloseAndOtherControls) {
    run({ { 105, 0, 1 }, { 105, 0, 2 }, { 105, 0, 3 }, { 105, 0, 9 } });
    EXPECT_EQ(g_message_panel_running, 1u);
    EXPECT_EQ(g_message_panel_digits, 1u);
    EXPECT_EQ(g_message_panel_closing, 0u) << "9 is no control";
    g_jobs.clear();
    run({ { 105, 0, 3 } });
    EXPECT_EQ(g_message_panel_digits, 0u) << "flipped back";

    g_message_number = 12;
    run({ { 105, 0, 0 } });
    EXPECT_EQ(g_message_panel_closing, 1u);
    EXPECT_EQ(g_tally_lesson, 1u);
    EXPECT_EQ(g_jobs, (std::vector<std::pair<u32, u32>>{ { 7, 439 }, { 7, 447 } }));
    // The panel sees the close on its next frame: its message goes and it ends.
    frame();
    EXPECT_EQ(g_message_number, 0u);
    EXPECT_EQ(tasks_with(event_message_panel_update), 0u);
}

}  // namespace
