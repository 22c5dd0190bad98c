// Story stage 4's tunnel played headless over the pack the build wrote, entered at its area 1:
// a hulk drops through the vault in front of the walking eye, then a crawler kept off the walls
// and a second hulk come down the tunnel. Left alone, the crawler leaps up to the vault, waits
// there and leaps down at the player, and each of the three strikes costs a life. Typed through,
// every count comes back to none, never below, and the stage goes on to its street.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "actor_record.h"
#include "game_runner.h"
#include "large_zombie.h"
#include "large_zombie_attack_tables.h"
#include "stage_services.h"
#include "typing_player.h"
#include "word_typing.h"

namespace {

using game_runner::Runner;

constexpr u32 kTunnelArea = 1;
constexpr f32 kCeiling = 36.0f;           // the tunnel's vault (tools/content/tunnel_content.h)
constexpr s32 kCeilingSurface = 3;
constexpr s32 kDropState = 27, kCeilingLeap = 16, kLeapAttack = 9, kCloseAttack = 24;

bool is_large(const actor* a) { return a && a->task.update == large_zombie_update; }

void enter_tunnel(Runner& r, u32 seed) {
    ASSERT_TRUE(r.start(seed));
    ASSERT_TRUE(r.boot_to_mode_select());
    ASSERT_TRUE(r.enter_story_at_stage(4, kTunnelArea)) << "area " << g_area;
}

// What the tunnel's large zombies were seen doing, frame by frame.
struct TunnelWatch {
    std::set<const actor*> seen;
    std::set<s16> kinds;
    bool leapt_to_ceiling = false;   // state 16, then on the vault at its height
    bool on_ceiling = false;
    s32 lowest = 0;

    void look() {
        for (actor* a : g_target_table) {
            if (!is_large(a)) continue;
            seen.insert(a);
            kinds.insert(actor_kind(*a));
            if (a->state == kCeilingLeap) leapt_to_ceiling = true;
            if (leapt_to_ceiling && large_zombie_surface_index(a) == kCeilingSurface && std::fabs(a->pos[1] - kCeiling) < 0.5f)
                on_ceiling = true;
        }
        lowest = std::min({ lowest, s32(g_enemy_count), s32(g_enemy_count_b) });
    }
};

// The strike that is under way when a life goes: the drop's (state 27 past its stand), a leap
// attack from the vault (state 9 on the ceiling's rows) or a hulk's close attack (state 24).
enum Strike { kDrop, kFromCeiling, kClose, kStrikes };
s32 strike_under_way() {
    for (actor* a : g_target_table) {
        if (!is_large(a)) continue;
        if (a->state == kDropState && a->step >= 4) return kDrop;
        if (a->state == kLeapAttack && a->large.attack_surface == kCeilingSurface) return kFromCeiling;
        if (a->state == kCloseAttack && actor_kind(*a) == 23) return kClose;
    }
    return -1;
}

TEST(Stage4Tunnel, LeftAloneTheDropTheVaultAndTheHulkEachCostALife) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_tunnel(r, 51));
    TunnelWatch w;
    bool struck[kStrikes] = {};
    s32 lives = g_players[0].lives;
    r.watch("lives", [&] {
        w.look();
        if (g_players[0].lives < lives) {
            const s32 s = strike_under_way();
            if (s >= 0) struck[s] = true;
            lives = g_players[0].lives;
        }
        return s64(lives);
    });
    r.run_until([&] { return g_players[0].lives == 0 || (struck[kDrop] && struck[kFromCeiling] && struck[kClose]); }, 4000);
    EXPECT_TRUE(w.leapt_to_ceiling) << "the crawler never leapt at the vault";
    EXPECT_TRUE(w.on_ceiling) << "it never hung from the vault";
    EXPECT_TRUE(struck[kDrop]) << "the dropped hulk never struck";
    EXPECT_TRUE(struck[kFromCeiling]) << "no strike came down from the vault";
    EXPECT_TRUE(struck[kClose]) << "the walking hulk never struck from close by";
    EXPECT_EQ(w.kinds, (std::set<s16>{ 23, 25 }));
    EXPECT_EQ(w.lowest, 0) << "an end path took a count twice";
}

// Typed as a player does, but the crawler's word is left until it hangs from the vault and a
// word is not typed while its zombie shrugs shots off.
bool not_yet(const actor* a) {
    if (!is_large(a)) return false;
    if (a->flags & lz_flag_deflect) return true;
    return actor_kind(*a) == 25 && large_zombie_surface_index(a) != kCeilingSurface;
}

TEST(Stage4Tunnel, TypedThroughTheCountsComeBackToNoneAndTheStageGoesOn) {
    Runner r;
    ASSERT_NO_FATAL_FAILURE(enter_tunnel(r, 53));
    TunnelWatch w;
    r.watch("enemies", [&] {
        w.look();
        return s64(s32(g_enemy_count));
    });
    r.watch("enemies b", [] { return s64(s32(g_enemy_count_b)); });
    const u32 cap = r.frame() + 6000;
    while (g_area == kTunnelArea && g_stage_end != 1 && r.frame() < cap) game_runner::type_next_word(r, not_yet);
    EXPECT_EQ(g_area, kTunnelArea + 1) << "the tunnel never ended";
    EXPECT_EQ(w.seen.size(), 3u) << "the drop, the crawler and the hulk";
    EXPECT_TRUE(w.on_ceiling) << "the crawler was typed down before it reached the vault";
    EXPECT_EQ(w.lowest, 0) << "an end path took a count twice";
    EXPECT_TRUE(r.lines_with("event script halted").empty()) << r.lines_with("event script halted").front();
}

} // namespace
