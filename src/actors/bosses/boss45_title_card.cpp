// The trio's title card: eight screen-space models that turn in one by one, then two pictures
// that fade in, then the stage title's fade.
#include "boss45.h"
#include "boss45_content.h"
#include "boss45_pictures.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "sprites.h"
#include "stage_banner.h"
#include "task_tree.h"

namespace {

struct title_piece {
    f32 x, y, z;
    s32 angle;
    f32 scale;
};

// The task: a 5112-byte block; the card uses its head.
struct title_card_task {
    task_header task;
    s32 state;
    s32 timer;
    title_piece pieces[8];
};
static_assert(sizeof(title_card_task) <= 5112);

// The order matters to the update: piece 0 turns faster, pieces 1 to 5 follow, and piece 6, the
// emblem, grows while the others shrink.
constexpr u32 piece_models[8] = { boss45_title_plate, boss45_title_tile,   boss45_title_tile,   boss45_title_tile,
                                  boss45_title_tile,  boss45_title_tile,   boss45_title_emblem, boss45_title_tile };

void draw_pieces(const title_card_task& t) {
    for (u32 k = 0; k < 8; ++k) {
        const title_piece& p = t.pieces[k];
        matrix_push(nullptr);
        matrix_identity();
        matrix_translate(p.x, p.y, p.z);
        matrix_rotate_y(p.angle);
        matrix_scale(p.scale, p.scale, p.scale);
        model_draw(piece_models[k]);
        matrix_pop(1);
    }
}

void draw_pictures(const title_card_task& t) {
    if (t.timer < 80) return;
    // The fade runs from timer 80 to 140; at 110 alpha is 0.5.
    f32 alpha = f32(t.timer - 80) / 60.0f;
    if (alpha > 1.0f) alpha = 1.0f;
    sprite_params s{};
    s.scale_x = s.scale_y = 1.0f;
    s.u1 = s.v1 = 1.0f;
    s.alpha = alpha;
    s.blend = 2;
    s.picture = boss45_picture_title_name;
    s.x = 344.0f;
    s.y = 96.0f;
    sprite_draw_params(s);
    s.picture = boss45_picture_title_word;
    s.x = 492.0f;
    sprite_draw_params(s);
}

} // namespace

void boss45_title_card_update(task_header* task) {
    auto& t = *reinterpret_cast<title_card_task*>(task);
    switch (t.state) {
    case 0:
        // All pieces start at one spot, 0.01 apart in depth, with piece 0 in front.
        for (u32 k = 0; k < 8; ++k) t.pieces[k] = { 0.18f, -0.07f, -1.0f - 0.01f * f32(k), 0, 0.03f };
        t.state = 1;
        break;
    case 1:
        for (s32 k = 0; k < 6; ++k) {
            title_piece& p = t.pieces[k];
            // Piece k starts at timer 15 + 5k. Piece 5 starts at 40 and gets 41 steps by timer 80,
            // so it stops at -0x5200.
            if (t.timer < 15 + 5 * k || p.angle <= -0x8000) continue;
            p.angle -= k == 0 ? 0x300 : 0x200;
            if (p.angle < -0x8000) p.angle = -0x8000;
            // Just past edge-on the depth order flips: piece 0 goes from -1.00 to -1.08, piece 5
            // from -1.05 to -1.03. Both step sizes land exactly on -0x4200 (22 steps of 0x300, 33
            // of 0x200); a new step size must do so too.
            if (p.angle == -0x4200) p.z = -1.0f - f32(8 - k) * 0.01f;
        }
        draw_pieces(t);
        if (t.timer >= 80) t.state = 2;
        break;
    case 2:
        for (u32 k = 0; k < 8; ++k) {
            title_piece& p = t.pieces[k];
            if (k == 6) {
                // Growing from 0.03 to 0.06 takes about 30 updates and moves the emblem about 0.12
                // left and 0.06 up.
                if (p.scale < 0.06f) {
                    p.scale += 0.001f;
                    p.x -= 0.004f;
                    p.y += 0.002f;
                }
            } else if (p.scale > 0.0f) {
                p.scale -= 0.005f;
                if (p.scale < 0.0f) p.scale = 0.0f;
            }
        }
        draw_pieces(t);
        draw_pictures(t);
        if (t.timer >= 300) {
            // Called once, before the first hud_stage_title_step. From state 3 on the pieces are
            // no longer drawn, only the two pictures.
            hud_stage_fade_prepare();
            t.state = 3;
        }
        break;
    default:
        draw_pictures(t);
        if (hud_stage_title_step(0x1009, nullptr) == 1) task_end_current();
        break;
    }
    // The timer runs on across states, so the limits 80 and 300 count from the card's start.
    ++t.timer;
}
