// The stage title's animation.
#include "title_anim.h"

#include "sprite_movers.h"

title_anim_state g_title_anim = {};

namespace {

constexpr f32 title_depth = 1.0f;

// Slots are animation state, not pieces: slot 0 carries the frame count, the phase and the scale
// and alpha later steps reuse, slots 1 and 3 the echoes, slot 2 the lower line, and slots 4 and 5
// the alphas of plates 7 and 4.
title_anim_slot& slot(u32 k) { return g_title_anim.slots[k]; }

// Piece k of the title, centred on (x, y).
void piece(u32 k, f32 x, f32 y, f32 scale_x, f32 scale_y, f32 alpha) {
    sprite_draw_plain_alpha(g_title_anim.pictures[k], x, y, title_depth, scale_x, scale_y, alpha);
}
// Up to five arguments pick this form, where the fifth is alpha; six pick the one above, with
// separate scales.
void piece(u32 k, f32 x, f32 y, f32 scale = 1.0f, f32 alpha = 1.0f) { piece(k, x, y, scale, scale, alpha); }

} // namespace

// Needed before each title: the draw adds to whatever the slots hold.
void hud_stage_title_reset() {
    for (title_anim_slot& s : g_title_anim.slots) s = { 0.0f, 0.0f, 1.0f, 1.0f, 0, { 0, 0 }, 1.0f, 0 };
    // Chosen so that the 15 steps of frames 0 to 14 bring all four to 1, such as 4.5 - 15 * 7/30
    // and 6 - 15 / 3.
    const f32 start_scales[4] = { 1.5f, 4.5f, 2.0f, 6.0f };
    for (u32 k = 0; k < 4; ++k) slot(k).scale_x = slot(k).scale_y = start_scales[k];
    slot(4).alpha = slot(5).alpha = 0.0f;
}

// Each call draws one frame and advances the state, so the speed follows the calls. The ranges of
// t must stay in order, since each starts from values the earlier ones left.
void hud_stage_title_draw(f32 x1, f32 y1, f32 x2, f32 y2) {
    title_anim_slot& s0 = slot(0);
    f32& S0 = s0.scale_x;
    f32& S1 = slot(1).scale_x;
    f32& S2 = slot(2).scale_x;
    f32& S3 = slot(3).scale_x;
    f32& A0 = s0.alpha;
    f32& A1 = slot(1).alpha;
    f32& A3 = slot(3).alpha;
    f32& A4 = slot(4).alpha;
    f32& A5 = slot(5).alpha;
    const u32 t = s0.frame;

    if (t <= 14) {
        // Both lines fly in from large, each with a larger echo behind it.
        S0 -= 1.0f / 30, S1 -= 7.0f / 30, S2 -= 1.0f / 15, S3 -= 1.0f / 3;
        for (u32 k = 0; k < 4; ++k) slot(k).scale_y = slot(k).scale_x;
        if (t == 14) s0.phase = 1;
        piece(0, x1, y1, S0);
        piece(0, x1 + 10, y1 + 10, S1);
        piece(1, x2, y2, S2);
        piece(1, x2 + 10, y2 + 10, S3);
    } else if (t <= 45) {
        // The echoes swell and fade; the plates fade in beside the lines.
        S1 += 1.0f / 30, A1 -= 1.0f / 30, S3 += 1.0f / 30, A3 -= 1.0f / 30;
        slot(1).scale_y = S1, slot(3).scale_y = S3;
        // Frames 15 to 45 are 31 steps of 1/30, one more than needed, which would leave the alphas
        // at -1/30.
        if (t == 45) A1 = A3 = 0.0f;
        // 21 steps of 0.025 take the plates to 0.525, where they stay until frame 50.
        if (t >= 25) A4 += 0.025f, A5 += 0.025f;
        piece(0, x1, y1, S0);
        piece(0, x1 + 10, y1 + 10, S1, A1);
        piece(1, x2, y2, S2);
        piece(1, x2 + 10, y2 + 10, S3, A3);
        piece(7, x1 + 40, y1 + 40, 1.0f, A4);
        piece(4, x2 + 50, y2 - 30, 1.0f, A5);
        if (t == 45) s0.phase = 2;
    } else if (t <= 50) {
        piece(5, x1, y1 + 20, S0);
        piece(2, x2, y2 - 25, S2);
        piece(7, x1 + 40, y1 + 40, 1.0f, A4);
        piece(4, x2 + 50, y1 - 30, 1.0f, A5);   // y1: the lower plate jumps to the top for these frames
    } else if (t <= 55) {
        piece(5, x1, y1 + 20, S0);
        piece(2, x2, 325.0f, S2);               // a fixed height whatever the layout
        piece(6, x1 + 30, y1 + 40);
        piece(3, x2 + 20, y2 - 5);
    } else if (t <= 60) {
        piece(0, x1 + 20, y1 + 30);
        piece(1, x2 + 10, y2 - 15);
        piece(6, x1 + 30, y1 + 40);
        piece(3, x2 + 20, y2 - 5);
    } else if (t <= 65) {
        piece(0, x1 + 20, y1 + 30);
        piece(1, x2 + 10, y2 - 15);
        piece(6, x1, y1 + 30, 1.0f, 0.5f);
        piece(3, x2, y2 - 15, 1.0f, 0.5f);
    } else if (t <= 70) {
        piece(5, x1, y1 + 30);
        piece(2, x2, y2 - 15);
        piece(6, x1, y1 + 30, 1.0f, 0.5f);
        piece(3, x2, y2 - 15, 1.0f, 0.5f);
    } else if (t <= 75) {
        piece(5, x1, y1 + 30);
        piece(2, x2, y2 - 15);
        piece(7, x1 + 3, y1 + 33, 0.7f);
        piece(4, x2 + 3, y2 - 12, 0.7f);
    } else if (t <= 85) {
        if (t == 76) A0 = 1.0f;
        piece(0, x1 + 20, y1 + 40, 1.0f, A0);
        piece(1, x2 + 10, y2 - 5, 1.0f, A0);
        piece(7, x1 + 3, y1 + 33, 0.7f, A0);
        piece(4, x2 + 3, y2 - 12, 0.7f, A0);
        // Lowered after drawing, so frames 76 to 85 show alpha 1.0 down to 0.1.
        A0 -= 0.1f;
        if (t == 85) s0.phase = 3;
    } else if (t <= 115) {
        // Nothing is drawn in frames 86 to 115; the last of them sets the scale and alpha the
        // burst starts from.
        if (t == 115) S0 = s0.scale_y = 1.0f, A0 = 1.0f, s0.phase = 4;
    } else if (t <= 160) {
        // The glows burst outward as the plates settle in the lines' place.
        S0 += 1.0f / 15, A0 -= 1.0f / 45;
        // Over 45 frames the scale grows from 1 to 4 and the alpha falls to 0, while the plates
        // take 1 - A0 and end opaque.
        s0.scale_y = S0;
        piece(6, x1 + 20, y1 + 40, S0, A0);
        piece(3, x2 + 10, y2 - 5, S0, A0);
        piece(7, x1 + 10, y1 + 30, 1.0f, 1.0f - A0);
        piece(4, x2, y2 - 20, 1.0f, 1.0f - A0);
        // The lines return while the plates are still at about 0.78 alpha.
        if (t >= 150) {
            piece(0, x1 + 10, y1 + 30);
            piece(1, x2, y2 - 20);
        }
    } else if (t <= 165) {
        // The plates stretch away up and down, the lines staying on them.
        if (t == 161) S0 = s0.scale_y = 1.0f;
        piece(7, x1 + 10, y1 + 30, S0, s0.scale_y, 1.0f);
        piece(4, x2, y2 - 20, S0, s0.scale_y, 1.0f);
        piece(0, x1 + 10, y1 + 30);
        piece(1, x2, y2 - 20);
        // Changed after drawing: the five frames show widths 1 to 0.52 and heights 1 to 7.4.
        S0 -= 0.12f, s0.scale_y += 1.6f;
    } else if (t <= title_anim_last_frame) {
        // Then the lines themselves.
        if (t == 166) S0 = s0.scale_y = 1.0f;
        piece(0, x1 + 10, y1 + 30, S0, s0.scale_y, 1.0f);
        piece(1, x2, y2 - 20, S0, s0.scale_y, 1.0f);
        S0 -= 0.198f, s0.scale_y += 3.2f;
    }
    // Stops at the top value, since a wrap to 0 would start the title again.
    if (s0.frame < 0xFFFF) ++s0.frame;
}
