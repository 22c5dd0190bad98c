// The avatar in stage play, headless over the pack the build wrote: the view selections of the
// stage's camera install the avatar hook that follows the eye, and every frame of play the lone
// typist's avatar stands at the eye with its angles (two typists stand 3 units to either side).
#include <gtest/gtest.h>

#include <cmath>

#include "actor_record.h"
#include "game_runner.h"
#include "game_state.h"
#include "player_avatar.h"
#include "player_records.h"
#include "stage_view_camera.h"
#include "typing_records.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

TEST(PlayerAvatarRun, TheLoneTypistsAvatarFollowsTheEyeAsTheViewMoves) {
    Runner r;
    ASSERT_TRUE(r.start(11));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(0, 0));
    const player_record& p = g_players[0];
    ASSERT_NE(p.avatar, nullptr);
    u32 checked = 0, moved = 0;
    f32 last[3] = { g_view_pos[0], g_view_pos[1], g_view_pos[2] };
    for (const u32 cap = r.frame() + 900; r.frame() < cap && g_area == 0;) {
        game_runner::type_next_word(r);
        if (p.state != player_state_playing || g_typist_count != 1) continue;
        ASSERT_EQ(p.avatar_hook, player_avatar_follow_eye) << "frame " << r.frame();
        for (u32 i = 0; i < 3; ++i) EXPECT_NEAR(p.avatar->pos[i], g_view_pos[i], 1e-3f) << "frame " << r.frame() << " axis " << i;
        EXPECT_EQ(p.avatar->angle_x, u32(g_view_angles[0]));
        EXPECT_EQ(p.avatar->angle_y, u32(g_view_angles[1]));
        EXPECT_EQ(p.avatar->angle_z, u32(g_view_angles[2]));
        ++checked;
        moved += std::fabs(g_view_pos[2] - last[2]) > 0.01f;
        for (u32 i = 0; i < 3; ++i) last[i] = g_view_pos[i];
    }
    EXPECT_GT(checked, 100u);
    EXPECT_GT(moved, 0u) << "the eye moved along the street while it was followed";
}

} // namespace
