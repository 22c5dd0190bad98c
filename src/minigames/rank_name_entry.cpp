/*
 * Runs the name entry one frame at a time, with the state and the character set kept by the
 * caller. While typing, a key edits the shared kana line or Enter opens the confirmation; while
 * that is open, the keys move its mark, store the name or go back to typing. A call handles one
 * state only, so the call that opens the confirmation does not also answer it.
 */
#include "rank_name_entry.h"

#include <cstring>

#include "frontend_services.h"
#include "kana_input_line.h"
#include "keyboard_input.h"
#include "name_entry.h"
#include "sound_cues.h"
#include "stage_services.h"
#include "vs_result.h"

namespace {

constexpr u8 key_f1 = 0x3A, key_f3 = 0x3C;
constexpr u32 confirm_flags = 32;
constexpr u32 cue_open_confirm = 0x536a9, cue_stored = 0x3016a9, cue_back = 0x500a9, cue_highlight = 0x3e16a9;

u8 typing_key(u32& state, u32& charset, u32 player) {
    const u8 key = key_get_pressed(player);
    if (key == 0) return 0;
    // A lone romaji n is ん once the name ends or a consonant follows, as in the answers.
    kana_input_fold_n(&g_name_input_line, key == key_code_enter ? 0 : char(key_to_ascii(key, key_get_modifiers(player))));
    kana_input_truncate(&g_name_input_line, s32(rank_name_chars));
    if (key == key_code_enter) {
        sound_play_cue(cue_open_confirm);
        text_open_name_entry();
        g_name_entry_flags = confirm_flags;
        // Retype is marked at first, so a second Enter goes back to typing; storing needs Up
        // first.
        state = rank_name_retype_marked;
        return 0;
    }
    if (key >= key_f1 && key <= key_f3) {
        // The three key codes are consecutive: F2, 0x3B, gives 0x3B - 0x3A = 1, in a range of 0 to
        // 2.
        charset = u32(key - key_f1);
        g_name_input_line.charset = u8(charset);
        return 0;
    }
    g_name_input_line.charset = u8(charset);
    const u8 result = kana_input_key(&g_name_input_line, player, kana_input_mode_any);
    kana_input_truncate(&g_name_input_line, s32(rank_name_chars));
    return result;
}

void confirm_key(u32& state, u32 player, rank_entry* row) {
    text_draw_name_entry(g_name_input_line.text, state == rank_name_store_marked ? 1 : 0, 1.0f);
    const u8 key = key_get_pressed(player);
    if (key == key_code_enter && state == rank_name_store_marked) {
        sound_play_cue(cue_stored);
        if (row) {
            // Clears the whole field so that a shorter name leaves no characters of a longer one
            // before it.
            std::memset(row->name, 0, sizeof row->name);
            kana_copy_chars(row->name, sizeof row->name, g_name_input_line.text, s32(rank_name_chars));
        }
        g_round_mark = 1;
        state = rank_name_off;
        text_close_name_entry();
    } else if (key == key_code_enter || key == key_code_escape) {
        // Enter reaches this branch only with retype marked, as the store case was tested first.
        sound_play_cue(cue_back);
        state = rank_name_typing;
        text_close_name_entry();
    } else if (key == key_code_up || key == key_code_down) {
        const u32 to = key == key_code_up ? rank_name_store_marked : rank_name_retype_marked;
        if (to != state) sound_play_cue(cue_highlight);
        state = to;
    }
}

} // namespace

u8 rank_name_entry_step(u32& state, u32& charset, u32 player, rank_entry* row) {
    if (state == rank_name_typing) return typing_key(state, charset, player);
    if (state == rank_name_store_marked || state == rank_name_retype_marked) confirm_key(state, player, row);
    return 0;
}
