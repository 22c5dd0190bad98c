// Recording the player's own clone into today's clone file at every story stage's tally.
#include "clone_recorder.h"

#include "clone_list.h"
#include "game_state.h"
#include "player_clone.h"
#include "save_data.h"
#include "save_files.h"
#include "typing_grade.h"
#include "typing_records.h"
#include "user_data.h"
#include "wq_kernel.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr u32 record_numbers = 1000;   // 000..999
constexpr u32 path_size = 260;

// Arcade, Standard, the fourth Attack entry and Doubles play the story stages with human
// typists only; the versus modes (6, 7, 12), whose second typist is the computer, the lessons,
// drills, courses and mini games record nothing.
bool records_in_mode(u32 mode) { return mode == 0 || mode == 1 || mode == 5 || mode == 11; }

u32 sum(u32 a, u32 b) { return a > ~b ? ~0u : a + b; }

// Rows of a statistics block that the opponent reads by situation (clone_typist_params.cpp).
enum : u32 { row_event_stage0 = 7, row_duel = 9, row_event_stage5 = 12, row_category4 = 13 };

// The row the opponent reads while the stage's event fight runs: stage 2's and 6's fights
// read the stage's own row, which holds them already (0: none).
u32 fight_row(u32 stage) {
    if (stage == 2 || stage > 5) return 0;
    return stage == 5 ? row_event_stage5 : row_event_stage0 + stage;
}

// The seven words of the record at `record`, read and written as row 0 of a block starting
// there; the reader's own counter (word 4) stays as it is.
void add_record(u8* record, const typing_figures& f) {
    clone_stats_row r = clone_stats_row_of(record, 0, 0);
    r.frames = sum(r.frames, f.typing_frames);
    r.keys = sum(r.keys, f.typed_keys);
    r.attempts = sum(r.attempts, f.keys);
    r.hits = sum(r.hits, f.correct_keys);
    r.reaction_frames = sum(r.reaction_frames, f.reaction_frames);
    r.reactions = sum(r.reactions, f.reactions);
    clone_stats_row_put(record, 0, 0, r);
}

bool typed_anything(const typing_figures& f) { return f.keys != 0 || f.typing_frames != 0 || f.reactions != 0; }

void mark_number(const char* name, void* context) {
    u32 number;
    if (clone_parse_name(name, &number, nullptr, nullptr, nullptr) && number < record_numbers)
        static_cast<bool*>(context)[number] = true;
}

constexpr s32 numbers_all_taken = -1;
constexpr s32 folder_unlisted = -2;

// The lowest record number no clone file of any date holds; numbers_all_taken, or
// folder_unlisted when the folder cannot be listed (then no number is known to be free). A
// number is a file's identity in the clone list whatever its date.
s32 lowest_free_number() {
    bool taken[record_numbers] = {};
    const char* folder = save_folder();
    if (!folder[0] || !save_file_list(folder, mark_number, taken)) return folder_unlisted;
    for (u32 n = 0; n < record_numbers; ++n)
        if (!taken[n]) return s32(n);
    return numbers_all_taken;
}

// The player is told once a session that nothing more is recorded until a clone is deleted.
bool g_told_numbers_full = false;

// Today's file that does not read for what it holds (cut short, too long, empty, a broken
// seal) goes out of the way under a ".damaged" name so that the day's recording starts a new
// file; 1 when it is out of the way.
bool keep_damaged_aside(const char* name) {
    char path[path_size];
    char aside[path_size + 16];
    const int n = std::snprintf(path, sizeof path, "%s%s", save_folder(), name);
    if (n <= 0 || u32(n) >= sizeof path || !save_file_keep_aside(path, aside, sizeof aside)) {
        wqTrace("clone: today's \"%s\" is damaged and could not be kept aside: the stage is not recorded\n", name);
        return false;
    }
    wqTrace("clone: today's \"%s\" is damaged: kept as \"%s\", a new file is started\n", name, aside);
    return true;
}

} // namespace

clone_stage_figures clone_stage_figures_of(u32 player) {
    if (player > 1) return {};
    const player_record& r = g_players[player];
    const auto positive = [](s32 v) { return v > 0 ? u32(v) : 0u; };
    clone_stage_figures f = {};
    f.totals = { positive(g_stage_typing_time[player]), positive(g_stage_typed_count[player]), r.keys, r.correct_keys,
                 r.stage_word_frames, r.stage_words_timed };
    std::memcpy(f.situations, r.stage_situations, sizeof f.situations);
    f.mark_choices = r.stage_mark_choices;
    f.first_mark_choices = r.stage_first_mark_choices;
    return f;
}

void clone_add_stage_figures(u8* payload, u32 input_method, u32 stage, const clone_stage_figures& figures) {
    if (!payload || input_method > 1) return;
    u8* const block = payload + input_method * clone_table_records * clone_record_size;
    const auto row = [block](u32 r) { return block + r * clone_record_size; };
    const typing_figures& fight = figures.situations[typing_situation_fight];
    const typing_figures& duel = figures.situations[typing_situation_duel];
    const typing_figures& category4 = figures.situations[typing_situation_category4];

    add_record(row(0), figures.totals);
    if (const u32 r = clone_stage_row(stage)) add_record(row(r), figures.totals);
    if (const u32 r = fight_row(stage)) {
        add_record(row(r), fight);
        // Only stages 2 and 5 read a duel from the duel row; the others keep to their fight's.
        if (stage != 5) add_record(row(r), duel);
    }
    // The stage-4 record holds what row 11 holds, the stage-4 fight: the opponent of today's
    // clone reads it for the fight against the marked enemy as the clone mode reads row 11,
    // and the whole stage's pace would not tell how the player typed there.
    if (stage == 4) {
        add_record(payload + clone_record_stage4, fight);
        add_record(payload + clone_record_stage4, duel);
    }
    // Every duel's reaction is read from the duel row, whatever the stage.
    add_record(row(row_duel), duel);
    add_record(payload + clone_record_duel, duel);
    add_record(row(row_category4), category4);
    add_record(payload + clone_record_category4, category4);
    // The mark record: its first pair is the choices and how many took the first-choice mark.
    add_record(payload + clone_record_mark, { figures.mark_choices, figures.first_mark_choices, 0, 0, 0, 0 });
}

u32 clone_record_stage() {
    if (g_scene != scene_stage_play || !records_in_mode(g_game_mode) || g_stage >= story_stage_count) return 0;
    // With saving off the player keeps nothing on disk; without a save folder there is no disk.
    if (!g_user_data[user_data_saving] || !save_folder()[0]) return 0;
    // Both humans of a Doubles run go into the one file, as two players of one day do: a
    // clone file is a day at this keyboard, not one person.
    bool typist[2];
    for (u32 p = 0; p < 2; ++p) typist[p] = g_players[p].active == 1 && typed_anything(clone_stage_figures_of(p).totals);
    if (!typist[0] && !typist[1]) return 0;

    static player_clone_header header;
    static u8 payload[clone_payload_size];
    const save_date today = save_file_system_date();
    char name[clone_name_length + 1];
    u32 number;
    bool found = false;
    if (clone_find_by_date(today.year, today.month, today.day, name, sizeof name)) {
        switch (clone_file_read_checked(&header, name, payload)) {
        case clone_read_ok: found = clone_parse_name(name, &number, nullptr, nullptr, nullptr) != 0; break;
        case clone_read_damaged:
            if (!keep_damaged_aside(name)) return 0;
            break;
        case clone_read_set_aside: break;   // not a clone file: already out of the way
        default:
            // There but not readable now (held open elsewhere): it may be sound, so it is
            // neither written over nor joined by another file of today.
            wqTrace("clone: today's \"%s\" could not be read: the stage is not recorded\n", name);
            return 0;
        }
    }
    if (!found) {
        const s32 free = lowest_free_number();
        if (free < 0) {
            wqTrace("clone: no free record number: the stage is not recorded\n");
            if (free == numbers_all_taken && !g_told_numbers_full) {
                g_told_numbers_full = true;
                save_msg_force(save_msg_clones_full);
            }
            return 0;
        }
        number = u32(free);
        std::memset(&header, 0, sizeof header);
        std::memset(payload, 0, sizeof payload);
        header.year = today.year;
        header.month = today.month;
        header.day = today.day;
    }
    for (u32 p = 0; p < 2; ++p)
        if (typist[p]) clone_add_stage_figures(payload, clone_input_method(), g_stage, clone_stage_figures_of(p));
    header.sample_count = sum(header.sample_count, 1);
    char path[path_size];
    if (!clone_format_path(path, sizeof path, number, today.year, today.month, today.day)) return 0;
    return clone_write_file(&header, payload, path);
}
