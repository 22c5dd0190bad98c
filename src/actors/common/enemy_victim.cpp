#include "enemy_victim.h"

#include "stage_services.h"
#include "actor_services.h"
#include "actor_record.h"
#include "game_state.h"
#include "player_records.h"
#include "typing_records.h"
#include "wq_math.h"

// The claims the attackers share: who is being targeted, the one attack at a time (cleared by
// camera command 33), the zombie holding an off-screen victim and the enemy being updated.
u32 g_player_targeted[2] = {};
u32 g_attack_claim = 0;
u32 g_offscreen_attacker = 0;
actor* g_current_enemy = nullptr;

void player_choose_enemy_victim(actor* a) {
    a->victim = 0;
    if (g_player_count == 1) {
        // Callers index player tables by the victim: an active-player word other than 0 or 1
        // (none, both) keeps player 0.
        if (g_active_player == 0 || g_active_player == 1) a->victim = s8(g_active_player);
        return;
    }
    if (g_player_count != 2) return;
    if (g_invulnerable_timer[1] != 0) {
        a->victim = 0;
        return;
    }
    if (g_invulnerable_timer[0] != 0) {
        a->victim = 1;
        return;
    }
    const s32 lives0 = g_players[0].lives;
    const s32 lives1 = g_players[1].lives;
    const s32 b = lives0 <= lives1 ? 1 : 0;
    s32 d = (b == 1 ? lives1 - lives0 : lives0 - lives1);
    if (d < 0) d = 0;
    const u32 r = u16(wqRand(0, 0x7fff));
    a->victim = (r % u32(d + 2)) != 0 ? s8(b) : s8(1 - b);
}
