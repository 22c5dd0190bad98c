#include "prop_figures.h"

#include "actor_class.h"
#include "actor_registry.h"
#include "framework_services.h"
#include "prop_kinds.h"
#include "prop_services.h"
#include "skeletal_model.h"
#include "spawn_commands.h"
#include "stage_services.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

constexpr u8 figure_draw_byte = 5;

struct figure {
    s16 character;
    f32 x, y, z;
    u32 yaw;
    s16 model_type;
};

// Two rows facing each other (four turned half a turn, five not); two characters have models
// of their own, and two stand a little lower.
constexpr figure figure_row[figure_row_count] = {
    { 19, 79.0f, 2510.0f, -9608.0f, 0x8000, 1059 },
    { 11, 103.0f, 2510.0f, -9605.0f, 0x8000, 799 },
    { 25, 127.0f, 2507.0f, -9605.0f, 0x8000, 799 },
    { 10, 151.0f, 2510.0f, -9605.0f, 0x8000, 799 },
    { 7, 41.0f, 2510.0f, -9568.0f, 0, 799 },
    { 13, 65.0f, 2510.0f, -9568.0f, 0, 799 },
    { 16, 89.0f, 2510.0f, -9568.0f, 0, 799 },
    { 22, 113.0f, 2507.0f, -9566.1f, 0, 1043 },
    { 18, 137.0f, 2510.0f, -9568.0f, 0, 799 },
};

constexpr s16 bonus_character = 28;
constexpr s16 bonus_model_type = 356;
constexpr u32 bonus_yaw = 0x9200;
constexpr f32 bonus_radius = 4.0f;
// Places in tenths of a unit, three per spawn group.
constexpr s32 bonus_places[bonus_place_groups * 3][2] = {
    { -5592, -30870 }, { -5691, -30870 }, { -5790, -30691 },
};

// A cleared actor running `update`, its model set up while it is the current actor. The model
// set-up enters it in the word-target table; these actors carry no word, so the entry is given
// back at once rather than left pointing at an actor that would never free it.
actor* make_figure(task_update_fn update, s16 model_type, const f32 pos[3], u32 yaw, const actor* spawner) {
    task_header* t = task_create(update, sizeof(actor));
    if (!t) return nullptr;   // the task heap traced it
    task_clear_work(t);
    actor* a = actor_of(t);
    a->flags = actor_alive;
    a->target_index = -1;
    a->focus_index = 255;
    a->near_rank = 16;
    a->pos[0] = pos[0], a->pos[1] = pos[1], a->pos[2] = pos[2];
    a->angle_y = yaw;
    a->model.model_type = model_type;
    actor* saved = g_current_actor;
    g_current_actor = a;
    task_save_current(nullptr);
    model_init(a->model, a->pos, a->parts);
    task_reget_current(nullptr);
    g_current_actor = saved;
    target_slot_remove(a);
    a->aux_flags &= ~actor_aux_has_target_index;
    a->draw_byte = figure_draw_byte;
    a->focus_index = 255;
    a->state = 0;
    a->hp = s16(prop_spawn_value(spawner));
    a->class_byte = u8(g_script_section);
    return a;
}

} // namespace

void prop_create_figure_row(actor* spawner) {
    for (const figure& f : figure_row) {
        const f32 pos[3] = { f.x, f.y, f.z };
        actor* a = make_figure(prop_actor_static_run, f.model_type, pos, f.yaw, spawner);
        if (!a) return;
        a->variant = f.character;
    }
}

void prop_create_bonus_character(actor* spawner) {
    const s32 r = wqRand(0, 32767) % 3;
    const s32 group = g_spawn_group;
    if (group < 0 || u32(group) >= bonus_place_groups) {
        wqTrace("props: spawn group %d has no places for the bonus character; nothing made\n", group);
        return;
    }
    const s32* place = bonus_places[r + 3 * group];
    const f32 pos[3] = { f32(place[0]) / 10.0f, spawner->pos[1], f32(place[1]) / 10.0f };
    actor* a = make_figure(bonus_character_run, bonus_model_type, pos, bonus_yaw, spawner);
    if (!a) return;
    a->variant = bonus_character;
    a->model.draw_bone = prop_draw_fading;
    a->radius = bonus_radius;
    a->timer = a->timer2 = 0;
}
