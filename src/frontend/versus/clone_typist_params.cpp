// The clone's parameter block and behaviour record, from the chosen clone's statistics: the
// figures of the row for the situation the game is in, with compensations where the clone
// never played the situation.
#include <initializer_list>

#include "clone_list.h"
#include "clone_typist.h"
#include "game_state.h"
#include "stage_services.h"
#include "user_data.h"

namespace {

// Rows of a statistics block.
enum : u32 {
    row_all = 0,
    row_event_stage0 = 7,
    row_duel = 9,
    row_event_stage4 = 11,
    row_event_stage5 = 12,
    row_category4 = 13,
};
constexpr u32 minigame_stage = 16;
constexpr u32 minigame_area_last = 27;

// Truncation toward zero into 16 bits; a factor from the settings may be anything, so a
// negative or undefined product gives 0.
u16 cut(f64 v) {
    if (!(v > 0)) return 0;
    return v >= 65535.0 ? 0xFFFF : u16(v);
}
u16 scaled(u16 v, f32 factor) { return cut(f64(f32(v) * factor)); }

u16 ratio(u32 n, u32 d, f64 unit) { return d ? cut(f64(n) * unit / f64(d)) : 0; }
u16 speed_of(const clone_stats_row& r) { return ratio(r.keys, r.frames, 3600.0); }
u16 accuracy_of(const clone_stats_row& r) { return ratio(r.hits, r.attempts, 10000.0); }
u16 reaction_of(const clone_stats_row& r) { return ratio(r.reaction_frames, r.reactions, 1.0); }

u32 situation_row() {
    if (clone_ai_category4()) return row_category4;
    if (g_event_value != 0 && g_stage <= 5) {
        if (g_stage == 2 || g_stage == 5) {
            if (g_boss_duel_flag) return row_duel;
            if (g_stage == 5) return row_event_stage5;
            // A stage-2 event without the duel counts as the stage itself.
        } else {
            return row_event_stage0 + g_stage;
        }
    }
    if (g_stage == minigame_stage)
        return (g_area & 1) && g_area <= minigame_area_last ? row_category4 + g_area : row_all;
    return clone_stage_row(g_stage);
}

} // namespace

void clone_ai_params_from_record() {
    if (g_clone_selected < 0 || g_clone_selected >= s32(clone_list_capacity)) return;
    const u8* stats = g_clone_list[g_clone_selected].statistics;
    const u32 method = g_user_data[user_data_input_method] == 1 ? 1 : 0;
    const auto row = [stats, method](u32 r) { return clone_stats_row_of(stats, method, r); };
    u16* p = g_clone_typist_params;
    clone_typist_behaviour& b = g_clone_typist_behaviour;

    const clone_stats_row all = row(row_all);
    clone_stats_row s = row(situation_row());
    u32 offset = 3;
    if (s.attempts == 0) {
        s = all;
        offset = 1;
    }
    p[typist_speed_low] = p[typist_speed_high] = speed_of(s);
    p[typist_accuracy_low] = p[typist_accuracy_high] = accuracy_of(s);
    const u16 reaction = reaction_of(s);
    p[typist_reaction_low] = p[typist_overdue_low] = p[typist_area_a_low] = p[typist_area_b_low] = reaction;
    p[typist_reaction_high] = p[typist_overdue_high] = p[typist_area_a_high] = p[typist_area_b_high] =
        cut(f64(reaction + offset));

    // The stage-4 fight: a clone that never fought it types slower and reacts later there,
    // but never misses the marked enemy.
    const clone_stats_row stage4 = row(row_event_stage4);
    if (stage4.frames == 0) {
        b.stage4_speed_low = b.stage4_speed_high = scaled(speed_of(all), g_clone_grade_settings.magician_compensation_speed);
        if (g_stage == 4 && g_event_value != 0) {
            const f32 f = g_clone_grade_settings.magician_compensation_reflex;
            for (u32 i : { typist_reaction_low, typist_reaction_high, typist_overdue_low, typist_overdue_high,
                           typist_area_a_low, typist_area_a_high, typist_area_b_low, typist_area_b_high })
                p[i] = scaled(p[i], f);
        }
    } else {
        b.stage4_speed_low = b.stage4_speed_high = speed_of(stage4);
    }
    b.valid |= typist_valid_stage4;
    b.stage4_accuracy_low = b.stage4_accuracy_high = 10000;

    const clone_stats_row category = row(row_category4);
    if (category.frames == 0) {
        b.category_data = 0;
    } else {
        b.category_speed_low = b.category_speed_high = speed_of(category);
        b.category_accuracy_low = b.category_accuracy_high = accuracy_of(category);
        b.category_data = 1;
        b.valid |= typist_valid_category;
    }

    if (g_event_value != 0 && g_boss_duel_flag) {
        const clone_stats_row duel = row(row_duel);
        if (duel.frames != 0) {
            p[typist_duel_low] = p[typist_duel_high] = reaction_of(duel);
        } else {
            const f64 overall = all.reactions ? f64(all.reaction_frames) / f64(all.reactions) : 0.0;
            p[typist_duel_low] = p[typist_duel_high] = cut(overall * f64(g_clone_grade_settings.boss3_compensation_reflex));
        }
    }
    p[typist_mark_preference] = 100;
}
