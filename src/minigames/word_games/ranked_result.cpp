#include "ranked_result.h"

#include "actor_record.h"
#include "book_page_models.h"
#include "book_pages.h"
#include "book_sheet.h"
#include "framework_services.h"
#include "game_state.h"
#include "kana_input_line.h"
#include "keyboard_input.h"
#include "minigame7_rules.h"
#include "minigame_hub.h"
#include "minigame_services.h"
#include "rank_layout.h"
#include "rank_name_entry.h"
#include "resource_queue.h"
#include "save_data.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "tally_screen.h"
#include "typing_player.h"
#include "vs_boss_pictures.h"
#include "vs_presenter_content.h"
#include "vs_result.h"

namespace {

constexpr u32 pad_leave = 0x80008 | 0x20002;
constexpr f32 page_step = 1.0f / 60.0f;
constexpr u32 flip_flags = 4;   // the turn arrow over the left page
constexpr u32 cue_open = 0x36a9, cue_to_page2 = 0x136a9, cue_to_end = 0x236a9, cue_closed = 0x336a9;
constexpr u32 cue_name_key = 0x736a9, cue_name_edit = 0x936a9;
// What the book loaded for itself goes with it: the ranking screens' pictures and the result
// screens' (485), the book's pages and the result screens' models. The glyph models and the mini
// games' common pictures stay: the hub and its words draw them.
constexpr u32 ranking_group = 481;
constexpr u32 book_groups_models[] = { book_model_group, vs_result_model_group };

// Either page of the book: the same two faces, the summary drawn over the right one.
const u8 page_codes[] = { 10, 26, 10, 28 };
const ui_page_list pages = { page_codes, 2 };

u32 typist() { return g_active_player == 1 ? 1u : 0u; }

bool entering(const ranked_result& r) { return r.name_state != rank_name_off && ranked_result_row(r); }

// The results book's drawers take its record: the same figures seen through one.
results_book book_view(const ranked_result& r, f32 alpha) {
    results_book b{};
    b.list = r.list;
    b.rank_position = r.row < rank_record_rows ? s32(r.row) : s32(rank_record_rows);
    b.grade = r.grade;
    b.page_alpha = alpha;
    b.name_state = entering(r) ? s32(r.name_state) : 0;
    b.name = g_name_input_line;
    b.name.charset = u8(r.charset);
    return b;
}

void name_key(ranked_result& r) {
    const u8 result = rank_name_entry_step(r.name_state, r.charset, typist(), ranked_result_row(r));
    if (result & 0x02) sound_play_cue(cue_name_key);
    else if (result & 0x80) sound_play_cue(cue_name_edit);
}

void setup(ranked_result& r, const ranked_result_game& game) {
    r = ranked_result{};
    r.row = minigame_rank_not_ranked;
    if (game.setup) game.setup(r);
    book_sheet_load_book_groups();
    kana_input_reset(&g_name_input_line);
    g_name_input_line.kind = g_typing_input_mode == 'A' ? 0 : 1;
    g_name_input_line.charset = 0;
    r.name_state = ranked_result_row(r) ? rank_name_typing : rank_name_off;
    r.save_needed = 1;
    sound_play_cue(cue_open);
}

// Turns toward the next whole page; true on the frame the turn ends there, the sixtieth (sixty
// sums of 1/60 fall a little short of the whole page).
bool turn(ranked_result& r, f32 to) {
    r.page += page_step;
    if (r.page < to - page_step / 2) return false;
    r.page = to;
    return true;
}

void save(const ranked_result& r) {
    if (!r.save_needed) return;
    typing_spelling_prefs_save();
    save_user_data_if_enabled();
}

void teardown(actor* controller, const ranked_result_game& game) {
    tally_end();
    res_request_picture_group_unload(ranking_group);
    res_request_picture_group_unload(vs_result_picture_group);
    for (u32 g : book_groups_models) res_request_model_group_unload(g);
    if (game.teardown) game.teardown();
    res_wait_all();
    minigame_back_to_hub(controller);
}

} // namespace

rank_entry* ranked_result_row(const ranked_result& r) { return r.list && r.row < rank_record_rows ? &r.list->rows[r.row] : nullptr; }

void ranked_result_run(actor* c, ranked_result& r, const ranked_result_game& game) {
    g_current_actor = c;
    if (c->timer < minigame_timer_cap) ++c->timer;
    if (c->state == ranked_result_setup) {
        setup(r, game);
        c->state = ranked_result_opening;
        return;
    }
    if (c->state >= ranked_result_teardown) return teardown(c, game);
    book_sheet_draw_backdrop(1.0f);
    const f32 alpha = render_draw_page_flip(&pages, r.page, flip_flags);
    const bool leave = (g_pad_pressed & pad_leave) != 0;
    switch (c->state) {
    case ranked_result_opening:
        if (turn(r, 1.0f)) c->state = ranked_result_page1;
        break;
    case ranked_result_page1: {
        const results_book view = book_view(r, alpha);
        book_sheet_draw_summary(view, 0);
        if (game.page1) game.page1(r, alpha);
        if (leave) {
            sound_play_cue(cue_to_page2);
            c->state = ranked_result_turning;
        }
        break;
    }
    case ranked_result_turning:
        if (turn(r, 2.0f)) c->state = ranked_result_page2;
        break;
    case ranked_result_page2: {
        const results_book view = book_view(r, alpha);
        book_sheet_draw_summary(view, 1);
        book_pages_draw_records(view, game.value_kind, alpha);
        // The key that confirms the name does not also turn the page.
        if (entering(r)) name_key(r);
        else if (leave) {
            sound_play_cue(cue_to_end);
            c->state = ranked_result_closing;
        }
        break;
    }
    default:
        if (!turn(r, 3.0f)) break;
        sound_play_cue(cue_closed);
        save(r);
        c->state = ranked_result_teardown;
        break;
    }
}
