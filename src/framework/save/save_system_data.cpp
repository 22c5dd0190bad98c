#include "framework_services.h"
#include "frontend_services.h"
#include "game_update.h"
#include "save_data.h"
#include "save_files.h"
#include "save_seal.h"
#include "typing_kana_table.h"
#include "typing_matcher.h"
#include "user_data.h"
#include "user_data_checksum.h"
#include "wq_kernel.h"

#include <cstdio>
#include <cstring>

u32 g_user_file_status = 0;

namespace {

constexpr u32 status_ok = 1;
constexpr u32 status_failed = 12;
constexpr u32 path_size = 260;
// A file held open by another program (a backup or sync tool) is usually let go within a
// moment: it is tried this many times, this far apart, before saving is given up for the run.
constexpr u32 read_attempts = 5;
constexpr u32 read_retry_ms = 100;

char folder[path_size] = {};
bool load_ran = false;
bool writes_blocked = false;

// The sealed image and the copy the checks run on: never the live block.
u8 file_image[save_user_file_size];
u8 block_copy[user_data_size];

bool path_of(const char* name, char* out) {
    if (!name || folder[0] == '\0') return false;
    const int n = std::snprintf(out, path_size, "%s%s", folder, name);
    return n > 0 && static_cast<u32>(n) < path_size;
}

// unreadable: the file is there but could not be read now, which says nothing of its content.
enum class read_outcome { ok, missing, damaged, unreadable };

// The whole image must be exactly the header and the block, and the seal must open.
read_outcome read_user_file(const char* name, u8* destination, u32 size) {
    char path[path_size];
    if (size != user_data_size) return read_outcome::unreadable;
    // Without a save folder there is no file of the player's to read, keep or replace.
    if (!path_of(name, path)) return read_outcome::missing;
    u64 found = 0;
    save_read_result read = save_read_failed;
    for (u32 attempt = 0; attempt < read_attempts; ++attempt) {
        if (attempt > 0) wqSleep(read_retry_ms);
        read = save_file_read_exact(path, file_image, sizeof file_image, &found);
        if (read != save_read_failed) break;
    }
    switch (read) {
    case save_read_ok: break;
    case save_read_missing: return read_outcome::missing;
    case save_read_wrong_size:
        wqTrace("save: \"%s\" holds %llu bytes, not %u\n", path, static_cast<unsigned long long>(found), save_user_file_size);
        return read_outcome::damaged;
    default:
        wqTrace("save: \"%s\" could not be opened or read (%u tries)\n", path, read_attempts);
        return read_outcome::unreadable;
    }
    if (!save_seal_open(block_copy, sizeof block_copy, file_image, sizeof file_image)) {
        wqTrace("save: \"%s\" fails its seal\n", path);
        return read_outcome::damaged;
    }
    std::memcpy(destination, block_copy, size);
    return read_outcome::ok;
}

u32 get_u32(const u8* at) {
    u32 v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

void put_u32(u8* at, u32 v) { std::memcpy(at, &v, sizeof v); }
void put_u16(u8* at, u16 v) { std::memcpy(at, &v, sizeof v); }

} // namespace

void save_set_folder(const char* new_folder) {
    if (!new_folder || std::strlen(new_folder) >= sizeof folder) {
        folder[0] = '\0';
        return;
    }
    std::memcpy(folder, new_folder, std::strlen(new_folder) + 1);
}

const char* save_folder() { return folder; }

u32 user_data_read(const char* name, u8* destination, u32 size) {
    return destination && read_user_file(name, destination, size) == read_outcome::ok ? 1 : 0;
}

u32 user_data_write(const char* name, const u8* data, u32 size) {
    char path[path_size];
    char temporary[path_size];
    if (!data || size != user_data_size || !path_of(name, path)) return 0;
    const int n = std::snprintf(temporary, sizeof temporary, "%s.tmp", path);
    if (n <= 0 || static_cast<u32>(n) >= sizeof temporary) return 0;
    if (!save_seal(file_image, data, size)) {
        wqTrace("save: \"%s\" could not be sealed: nothing written\n", path);
        return 0;
    }
    const u8* parts[] = { file_image };
    const u32 sizes[] = { save_user_file_size };
    if (!save_file_replace(path, temporary, parts, sizes, 1)) {
        wqTrace("save: \"%s\" could not be written: the previous file is kept\n", path);
        return 0;
    }
    return 1;
}

u32 save_load_user_data() {
    const u32 ok = user_data_read(save_user_file, block_copy, sizeof block_copy);
    g_user_file_status = ok ? status_ok : status_failed;
    return ok;
}

u32 save_write_user_data() {
    if (!load_ran) {
        wqTrace("save: the system data is not written before it was loaded\n");
        return 0;
    }
    if (writes_blocked) {
        wqTrace("save: saving is off for this run: \"%s\" is left as it is\n", save_user_file);
        return 0;
    }
    // The checksum goes into the live block too (it is part of the block); the scramble only
    // into the copy that is sealed, so the game never sees a scrambled block.
    const s32 checksum = save_byte_checksum(g_user_data + user_data_checked_offset, user_data_checked_size);
    put_u32(g_user_data + user_data_checksum, static_cast<u32>(checksum));
    static u8 image_block[user_data_size];
    std::memcpy(image_block, g_user_data, sizeof image_block);
    user_data_scramble(image_block + user_data_checked_offset, user_data_scrambled_size);
    const u32 ok = user_data_write(save_user_file, image_block, sizeof image_block);
    g_user_file_status = ok ? status_ok : status_failed;
    // A test of the real program waits for this line before it starts the program again.
    if (ok) wqTrace("save: \"%s\" written\n", save_user_file);
    return ok;
}

void save_user_data_sealed(u32) { save_write_user_data(); }

u32 save_load_user_data_checked() {
    load_ran = true;
    const read_outcome outcome = read_user_file(save_user_file, block_copy, sizeof block_copy);
    if (outcome == read_outcome::ok) {
        user_data_scramble(block_copy + user_data_checked_offset, user_data_scrambled_size);
        const s32 checksum = save_byte_checksum(block_copy + user_data_checked_offset, user_data_checked_size);
        if (static_cast<u32>(checksum) == get_u32(block_copy + user_data_checksum)) {
            std::memcpy(g_user_data, block_copy, sizeof block_copy);
            g_user_file_status = status_ok;
            rank_tables_validate(1);
            rank_lists_renew_old_defaults();
            return 1;
        }
        wqTrace("save: \"%s\" fails its checksum\n", save_user_file);
    }
    g_user_file_status = status_failed;
    if (outcome == read_outcome::unreadable) {
        // Held open elsewhere, or refused: the player's file may be whole, so it is neither
        // moved nor written over, and nothing is saved this run.
        writes_blocked = true;
        wqTrace("save: the system data could not be read: it is left as it is and nothing is saved\n");
    } else if (outcome != read_outcome::missing) {   // damaged: a bad size, seal or checksum
        char path[path_size];
        char aside[path_size + 16];
        if (path_of(save_user_file, path) && save_file_keep_aside(path, aside, sizeof aside)) {
            wqTrace("save: the damaged system data is kept as \"%s\"\n", aside);
        } else {
            writes_blocked = true;
            wqTrace("save: the system data could not be read nor kept aside: it is left as it is and nothing is saved\n");
        }
    }
    save_reset_user_data();
    save_write_user_data();
    game_apply_settings();
    return 0;
}

u32 save_user_data_if_enabled() {
    // Tests of the callers watch the requests through the framework's call hook.
    const f64 saving = g_user_data[user_data_saving];
    standin_record("save_user_data_if_enabled", &saving, 1);
    if (g_user_data[user_data_saving]) {
        game_restore_options_mode7();
        save_user_data_sealed(0);
        game_override_options_mode7();
    }
    game_apply_settings();
    return 0;
}

void save_reset_game_settings() {
    static const u8 settings[14] = { 2, 2, 1, 0, 0, 0, 0, 1, 0, 0, 221, 0, 3, 0 };
    std::memcpy(g_user_data, settings, sizeof settings);
    u16 preferences[303];
    // Preset 0 is the first spelling of every unit (an empty list zeroes the table).
    typing_spelling_prefs_load(preferences, typing_spelling_preset(0));
    std::memcpy(g_user_data + offsetof(user_data, spelling_prefs), preferences, sizeof preferences);
}

void save_reset_user_data() {
    std::memset(g_user_data, 0, sizeof g_user_data);
    rank_tables_clear(0);
    rank_tables_validate(0);
    rank_lists_set_defaults();
    save_reset_game_settings();
    g_user_data[user_data_sound_output] = 0;
    g_user_data[user_data_saving] = 1;
    static const u32 limits[5] = { 30, 7200, 7200, 7200, 5400 };
    for (u32 i = 0; i < 5; ++i) {
        put_u32(g_user_data + offsetof(user_data, course_limits_a) + 4 * i, limits[i]);
        put_u32(g_user_data + offsetof(user_data, course_limits_b) + 4 * i, limits[i]);
    }
    static const u8 option_record[10] = { 0, 1, 1, 2, 2, 2, 2, 0, 1, 0 };
    for (u32 r = 0; r < 9; ++r)
        std::memcpy(g_user_data + offsetof(user_data, option_records) + 10 * r, option_record, sizeof option_record);
    g_user_data[offsetof(user_data, option_records) + 10 * 8] = 2;
    std::memset(g_user_data + user_data_unlock_bits, 0, sizeof(user_data::unlock_progress));
    put_u16(g_user_data + user_data_minigame_unlock, 2859);
    put_u16(g_user_data + user_data_minigame3_levels, 7);
}

u32 save_load_has_run() { return load_ran ? 1 : 0; }
u32 save_writes_blocked() { return writes_blocked ? 1 : 0; }

void save_system_data_reset_for_test() {
    load_ran = false;
    writes_blocked = false;
    g_user_file_status = 0;
}
