// Story stage 4's ride played headless over the pack the build wrote, entered at its area: the
// players' car drives down the corridor on path 287 while the camera flies path 48, creeps on
// along 288 on path 49 and parks after frame 349; the zombies at the parked car are typed down;
// the lift shows floor 01, rises along path 420 counting up to 63, and both set pieces end with
// the area, which goes on to the boss. Every model the car and the lift draw is loaded.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "actor_record.h"
#include "camera_paths.h"
#include "game_runner.h"
#include "model_bank.h"
#include "path_rigs.h"
#include "stage_services.h"
#include "word_typing.h"
#include "../../../tools/content/stage_scripts/stage_04_ride.h"

namespace {

namespace ride = wqcontent::stage04ride;
using game_runner::Runner;

task_header* find_task(task_header* t, task_update_fn update, u32 depth = 0) {
    for (; t && depth < 64; t = t->next) {
        if (t->alive && t->update == update) return t;
        if (task_header* c = find_task(t->first_pre, update, depth + 1)) return c;
        if (task_header* c = find_task(t->first_child, update, depth + 1)) return c;
    }
    return nullptr;
}
actor* find_piece(task_update_fn update) {
    task_header* root = task_get_root();
    task_header* t = find_task(root->first_pre, update);
    if (!t) t = find_task(root->first_child, update);
    return reinterpret_cast<actor*>(t);
}

std::set<u32> g_drawn;
void watch_draws(const char*, u32 model, f32) { g_drawn.insert(model); }

// What the car and the lift draw, by the code's own tables: the car's parts and dust, the lift,
// its doors and its floor digits.
std::set<u32> set_piece_draws() {
    const car_look& c = car_look_player;
    std::set<u32> out = { c.body[0], c.body[1], c.glass, c.seat, c.steering, c.left_wheel[0], c.left_wheel[1],
                          c.right_wheel[0], c.right_wheel[1], c.front_tyre, c.rear_tyre, elevator_model };
    out.erase(0u);
    for (u32 i = 0; i < car_dust_frames; ++i) out.insert(car_dust_first + i);
    for (u32 i = 0; i < 4; ++i) out.insert(2873 + i);   // the lift's door leaves
    for (u32 i = 0; i < 40; ++i) out.insert(elevator_panel_tens_a + i);
    return out;
}

struct Pose {
    f32 pos[3];
    s32 spin;
};

TEST(Stage4Ride, TheCarParksTheLiftCountsItsFloorsAndBothEndWithTheArea) {
    Runner r;
    ASSERT_TRUE(r.start(47));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(4, ride::kArea)) << "area " << g_area;
    g_drawn.clear();
    model_bank_set_draw_watch_for_test(watch_draws);

    bool drove = false, parked_moved = false, parked_spun = false, saw_car_on_park = false;
    bool lift_on_first_floor = false, lift_rose = false;
    Pose at_park{};
    bool have_park = false;
    s32 last_floor = -1;
    f32 lift_top = 0.0f;
    const std::set<u32> pieces = set_piece_draws();
    std::set<u32> not_loaded;
    r.watch("set pieces", [&] {
        const actor* car = find_piece(player_car_run);
        const actor* lift = find_piece(elevator_run);
        if (car && g_camera_path_id == ride::kDrivePath && car->pos[2] < -ride::kCarAhead - 100.0f) drove = true;
        if (car && g_camera_path_id == ride::kParkPath) {
            saw_car_on_park = true;
            if (g_camera_path_frame > car_park_frame + 1) {
                if (!have_park) {
                    at_park = { { car->pos[0], car->pos[1], car->pos[2] }, set_piece_wheel_spin(const_cast<actor&>(*car)) };
                    have_park = true;
                } else {
                    for (int k = 0; k < 3; ++k) parked_moved |= car->pos[k] != at_park.pos[k];
                    parked_spun |= set_piece_wheel_spin(const_cast<actor&>(*car)) != at_park.spin;
                }
            }
        }
        if (lift && g_camera_path_id == ride::kLiftWatchPath && elevator_floor(g_camera_path_id, g_camera_path_frame) == 1)
            lift_on_first_floor = true;
        if (lift && g_camera_path_id == ride::kLiftRidePath) {
            const s32 floor = elevator_floor(g_camera_path_id, g_camera_path_frame);
            if (floor > last_floor) last_floor = floor;
            if (lift->pos[1] > lift_top) lift_top = lift->pos[1];
            lift_rose = lift_top > 300.0f;
        }
        for (u32 m : g_drawn)
            if (pieces.count(m) && !model_slot_loaded(m)) not_loaded.insert(m);
        g_drawn.clear();
        return s64(car != nullptr) + 2 * s64(lift != nullptr);
    });
    const u32 cap = r.frame() + 6000;
    while (g_area == ride::kArea && g_stage_end != 1 && r.frame() < cap) game_runner::type_next_word(r);
    model_bank_set_draw_watch_for_test(nullptr);

    EXPECT_TRUE(drove) << "the car never drove down the corridor on path 48";
    EXPECT_TRUE(saw_car_on_park);
    EXPECT_TRUE(have_park) << "the camera never passed frame 349 of path 49";
    EXPECT_FALSE(parked_moved) << "the car moved after it parked";
    EXPECT_FALSE(parked_spun) << "its tyres turned after it parked";
    EXPECT_NEAR(at_park.pos[2], ride::kParkedCarZ, 1.0f) << "it parks where path 288 ends";
    EXPECT_TRUE(lift_on_first_floor) << "the lift never showed floor 01";
    EXPECT_EQ(last_floor, 63) << "the lift's panels count to 63 at path 420's end";
    EXPECT_TRUE(lift_rose) << "top " << lift_top;
    EXPECT_TRUE(not_loaded.empty()) << "a set piece drew a model the stage did not load: " << *not_loaded.begin();
    EXPECT_EQ(g_area, ride::kArea + 1) << "the ride never ended";
    EXPECT_EQ(find_piece(player_car_run), nullptr) << "the car outlived its area";
    EXPECT_EQ(find_piece(elevator_run), nullptr) << "the lift outlived its area";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
    EXPECT_TRUE(r.lines_with("is missing").empty()) << r.lines_with("is missing").front();
}

} // namespace
