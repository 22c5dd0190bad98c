// The animated target (prop kind 25): a figure with a word that only area 23 lets a shot
// reach. Shot there, it takes route 1, plays its animation to the end and blinks away; left
// alone, it gives up its word after 254 frames.
#include "actor_record.h"
#include "game_state.h"
#include "matrix_transforms.h"
#include "model_tree.h"
#include "prop_record.h"
#include "prop_services.h"
#include "route_props.h"
#include "sound_cues.h"
#include "stage_services.h"

namespace {

constexpr u32 blink_end = 30;
constexpr f32 shot_height = 12.0f;
constexpr u32 stage_flagged_end = 1, flag_props_end = 119;   // as prop_check_section_limit

// The section rule of prop_check_section_limit, with the count left first.
void check_section(prop_record* p) {
    if ((g_stage == stage_flagged_end && g_event_flags[flag_props_end]) || prop_section_passed(p, p->value))
        route_prop_end(p, false);
}

} // namespace

void prop_route_target_run(task_header* task) {
    prop_record* p = prop_of(task);
    u32& flags = p->head.flags;

    if (p->section != u8(g_script_section) && !(p->head.word_class & word_class_word_off)) route_prop_word_off(p);
    check_section(p);

    if (++p->counters[0] == route_target_gives_up && !(flags & prop_flag_done)) {
        route_prop_leave_count(p, false);
        flags |= prop_flag_done;
        route_prop_word_off(p);
    }

    if ((flags & prop_flag_hit) && !(flags & prop_flag_done) && g_area == route_target_area) {
        prop_count_shot(flags, 0);
        g_route_choice = 1;
        sound_play_cue(route_cue_target_shot);
        route_prop_leave_count(p, false);
        flags |= prop_flag_done | prop_flag_kind_gone;
    }
    // Elsewhere a shot passes without effect.
    flags &= ~(prop_flag_hit | prop_flag_hit_player0 | prop_flag_hit_player1);

    if (flags & prop_flag_kind_gone) {
        const s32 last = model_tree_frame_count(&p->anim) - 2;
        if (p->anim.frame < last) ++p->anim.frame;
        else ++p->counters[2];
    }

    const s32 blink = p->counters[2];
    if (blink < s32(blink_end) && blink % 2 == 0) {
        if (model_tree_ready(&p->anim) && matrix_push(nullptr)) {
            matrix_translate(p->position[0], p->position[1], p->position[2]);
            model_tree_draw_alt_lights(&p->anim);
            matrix_pop(1);
        }
    } else {
        route_prop_word_off(p);
    }
    if (!(flags & prop_flag_kind_gone)) prop_register_at_height(p, shot_height);
    prop_keep_view(p);
}
