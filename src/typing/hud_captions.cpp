// Timed captions.
#include "hud_captions.h"

#include "caption_content.h"
#include "game_state.h"
#include "render_states.h"
#include "skip_prompt.h"
#include "sound_cues.h"
#include "sprites.h"
#include "stage_services.h"
#include "wq_kernel.h"

namespace {

constexpr u32 second_cast_mode = 7;   // its voices come without caption pictures
constexpr u32 caption_layer = 15;
constexpr u32 caption_flags = 7;

bool skipping() { return g_event_skip || g_skip_prompt_used; }

u32 caption_column() {
    if (g_scene == scene_attract || g_scene == scene_attract_2) return 0;
    // -1 (no one playing alone or together) would index before the row: it reads as player 1.
    if (g_active_player < 0 || g_active_player >= s32(caption_column_count)) return 0;
    return u32(g_active_player);
}

} // namespace

u16 hud_caption_record_for(u32 caption) {
    if (caption >= caption_row_count) return 0;
    return caption_index_table[caption][caption_column()];
}

void hud_caption_show(u32 caption) {
    if (caption >= caption_row_count) {
        wqTrace("caption %u is past the caption table; ignored\n", caption);
        return;
    }
    const u16 index = hud_caption_record_for(caption);
    if (index == 0 || skipping()) return;
    const caption_record& record = caption_records[index];
    if (record.voice) sound_play_cue(record.voice);
    if (g_game_mode == second_cast_mode) return;
    task_header* task = task_create(hud_caption_run, sizeof(hud_caption_task));
    if (!task) return;
    hud_caption_task& t = *reinterpret_cast<hud_caption_task*>(task);
    t.record = s16(index);
    t.countdown = record.duration;
    t.line = 0;
}

void hud_caption_run(task_header* task) {
    hud_caption_task& t = *reinterpret_cast<hud_caption_task*>(task);
    --t.countdown;
    if (t.countdown == 0 || skipping()) task_end_current();
    // The record index was set by hud_caption_show from the table; a task that was not made
    // there (or a damaged one) ends rather than read outside the records.
    if (t.record <= 0 || u32(t.record) >= caption_record_count) task_end_current();
    const caption_record& record = caption_records[u32(t.record)];
    if (record.picture == 0) task_end_current();
    render_set_sprite_layer(caption_layer);
    sprite_draw(record.picture, record.x, record.y, 1.0f, 1.0f, 1.0f, 0, caption_flags);
    render_set_sprite_layer(0);
}
