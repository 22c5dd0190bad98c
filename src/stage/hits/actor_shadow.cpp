// The blob shadow under an actor: a flat model on the ground below it (or at its feet), drawn
// on the shadow layer before the layer goes back to the models'.
#include "actor_record.h"
#include "actor_services.h"
#include "actor_toolbox.h"
#include "matrix_transforms.h"
#include "model_bank.h"
#include "render_states.h"

namespace {
constexpr u32 shadow_model = 4405;
constexpr u32 shadow_layer = 13;
constexpr u32 model_layer = 8;
constexpr u32 draw_has_shadow = 0x1;
constexpr u32 draw_follows_ground = 0x4;
} // namespace

void actor_draw_shadow_sized(actor* a, f32 width, f32 depth) {
    if (!a || (a->flags & actor_no_shadow) || !(a->draw_flags & draw_has_shadow)) return;
    const f32 h = (a->draw_flags & draw_follows_ground) ? stage_ground_height(a->pos[0], a->pos[1] + 3.0f, a->pos[2]) : a->pos[1];
    render_set_model_layer(shadow_layer);
    if (matrix_push(nullptr)) {
        matrix_translate(a->pos[0], h + 0.1f, a->pos[2]);
        matrix_scale(width, 1.0f, depth);
        model_draw(shadow_model);
        matrix_pop(1);
    }
    render_set_model_layer(model_layer);
}

// The large kinds 68 and 71 cast a wide shadow.
void actor_draw_shadow(actor* a) {
    if (!a) return;
    const s16 kind = actor_kind(*a);
    if (kind == 68 || kind == 71) actor_draw_shadow_sized(a, 50.0f, 30.0f);
    else actor_draw_shadow_sized(a, 11.0f, 10.0f);
}
