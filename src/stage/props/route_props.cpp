// What the route props share: their set-ups, the enemy count each holds once, the word going
// off, and the end that gives the count back.
#include "route_props.h"

#include <cstring>

#include "prop_kinds.h"
#include "prop_record.h"
#include "prop_services.h"
#include "stage_services.h"
#include "word_target.h"

void route_prop_leave_count(prop_record* p, bool count_b) {
    if (!p->count) return;
    p->count = 0;
    u32& enemies = count_b ? g_enemy_count_b : g_enemy_count;
    if (enemies > 0) --enemies;
}

void route_prop_end(prop_record* p, bool count_b) {
    route_prop_leave_count(p, count_b);
    prop_end(p);
}

void route_prop_word_off(prop_record* p) {
    u32& word = p->head.word_class;
    if (word & word_class_word_off) return;
    word = (word & ~word_class_always_active) | word_class_word_off;
    target_release_word(&p->head);
}

void route_prop_set_up(prop_record* p, s32 kind, const actor* spawner) {
    const s16 parameter = prop_spawn_parameter(spawner);
    switch (kind) {
    case 14:
        p->position[1] = route_beacon_roof;
        p->head.radius = 2.0f;
        p->byte_limit = s8(parameter);
        ++g_enemy_count_b;
        p->count = 1;
        g_route_choice = p->value;
        break;
    case 19:
        prop_give_word_once(p, kind, parameter);
        g_route_choice = p->value;
        std::memcpy(p->head.pos, spawner->pos, sizeof p->head.pos);
        p->model = s16(route_hanging_model);
        p->head.radius = 1.5f;
        ++g_enemy_count;
        p->count = 1;
        break;
    case 25:
        prop_give_word_once(p, kind, parameter);
        p->head.word_class |= word_class_always_active;
        // Its panel rides above the painted figure, which stands far down the street and is
        // smaller on the screen than a panel centred on its chest (the shot point): the panel
        // is raised 96 screen units.
        p->head.word_class |= word_class_panel_raised_96;
        g_route_choice = 0;
        p->head.radius = 12.0f;
        p->anim.tree = 10;
        p->anim.motion = 496;
        ++g_enemy_count;
        p->count = 1;
        break;
    case 56:
        prop_give_word_once(p, kind, parameter);
        std::memcpy(p->head.pos, spawner->pos, sizeof p->head.pos);
        p->head.radius = 1.5f;
        p->model = s16(route_hanging_model);
        break;
    default: break;
    }
}
