// The orb boss on a real Direct3D 8 device, from the data pack's writers: woken (as VS Boss
// makes it) in front of the viewer, its violet body with the amber core shows, and once its
// eight orbs have emerged they ring the core as cyan gems. With WQ_SHOT_DIR set, the frame is
// saved there as a BMP file.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../../../tools/content/stage_scripts/stage_03_orb_boss.h"
#include "../../draw/frame_shot.h"
#include "../../draw/wine_frame.h"
#include "actors_on_device.h"
#include "model_bank.h"
#include "motion_bank.h"
#include "orb_boss.h"
#include "orb_boss_content.h"

namespace {

using namespace wine_frame;

const auto* const g_kernel = ::testing::AddGlobalTestEnvironment(new Kernel);

class OrbBossOnDevice : public ActorsOnDevice {
protected:
    std::vector<Archive> archives() const override { return {}; }
    std::vector<const char*> built_archives() const override { return { "POL.HAB", "MOT.HAB" }; }
    void request() override {
        for (u32 g : wqcontent::stage03orb::kOrbBossGroups) res_request_model_group(g);
        for (u16 m : wqcontent::stage03orb::kOrbBossMotionSets) res_request_motion_set(m);
    }
    void SetUp() override {
        ActorsOnDevice::SetUp();
        g_game_mode = 4;
    }
    orb_boss_type_record data_{};
};

u32 cyan(const Frame& f) {
    u32 n = 0;
    for (u32 y = 0; y < 480; ++y)
        for (u32 x = 0; x < 640; ++x) {
            if ((f.pixels[y * f.pitch_words + x] & 0xFFFFFF) == 0) continue;
            const Rgb c = f.at(x, y);
            n += c.b > 120 && c.g > 120 && c.r < c.g - 40;
        }
    return n;
}

actor* make_boss(orb_boss_type_record& data, f32 z) {
    data.variant = 1;
    data.first_motion = 165;
    data.fight_hp = 300;
    actor* a = reinterpret_cast<actor*>(task_create(orb_boss_init, sizeof(actor)));
    if (!a) return nullptr;
    task_clear_work(&a->task);
    a->flags = actor_alive;
    a->target_index = -1;
    a->pos[2] = z;
    a->angle_y = 0x8000;   // its front toward the viewer
    a->hp = a->hp_initial = 300;
    a->spawn_data = reinterpret_cast<const u8*>(&data);
    a->spawn_data_size = orb_boss_type_data;
    return a;
}

// The minions in front of their boss: each kind waits as a portal until it is revealed, then
// shows its body (the flyer with its rider, the leaper, the big one, the crawler).
TEST_F(OrbBossOnDevice, ItsMinionsShowTheirBodiesOnceRevealed) {
    actor* boss = make_boss(data_, -260.0f);
    ASSERT_NE(boss, nullptr);
    walk();
    const task_update_fn inits[4] = { orb_boss_minion0_init, orb_boss_minion1_init, orb_boss_minion2_init,
                                      orb_boss_minion3_init };
    const f32 at[4][3] = { { -38.0f, 14.0f, -95.0f }, { -14.0f, -22.0f, -90.0f }, { 30.0f, -20.0f, -150.0f },
                           { 14.0f, -16.0f, -70.0f } };
    actor* minions[4] = {};
    for (u32 k = 0; k < 4; ++k) {
        actor* m = reinterpret_cast<actor*>(task_create(inits[k], sizeof(actor)));
        ASSERT_NE(m, nullptr);
        task_clear_work(&m->task);
        m->flags = actor_alive;
        m->target_index = -1;
        std::memcpy(m->pos, at[k], sizeof m->pos);
        m->angle_y = 0x8000;
        m->route = boss;
        minions[k] = m;
    }
    const Frame hidden = walk();
    for (actor* m : minions) {
        orb_boss_minion_block* b = orb_boss_minion_block_of(m);
        ASSERT_NE(b, nullptr);
        b->revealed = 1;
        b->motion_on = 1;
    }
    Frame f = hidden;
    for (int i = 0; i < 20; ++i) f = walk();
    saveShot(f, "h1-orb-boss-minions");
    EXPECT_GT(litPixels(f, 0, 240, 640, 480), litPixels(hidden, 0, 240, 640, 480) + 3000u) << "their bodies show";
}

TEST_F(OrbBossOnDevice, ItsOrbsRingTheCoreOnceTheyHaveEmerged) {
    for (u32 id : orb_boss_model_ids) ASSERT_NE(model_get_handle(id), nullptr) << id;
    actor* a = make_boss(data_, -110.0f);
    ASSERT_NE(a, nullptr);
    const Frame first = walk();
    EXPECT_GT(litPixels(first, 220, 140, 420, 340), 4000u) << "the body";
    EXPECT_LT(cyan(first), 50u) << "no orb yet";
    Frame f = first;
    for (int i = 0; i < 250; ++i) f = walk();
    saveShot(f, "h1-orb-boss-with-orbs");
    EXPECT_GT(cyan(f), 300u) << "the orbs show";
    EXPECT_GT(litPixels(f, 220, 140, 420, 340), 4000u) << "round the body";
}

}  // namespace
