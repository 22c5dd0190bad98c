// Typing players. Every per-player table is indexed only after the player is checked.
#include "typing_player.h"

#include <cstring>

#include "actor_record.h"
#include "framework_services.h"
#include "game_state.h"
#include "hud_meter.h"
#include "keyboard_input.h"
#include "task_tree.h"
#include "typing_grade.h"
#include "word_target.h"

// Turns keyboard state into key steps on a typing context and keeps the lock, flags and combo that
// surround each player's typing. A step reads the pressed key, translates it to a character and
// hands it to the matcher, sometimes retrying with another translation; the assists feed the
// expected character instead. Requests and assists communicate through bits in the player's flag
// word, while the lock tells them whether a target is held. Initialise a player before stepping,
// since that also loads the saved spelling preferences.
s32 g_target_player_lock[2] = { -1, -1 };
u32 g_typing_player_flags[2] = {};
s32 g_typing_combo[2] = {};
// One slot serves both players, so a later request replaces the index of an earlier one.
s32 g_typing_lock_request = -1;
s32 g_target_miss_player = -1;
u8 g_typing_autoplay_frames = 0;
// Negative means no level is held, so a saved level of 0 is still restored.
s32 g_typing_level_saved = -1;
u32 g_word_history_count = 0;

namespace {

constexpr u32 forced_marker_picture = 3347;
constexpr u32 auto_shot_wait_frames = 6;
constexpr u32 auto_shot_lock_frames = 6;
constexpr u32 auto_shot_end_frames = 5;

bool valid(u32 player) { return player < 2; }

bool has_word(const typing_context* c) { return c && c->prompt && c->prompt != &typing_prompt_empty; }

bool romaji_mode() { return g_typing_input_mode != 'K'; }

bool gives_char(u8 ch) { return ch != 0 && ch != key_no_char; }

// Romaji mode reads the kana layout's small-kana characters as their letters, in upper case.
u8 romaji_char(u8 ch) {
    if (ch == 0x12) return 'E';
    if (ch == 0x13) return 'Z';
    if (ch >= 'a' && ch <= 'z') return u8(ch - 'a' + 'A');
    return ch;
}

// Romaji spellings are compared case-sensitively in upper case, so letters must be folded before
// they reach the matcher. Kana mode folds case itself.
u8 feed(typing_context* c, u8 ch, bool romaji_rule) {
    return typing_input_key(c, char(romaji_rule ? romaji_char(ch) : ch));
}

// A miss leaves the cursor and held keys as they were, which is what lets one key press be tried
// again under another translation.
u8 step_normal(typing_context* c, u32 player) {
    if (!has_word(c)) return 0;
    const u8 key = key_get_pressed(player);
    const u8 mods = key_get_modifiers(player);
    if (key == key_code_pause) return 0;
    const bool romaji = romaji_mode();
    u8 r = feed(c, key_to_ascii(key, mods), romaji);
    // 0xE0 covers done, complete and prefix, so in kana mode anything short of an accepted key
    // gets a second try through the layout translation.
    if (!romaji && key != 0 && !(r & 0xE0)) r = typing_input_key(c, char(key_to_ascii_layout(key, mods)));
    if (r != typing_result_miss) return r;
    // Tested only after matching, so these keys still count when their character fits but are not
    // reported as a miss when it does not.
    if (key == key_code_ime_a || key == key_code_ime_b) return 0;
    // Shift held for a key that its unshifted character would have matched (Shift+- on ー).
    if (mods & key_mod_shift) return feed(c, key_to_ascii(key, 0), romaji);
    return r;
}

// Tries the key as pressed, then with the shift state flipped: shift held becomes no modifiers,
// and no shift becomes right shift.
u8 step_kana_twin(typing_context* c, u32 player) {
    if (!has_word(c)) return 0;
    const u8 key = key_get_pressed(player);
    const u8 mods = key_get_modifiers(player);
    if (key == key_code_pause) return 0;
    const u8 r = typing_input_key(c, char(key_to_ascii(key, mods)));
    if (r != typing_result_miss) return r;
    const u8 other = (mods & key_mod_shift) ? 0 : key_mod_right_shift;
    return typing_input_key(c, char(key_to_ascii(key, other)));
}

// The expected character goes through the matcher like a real key, so the cursor, preferences and
// statistics move in the same way.
u8 step_expected(typing_context* c) {
    if (!has_word(c)) return 0;
    return typing_input_key(c, char(typing_expected_char(c)));
}

// The one-word auto-shot: waits, locks the next target, finishes its word, and gives the
// player its input back a few frames later.
struct auto_shot_work {
    u32 player;
    u32 frames;
    // 0 waits, 1 seeks a lock, 2 types until the lock is gone, and 3 runs out the closing frames.
    u32 state;
};

void auto_shot_update(task_header* task) {
    auto_shot_work& w = *task_work<auto_shot_work>(task);
    const u32 p = w.player;
    if (!valid(p)) {
        task_end_current();
        return;
    }
    switch (w.state) {
    case 0:
        // The increment comes before the test, so with a limit of 6 the sixth update changes
        // state.
        if (++w.frames >= auto_shot_wait_frames) {
            w.state = 1;
            w.frames = 0;
        }
        break;
    case 1:
        // Tested before requesting, so a lock the player already holds is used at once.
        if (g_target_player_lock[p] != -1) {
            w.state = 2;
            break;
        }
        typing_player_request_autolock(p);
        // Gives up after six updates without a lock; otherwise the player's input would stay off
        // while no target exists.
        if (++w.frames >= auto_shot_lock_frames) {
            w.state = 3;
            w.frames = 0;
        }
        break;
    case 2:
        if (g_target_player_lock[p] != -1) {
            g_typing_player_flags[p] |= typing_flag_autokey | typing_flag_whole_word;
        } else {
            w.state = 3;
            w.frames = 0;
        }
        break;
    default:
        if (++w.frames >= auto_shot_end_frames) {
            // Clears the whole flag word, which drops leftover assist requests and also the
            // input-off bit set when the shot began.
            typing_player_flags_clear(p);
            task_end_current();
        }
        break;
    }
}

} // namespace

// ---------------------------------------------------------------------------------------
// Locks

void target_set_player_lock(s32 entry, u32 player) {
    if (!valid(player)) return;
    // An index outside the target table is stored as -1, the same as no lock.
    g_target_player_lock[player] = entry >= 0 && entry < s32(target_table_size) ? entry : -1;
}

s32 target_get_player_lock(u32 player) { return valid(player) ? g_target_player_lock[player] : -1; }

void target_clear_player_locks() { g_target_player_lock[0] = g_target_player_lock[1] = -1; }

// ---------------------------------------------------------------------------------------
// Flags and counters

void typing_player_set_enabled(u32 player, u32 enabled) {
    if (!valid(player)) return;
    // The bit means "off", so a zeroed flag word leaves input enabled.
    if (enabled) g_typing_player_flags[player] &= ~typing_flag_input_off;
    else g_typing_player_flags[player] |= typing_flag_input_off;
}

// force_off affects player 1 alone; player 0 follows enabled.
void typing_player_set_enabled_pair(u32 player, u32 enabled, u32 force_off) {
    typing_player_set_enabled(player, player == 1 && force_off ? 0 : enabled);
}

u32 typing_player_input_off(u32 player) {
    return valid(player) ? g_typing_player_flags[player] & typing_flag_input_off : 0;
}

void typing_player_request_autolock(u32 player) {
    if (valid(player)) g_typing_player_flags[player] |= typing_flag_autolock;
}
void typing_player_request_release(u32 player) {
    if (valid(player)) g_typing_player_flags[player] |= typing_flag_release;
}
void typing_player_request_autokey(u32 player) {
    if (valid(player)) g_typing_player_flags[player] |= typing_flag_autokey;
}
void typing_player_force_miss(u32 player) {
    if (valid(player)) g_typing_player_flags[player] |= typing_flag_force_miss;
}
void typing_player_request_lock_index(u32 player, s32 entry) {
    if (!valid(player)) return;
    g_typing_player_flags[player] |= typing_flag_lock_index;
    g_typing_lock_request = entry;
}
void typing_player_flags_clear(u32 player) {
    if (valid(player)) g_typing_player_flags[player] = 0;
}

s32 typing_player_combo(u32 player) { return valid(player) ? g_typing_combo[player] : 0; }
void typing_player_combo_reset(u32 player) {
    if (valid(player)) g_typing_combo[player] = 0;
}

void word_history_reset() { g_word_history_count = 0; }
void word_history_push(u32) {
    if (g_word_history_count < word_history_max) ++g_word_history_count;
}
u32 word_history_count() { return g_word_history_count; }

// ---------------------------------------------------------------------------------------
// Key steps

u8 typing_expected_char(typing_context* context) {
    // This also keeps the shared constant empty prompt from being written by the rebuild below.
    if (!has_word(context)) return 0;
    // The attached prompt belongs to a word target; rebuilding it for this typist gives the
    // text position of the next key.
    typing_prompt* p = const_cast<typing_prompt*>(context->prompt);
    typing_prompt_build(p, context);
    return p->typed_length < p->text_length ? u8(p->text[p->typed_length]) : 0;
}

u8 typing_player_key_step(typing_context* context, u32 player, s32 mode) {
    if (!valid(player) || !context) return 0;
    switch (mode) {
    case typing_step_none: return 0;
    case typing_step_expected: return step_expected(context);
    case typing_step_any_key:
        // Any key that yields a character is replaced by the correct one; without a character the
        // normal step runs.
        if (gives_char(key_to_ascii(key_get_pressed(player), key_get_modifiers(player)))) return step_expected(context);
        return step_normal(context, player);
    default: return step_normal(context, player);
    }
}

u8 typing_player_key_step_kana(typing_context* context, u32 player, s32 mode) {
    // The range test relies on the numeric order of the step modes. The shift-flipping step is
    // reached only in kana mode with a mode outside that range.
    if (romaji_mode() || (mode >= typing_step_none && mode <= typing_step_any_key)) {
        return typing_player_key_step(context, player, mode);
    }
    if (!valid(player)) return 0;
    return step_kana_twin(context, player);
}

// ---------------------------------------------------------------------------------------
// Set-up

void typing_player_init(u32 player) {
    if (!valid(player)) return;
    // In game mode 6 player 1 keeps the existing context and preferences; only the reset below
    // applies.
    if (!(player == 1 && g_game_mode == 6)) {
        typing_context& c = g_typing_contexts[player];
        // Must precede the preference copy because it zeroes the preferences. It also clears the
        // key statistics that both players share.
        typing_context_init(&c);
        u16 prefs[kana_unit_count];
        for (u32 i = 0; i < kana_unit_count; ++i) {
            const u8* b = g_user_data + user_data_spelling_prefs + 2 * i;
            // Stored low byte first: bytes 1, 0 give choice 1.
            prefs[i] = u16(b[0] | (b[1] << 8));
        }
        typing_spelling_prefs_copy(&c, prefs);
    }
    typing_player_reset(player);
}

// Leaves the typing context alone, so an attached word and the preferences survive.
void typing_player_reset(u32 player) {
    if (!valid(player)) return;
    g_target_miss_player = -1;
    g_typing_combo[player] = 0;
    hud_meter_reset(player);
    g_target_player_lock[player] = -1;
    g_typing_player_flags[player] = 0;
}

void typing_players_unlock_all() {
    for (u32 p = 0; p < 2; ++p) {
        g_target_player_lock[p] = -1;
        g_typing_player_flags[p] &= ~(typing_flag_autolock | typing_flag_autokey);
    }
    target_set_onscreen_rule(0);
    g_level_override_count = 0;
}

void typing_spelling_prefs_save() {
    // Only player 0's preferences are written, though both players load from this table.
    const typing_context& c = g_typing_contexts[0];
    for (u32 i = 0; i < kana_unit_count; ++i) {
        u8* b = g_user_data + user_data_spelling_prefs + 2 * i;
        b[0] = u8(c.spelling_prefs[i]);
        b[1] = u8(c.spelling_prefs[i] >> 8);
    }
}

// ---------------------------------------------------------------------------------------
// Assists

u32 typing_player_autoplay_step(u32 player) {
    if (!valid(player)) return 0;
    // Counts frames without a lock, and taking a lock pauses the count without resetting it.
    // Stopping at 0xFF prevents a wrap to 0.
    if (g_target_player_lock[player] == -1 && g_typing_autoplay_frames < 0xFF) ++g_typing_autoplay_frames;
    u32& f = g_typing_player_flags[player];
    f |= typing_flag_autolock | typing_flag_autokey;
    if (g_scene != scene_demo_play) f |= typing_flag_whole_word;
    // A count equal to the limit still plays; the next unlocked frame stops autoplay, removes the
    // bits just set and returns 1.
    if (g_typing_autoplay_frames <= typing_autoplay_limit) return 0;
    typing_player_autoplay_stop(player);
    return 1;
}

void typing_player_autoplay_stop(u32 player) {
    if (valid(player)) g_typing_player_flags[player] &= ~(typing_flag_autolock | typing_flag_autokey | typing_flag_whole_word);
    g_typing_autoplay_frames = 0;
}

void typing_player_auto_shot(u32 player) {
    if (!valid(player)) return;
    task_header* task = task_create(auto_shot_update, task_size_with<auto_shot_work>());
    // Leaves before input is switched off, since without the task nothing here would switch it
    // back on.
    if (!task) return;
    *task_work<auto_shot_work>(task) = { player, 0, 0 };
    typing_player_set_enabled(player, 0);
}

// ---------------------------------------------------------------------------------------
// Level hold and miss alert

void typing_level_override(u32 mode) {
    // Mode 1 saves the level, 0 restores it, and other values forget it. With 9 saved and the
    // level now 3, mode 0 gives 9 and mode 2 keeps 3.
    if (mode == 1) {
        // Repeating mode 1 keeps the first saved level.
        if (g_typing_level_saved < 0) g_typing_level_saved = g_typing_level;
    } else {
        if (mode == 0 && g_typing_level_saved >= 0) g_typing_level = s16(g_typing_level_saved);
        g_typing_level_saved = -1;
    }
    if (g_typing_level < 0) g_typing_level = 0;
    if (g_typing_level > 15) g_typing_level = 15;
}

void target_miss_alert(actor* enemy, u32 player) {
    target_release_all_words();
    if (enemy) enemy->flags |= actor_no_part_damage;
    // An invalid player stores -1, which hides the marker.
    g_target_miss_player = valid(player) ? s32(player) : -1;
}

void hud_draw_forced_target_marker() {
    // Bit 3 of the frame count makes the marker blink: drawn for frames 0 to 7, hidden for 8 to
    // 15.
    if (g_target_miss_player == -1 || (g_frame_count & 8)) return;
    sprite_draw(forced_marker_picture, 320, 340, 1.0f, 1.0f, 1.0f, 0, 0);
}
