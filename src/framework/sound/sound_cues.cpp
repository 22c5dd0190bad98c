/*
 * Turns a 32-bit cue into calls on the sound layer. sound_play_cue first swaps the cue for another
 * in certain modes, then branches on its top four bits: effects look up their row and loop pair,
 * music and voice cues become stream requests, and stop cues go to sound_stop_by_command. The only
 * state kept here is the current music cue. The bank functions choose which category an effect
 * kind reads; changing a bank stops that kind's sounds, so a bank is set before the effects that
 * need it.
 */
#include "sound_cues.h"
#include "frontend_services.h"
#include "framework_services.h"
#include "game_state.h"
#include "game_update.h"
#include "minigame_services.h"
#include "save_files.h"
#include "sound_files.h"
#include "sound_layer.h"
#include "stage_services.h"
#include "user_data.h"


namespace {

// During stage play in game mode 7 these effects play the file five places after their row's:
// index 10 becomes 15.
constexpr u32 mode7_plus_five[] = { 0x1DA9, 0x1EA9, 0x11DA9, 0x11EA9, 0x21DA9 };
constexpr u32 minigame17_cues[] = { 0x3016A9, 0x3216A9, 0x3316A9, 0x3416A9 };
constexpr u32 minigame17_shot = 0x1830A9;
// Played as kind 4, whatever kind its row names.
constexpr u32 cue_as_kind4 = 0x2225A9;

constexpr u8 bank_as_default = 0xFF;   // category 3
// Categories for kind 3, indexed by g_stage: stage 2 gives 5, the STAGE3_SE folder.
constexpr u8 bank_by_stage[20] = { 3, 4, 5, 6, 7, 8, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 4, 9, 0, 0, 0 };
constexpr u8 bank_by_minigame[16] = { 0xFF, 0xFF, 0xFF, 0xFF, 3, 0xFF, 0xFF, 4, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0 };
constexpr u8 bank_by_lesson[16] = { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0 };

u32 current_music_cue = 0;

template <size_t n>
bool listed(const u32 (&list)[n], u32 cue) {
    for (u32 c : list)
        if (c == cue) return true;
    return false;
}

const sound_cue_row* find_row(u32 cue) {
    for (const sound_cue_row* r = sound_cue_table; r->cue != 0xFFFFFFFF; ++r)
        if (r->cue == cue) return r;
    return nullptr;
}

// A table entry of a number that may come from anywhere: 0xFF (category 3) outside it.
u8 bank_entry(const u8* table, u32 count, s64 at) { return at >= 0 && at < count ? table[at] : bank_as_default; }

void play_effect(u32 cue) {
    if (cue == 0) return;
    if (cue == sound_cue_stop_all) {
        sound_stop_effects();
        sound_stream_stop(sound_kind_voice);
        sound_stream_stop(sound_kind_music);
        return;
    }
    // A cue that ends a loop needs a row too: without one the loop pairs are not reached.
    const sound_cue_row* row = find_row(cue);
    if (!row) return;
    u32 loop = 0;
    for (const sound_cue_pair* p = sound_loop_pairs; p->first != 0xFFFFFFFF; ++p) {
        if (p->first == cue) {
            loop = 1;
            break;
        }
        if (p->second == cue) {
            // The sound to stop is found through the start cue's row; the stop cue plays nothing
            // itself.
            const sound_cue_row* start = find_row(p->first);
            if (start && start->index >= 0) sound_stop_effect(start->kind, start->index);
            return;
        }
    }
    // Tested after the loop pairs, so that a cue with index -1 can still end its loop.
    if (row->index < 0) return;
    s32 index = row->index;
    if (g_scene == scene_stage_play && g_game_mode == 7 && listed(mode7_plus_five, cue)) index += 5;
    if (cue == cue_as_kind4) sound_play(4, index, loop);
    else if (listed(sound_never_looped_cues, cue)) sound_play(row->kind, index, 0);
    else sound_play(row->kind, index, loop);
}

} // namespace

void sound_cue_init() {
    current_music_cue = 0;
    app_status_init();
    sound_default_banks();
    sound_init();
}

void sound_play_cue(u32 cue) {
    // Tests of the callers watch the requests through the framework's call hook.
    const f64 reported = cue;
    standin_record("sound_play_cue", &reported, 1);
    if (!app_is_ready()) return;
    if (g_scene == scene_stage_play) {
        if (g_game_mode == 2 && g_user_data[user_data_input_method] == 1) {
            for (const sound_cue_pair* s = sound_cue_substitutions; s->first != 0; ++s) {
                if (s->first == cue) {
                    // Only the first match is applied, so a replacement is not itself replaced.
                    cue = s->second;
                    break;
                }
            }
        }
        if (g_game_mode == 10 && g_area == 17 && minigame17_replaces_cues() && listed(minigame17_cues, cue))
            cue = minigame17_shot;
    }
    switch (cue >> 28) {
    case 0: play_effect(cue); break;
    case 1: {
        const u32 row = cue & 0xFFF;
        // A row past the table counts as -1, which leaves the current music and its cue alone.
        const s32 track = row < sound_music_table_size ? sound_music_table[row] : -1;
        if (track < 0) return;
        sound_stream_play(sound_kind_music, track, listed(sound_music_once_cues, cue) ? 0 : 1);
        current_music_cue = cue;
        break;
    }
    case 2: {
        // Cue 0x20000331 asks for voice row 0x331, which is 817.
        const sound_voice_row row = sound_voice_row_of(cue & 0xFFF);
        if (row.index < 0) return;
        // In game mode 7 row 12 plays file 832, while row 500 keeps file 500.
        sound_stream_play(sound_kind_voice, g_game_mode == 7 ? row.index_mode7 : row.index, 0);
        break;
    }
    case 8:
        sound_stop_by_command(cue);
        if (cue == sound_cue_stop_music) current_music_cue = 0;
        break;
    default: break;
    }
}

void sound_stop_all() {
    current_music_cue = 0;
    sound_stop_effects();
    sound_stream_stop(sound_kind_music);
    sound_stream_stop(sound_kind_voice);
}

void sound_stop_by_command(u32 cue) {
    if (cue == sound_cue_stop_effects) sound_stop_effects();
    else if (cue == sound_cue_stop_voice) sound_stream_stop(sound_kind_voice);
    else sound_stream_stop(sound_kind_music);
}

// Once the application is ready, the stop clears the current music cue, which stays 0 if the new
// cue starts no music.
void bgm_stop_and_play_cue(u32, u32, u32 cue, u32) {
    sound_play_cue(sound_cue_stop_music);
    sound_play_cue(cue);
}

void sound_select_bank(s32 category, s32 kind) {
    if (kind == -1) return;
    sound_kind_set_bank(kind, category);
}

void sound_default_banks() {
    sound_kind_set_bank(0, 2);
    sound_kind_set_bank(1, 0);
    sound_kind_set_bank(2, 1);
}

void sound_select_stage_bank() {
    u8 bank;
    if (g_game_mode == 2) bank = bank_entry(bank_by_lesson, 16, g_lesson_mode);
    else if (g_game_mode == 3) bank = bank_entry(bank_by_minigame, 16, minigame_current_number());
    else if (g_game_mode == 10 && (g_area == 15 || g_area == 21 || g_area == 23)) bank = bank_by_stage[0];
    else bank = bank_entry(bank_by_stage, 20, g_stage);
    sound_kind_set_bank(3, bank == bank_as_default ? 3 : bank);
}

void sound_noop_bank(u32) {}
void sound_noop_banks_3_to_7() {}
u32 sound_play_stub(u32, u32, s16) { return 0; }
void sound_debug_print(s32 value) { pause_debug_print(value); }
u32 sound_current_music_cue() { return current_music_cue; }

u32 app_get_system_date(u8* out) {
    if (!out) return 0;
    const save_date now = save_file_system_date();
    // The year is stored low byte first: 2024 is 0x7E8, giving 0xE8 and then 0x07.
    out[0] = static_cast<u8>(now.year);
    out[1] = static_cast<u8>(now.year >> 8);
    out[2] = static_cast<u8>(now.month);
    out[3] = static_cast<u8>(now.day);
    out[4] = static_cast<u8>(now.hour);
    out[5] = static_cast<u8>(now.minute);
    out[6] = static_cast<u8>(now.second);
    return 1;
}
