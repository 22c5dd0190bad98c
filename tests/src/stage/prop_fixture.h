// What the prop tests share: the stage fixture (task heap, identity camera, recorded draws), a
// clean slate of the globals props read, and props made as their constructors make them, each
// running a test update that does what the test asks of it inside the task walk.
#pragma once

#include <cstring>
#include <functional>

#include "collision_manager.h"
#include "prop_record.h"
#include "prop_services.h"
#include "stage_fixture.h"
#include "stage_services.h"
#include "stage_view_camera.h"
#include "target_slots.h"
#include "typing_player.h"
#include "typing_records.h"
#include "actor_registry.h"

namespace prop_test {

// The work each test prop does in its update (one prop at a time is enough for these tests).
inline std::function<void(prop_record*)> g_work;
inline void run_work(task_header* t) {
    if (g_work) g_work(prop_of(t));
}

class Props : public stage_test::Stage {
protected:
    void SetUp() override {
        Stage::SetUp();
        g_work = nullptr;
        g_stage = 0;
        g_area = 0;
        g_game_mode = 0;
        g_event_value = 0;
        g_script_section = 0;
        std::memset(g_event_flags, 0, sizeof g_event_flags);
        g_ground_height = 0.0f;
        for (player_record& p : g_players) p.prop_shots = 0;
        g_target_player_lock[0] = g_target_player_lock[1] = -1;
        target_slots_clear();
        collide_end_frame();   // drop what an earlier test registered
        collide_end_frame();
    }
    void TearDown() override {
        g_work = nullptr;
        target_slots_clear();
        Stage::TearDown();
    }

    // A prop running the test update, made outside the walk (top level, as a spawner's child is).
    static prop_record* make_prop() { return prop_new(run_work); }
};

} // namespace prop_test
