#include "credits.h"


#include "frontend_services.h"
#include "game_state.h"
#include "picture_content.h"
#include "render_states.h"
#include "sprites.h"
#include "typing_records.h"

namespace {

credit_record g_records[2];
credit_settings g_settings;
u32 g_price_choice[2];   // 0 the start price, 1 the continue price: the choice of the last take

// The credit HUD: one record reused for every credit sprite.
sprite_params g_hud;
u32 g_blink = 0;
u32 g_current_player = 0;
const f32 kPanelX[2] = { 50.0f, 392.0f };
constexpr f32 kPanelY = 412.0f;
constexpr f32 kPanelScale = 1.4f;
constexpr f32 kPanelWidth = 128.0f, kPanelHeight = 64.0f;   // the panel picture's size

constexpr u32 kPlayerStateContinue = 4;
constexpr u32 kPlayerStateOut = 9;

sprite_params hud_defaults() {
    sprite_params p{};
    p.depth = 0.9999f;
    p.scale_x = p.scale_y = 1.0f;
    p.u1 = p.v1 = 1.0f;
    p.alpha = 1.0f;
    p.blend = -1;
    p.flags = 5;
    return p;
}

u32& credits_of(u32 player) { return g_records[g_settings.per_player && player < 2 ? player : 0].credits; }
u32 price(u32 choice) { return choice ? g_settings.continue_price : g_settings.start_price; }

u32 start_state_of(u32 credits, u32 choice) {
    if (g_settings.free_play) return credit_state_can_start;
    if (credits == 0) return credit_state_none;
    return credits >= price(choice) ? credit_state_can_start : credit_state_short;
}

void hud_draw(u32 picture, f32 x, f32 y, f32 scale) {
    g_hud.picture = static_cast<s32>(picture);
    g_hud.x = x, g_hud.y = y;
    g_hud.scale_x = g_hud.scale_y = scale;
    sprite_draw_params(g_hud);
}

// The label and the count, or the free-play label.
void draw_count(f32 x, f32 y) {
    constexpr f32 scale = 0.85f;
    if (g_settings.free_play) {
        hud_draw(picture_credit_free_play, x + 34.0f, y + 15.0f, scale);
        return;
    }
    const u32 credits = credits_of(g_current_player);
    hud_draw(picture_credit_label, x + 32.0f, y + 15.0f, scale);
    const u32 tens = credits / 10 % 10;
    if (tens) hud_draw(picture_credit_digit0 + tens, x + 114.0f, y + 15.0f, scale);
    hud_draw(picture_credit_digit0 + credits % 10, x + 126.0f, y + 15.0f, scale);
}

void draw_panel(f32 x, f32 y) {
    render_set_sprite_layer(12);
    hud_draw(picture_credit_panel, x - 8.0f, y, kPanelScale);
    draw_count(x, y);
    render_set_sprite_layer(0);
}

void draw_hint(u32 choice, f32 x, f32 y) {
    hud_draw(picture_credit_digit0 + price(choice) % 10, x, y, 0.85f);
    hud_draw(choice ? picture_credit_continue : picture_credit_start, x + 16.0f, y, 0.85f);
    draw_count(x, y);
}

}  // namespace

void credit_init() {
    g_settings = credit_settings{ 0, 0, 1, 1 };
    for (credit_record& r : g_records) r = credit_record{};
    g_price_choice[0] = g_price_choice[1] = 0;
    g_hud = hud_defaults();
    g_blink = 0;
    g_current_player = 0;
}

u32 credit_count(u32 player) { return credits_of(player); }

u32 credit_take(u32 player, u32 continue_flag) {
    if (!(g_scene == 6 || (g_scene == 4 && g_menu_start_armed != 0))) return 0;
    const u32 choice = continue_flag ? 1 : 0;
    if (player < 2) g_price_choice[player] = choice;
    if (g_settings.free_play) return 1;
    u32& credits = credits_of(player);
    const u32 cost = price(choice);
    const u32 taken = credits >= cost ? 1 : 0;
    if (taken) credits -= cost;
    // The choice may have changed the price the start state is measured against.
    credit_update_start_state();
    return taken;
}

u32 credit_can_start() {
    if (g_settings.free_play) return 1;
    const u32 low = g_settings.start_price < g_settings.continue_price ? g_settings.start_price : g_settings.continue_price;
    const u32 players = g_settings.per_player ? 2 : 1;
    for (u32 p = 0; p < players; ++p)
        if (g_records[p].credits >= low) return 1;
    return 0;
}

void credit_update_start_state() {
    if (g_settings.per_player) {
        for (u32 p = 0; p < 2; ++p) g_records[p].start_state = start_state_of(g_records[p].credits, g_price_choice[p]);
    } else {
        g_records[0].start_state = start_state_of(g_records[0].credits, g_price_choice[0]);
    }
}
void credit_update() { credit_update_start_state(); }

void credit_set(s32 n) {
    g_settings.free_play = n == -1 ? 1 : 0;
    g_records[0].credits = g_records[1].credits = static_cast<u32>(n);
    credit_update_start_state();
}

void credit_free_play_on() {
    g_settings.free_play = 1;
    g_records[0].credits = g_records[1].credits = 0;
    credit_update_start_state();
}

void credit_set_both(u32 n) {
    g_settings.free_play = 0;
    g_records[0].credits = g_records[1].credits = n;
    credit_update_start_state();
}

void credit_clear() { credit_set_both(0); }

void credit_hud_reset() { g_blink = 0; }

void credit_draw_prompt() {
    ++g_blink;
    const u32 s = g_scene;
    if (!(s == 3 || s == 5 || s == 9 || s == 10 || s == 11)) return;
    if (g_scene_timer < 4 || (g_blink & 0x20)) return;
    const f32 y = s == 3 ? 374.0f : s == 9 ? 398.0f : 334.0f;
    hud_draw(picture_credit_prompt, 160.0f, y, 1.0f);
}

namespace {

// A player who has not joined is invited to by a panel at the foot of the screen, over the stage:
// drawn see-through there, so that what comes at the players in that corner stays in sight.
constexpr f32 kInvitationAlpha = 0.5f;

// Whether the player's credit panel may show in this mode and scene.
bool panel_allowed(u32 player) {
    if (player >= 2 || (g_stage_flags & 0x18)) return false;
    const u32 state = static_cast<u32>(g_players[player].state);
    if (g_scene == 6) {
        const u32 m = g_game_mode;
        if ((m >= 2 && m <= 6) || m == 8 || m == 9 || m == 10 || m == 12) return false;
        if ((m == 1 || m == 11) && state == kPlayerStateOut) return false;
        // With shared credits the panel of a player counting down to continue shows the count:
        // the other player's beside it would show the same count a second time.
        const u32 other = static_cast<u32>(g_players[player ^ 1].state);
        if (!g_settings.per_player && state != kPlayerStateContinue && other == kPlayerStateContinue) return false;
    }
    return true;
}

} // namespace

u32 credit_panel_rect(u32 player, screen_rect* out) {
    if (!out || !panel_allowed(player)) return 0;
    // The panel picture, drawn from its top-left corner; the hints lie inside it.
    const f32 x = kPanelX[player] - 8.0f;
    *out = { x, kPanelY, x + kPanelWidth * kPanelScale, kPanelY + kPanelHeight * kPanelScale };
    return 1;
}

void credit_player_event(u32 player) {
    if (!panel_allowed(player)) return;
    const u32 state = static_cast<u32>(g_players[player].state);
    g_current_player = g_settings.per_player ? player : 0;
    u32 kind = 0;
    if (!g_settings.free_play) {
        if (state == kPlayerStateContinue) kind = g_settings.continue_price > 1 ? 2 : 0;
        else kind = g_settings.start_price > 1 ? 1 : 0;
    }
    const f32 x = kPanelX[player], y = kPanelY;
    const u32 phase = g_blink / 32;
    g_hud.alpha = g_scene == 6 && state == kPlayerStateOut ? kInvitationAlpha : 1.0f;
    if (kind == 0) {
        if (phase % 3 != 2) draw_panel(x, y);
    } else {
        switch (phase % 6) {
        case 2:
        case 5: break;
        case 3:
        case 4: draw_hint(kind == 2 ? 1 : 0, x, y); break;
        default: draw_panel(x, y); break;
        }
    }
    g_hud.alpha = 1.0f;
}

credit_settings& credit_settings_get() { return g_settings; }
const credit_record& credit_record_of(u32 player) { return g_records[player < 2 ? player : 0]; }
