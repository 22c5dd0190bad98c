/*
 * Pulls eligible word carriers back along z: with the line at -40, a carrier at -35 moves to -40
 * and one at -50 stays.
 */
#include "street_line.h"

#include "actor_record.h"
#include "panel_layout.h"

void street_line_hold(f32 line_z, u32 first_entry) {
    for (u32 i = first_entry; i < target_table_size; ++i) {
        actor* t = g_target_table[i];
        if (!t || !target_is_word_actor(&t->task) || !(t->flags & actor_alive)) continue;
        if ((t->word_class & word_class_word_off) || (t->flags & (actor_attacking | actor_unranked))) continue;
        if (t->pos[2] > line_z) t->pos[2] = line_z;
    }
}
