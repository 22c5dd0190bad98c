// Special enemy B on a real Direct3D 8 device, from the data pack's writers: it hovers in front
// of the viewer in special enemy A's body, and the final phase's projectiles, full grown,
// tumble round it; a hit's red and dark flash passes and leaves its body lit. With WQ_SHOT_DIR
// set, the frames are saved there as BMP files.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "actors_on_device.h"
#include "enemy_a_content.h"
#include "enemy_b.h"
#include "enemy_b_content.h"
#include "model_bank.h"
#include "motion_bank.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class EnemyBOnDevice : public ActorsOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB" }; }
    void request() override {
        res_request_model_group(enemy_a_group);
        res_request_model_group(enemy_b_group);
        res_request_motion_set(enemy_b_motion_set);
    }
    void SetUp() override {
        ActorsOnDevice::SetUp();
        g_game_mode = 0;
        scene_light_on();   // it is drawn under scene light 1
    }
    void TearDown() override {
        g_enemy_b_actor = {};
        ActorsOnDevice::TearDown();
    }
    // The boss standing still where it is put, in front of the viewer, at full hit points.
    actor* hovering() {
        data_.model_type = u8(enemy_b_model_type);
        data_.initial_state = 12;
        data_.shot_hp = 1;
        data_.shot_radius_factor = 1.0f;
        data_.fade_steps = 8;
        actor* a = spawn(enemy_b_init);
        if (!a) return nullptr;
        a->pos[1] = -40.0f;
        a->pos[2] = -110.0f;
        a->hp = a->hp_initial = 100;
        a->spawn_data = reinterpret_cast<const u8*>(&data_);
        a->spawn_data_size = enemy_b_type_data;
        return a;
    }
    enemy_b_type_record data_{};
};

// Bright, warm pixels: the projectiles' glow.
u32 glow(const Frame& f) {
    u32 n = 0;
    for (u32 y = 0; y < 480; ++y)
        for (u32 x = 0; x < 640; ++x) {
            const Rgb c = f.at(x, y);
            n += c.r > 150 && c.g > 90;
        }
    return n;
}

TEST_F(EnemyBOnDevice, ItHoversWithItsProjectilesAroundIt) {
    for (u32 id : enemy_b_model_ids) ASSERT_NE(model_get_handle(id), nullptr) << id;
    actor* a = hovering();
    ASSERT_NE(a, nullptr);
    Frame alone = walk();
    for (int i = 0; i < 3; ++i) alone = walk();   // made, then posed
    EXPECT_GT(litPixels(alone, 220, 100, 420, 400), 3000u) << "its body";

    const f32 at[4][3] = { { -24.0f, 12.0f, -80.0f }, { 24.0f, 10.0f, -80.0f }, { -16.0f, -12.0f, -70.0f }, { 18.0f, -10.0f, -70.0f } };
    for (const auto& p : at) {
        enemy_b_shot* s = enemy_b_shot_spawn(a, enemy_b_shot_final);
        ASSERT_NE(s, nullptr);
        std::memcpy(s->a.pos, p, sizeof s->a.pos);
        s->a.state = enemy_b_shot_aimed_flight;
        s->a.step = 1;                // in flight, standing where it is
        s->w.flight_frames = 10000;
        s->a.base_motion = enemy_b_shot_last_model;
        s->a.draw_scale = 0.8f;
        s->a.flags &= ~actor_no_collision;
    }
    Frame f = alone;
    for (int i = 0; i < 10; ++i) f = walk();
    saveShot(f, "h6-enemy-b-projectiles");
    EXPECT_GT(glow(f), glow(alone) + 500u) << "the projectiles show";
    EXPECT_GT(litPixels(f, 220, 100, 420, 400), 3000u) << "round its body";
}

// A damaging hit flashes the body red and dark for eight frames (the flash counts down as the
// body is drawn, whatever parts it has); after them the body is lit as before.
TEST_F(EnemyBOnDevice, AHitsFlashPassesAndLeavesTheBodyLit) {
    actor* a = hovering();
    ASSERT_NE(a, nullptr);
    Frame before = walk();
    for (int i = 0; i < 3; ++i) before = walk();
    const u32 lit = litPixels(before, 220, 100, 420, 400);
    ASSERT_GT(lit, 3000u) << "its body";
    enemy_b_block_of(a)->flash_count = 8;
    const Frame dark = walk();   // drawn at the flash's even count
    EXPECT_LT(litPixels(dark, 220, 100, 420, 400), lit / 2) << "the flash's dark frame";
    Frame after = dark;
    for (int i = 0; i < 9; ++i) after = walk();
    saveShot(after, "g2-enemy-b-after-flash");
    EXPECT_EQ(enemy_b_block_of(a)->flash_count, 0);
    EXPECT_GT(litPixels(after, 220, 100, 420, 400), lit * 9 / 10) << "lit again after the flash";
}

}  // namespace
