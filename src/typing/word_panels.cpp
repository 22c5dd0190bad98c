// Word panels. The panel's position and scale are those the frame leaves: the frame keeps the
// panel on screen, and the rows drawn inside it follow, so that a clamped or centred frame never
// leaves its word behind. Glyph id arrays hold 64 slots and no walk goes past them.
#include "word_panels.h"

#include <cmath>
#include <cstring>

#include "caption_banner_pictures.h"
#include "framework_services.h"
#include "game_state.h"
#include "hud_layout.h"
#include "panel_frame.h"
#include "panel_layout.h"
#include "player_records.h"
#include "target_slots.h"
#include "text_font.h"
#include "typing_matcher.h"
#include "typing_player.h"

namespace {

// Letter models by ASCII code; 0 draws nothing.
const u16 letter_models[panel_letter_code_count] = {
    // 0x00 - 0x1F: control codes
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    // space ! " # $ % & ' ( ) * + , - . /
    0, 7100, 0, 0, 0, 7462, 7092, 7098, 7093, 7094, 0, 7096, 7103, 7430, 7105, 7531,
    // 0 - 9 : ; < = > ?
    7071, 7072, 7074, 7082, 7083, 7084, 7085, 7086, 7087, 7088, 0, 0, 0, 0, 0, 7114,
    // @ A - O
    7097, 7091, 7099, 7102, 7104, 7107, 7109, 7110, 7111, 7120, 7144, 7146, 7305, 7429, 7446, 7447,
    // P - Z [ \ ] ^ _
    7449, 7485, 7486, 7496, 7524, 7525, 7527, 7528, 7529, 7530, 7532, 7147, 7531, 7148, 7095, 7526,
    // ` a - o
    0, 7497, 7499, 7500, 7501, 7502, 7503, 7504, 7505, 7506, 7507, 7508, 7509, 7510, 7511, 7512,
    // p - z
    7513, 7514, 7515, 7516, 7517, 7518, 7519, 7520, 7521, 7522, 7523,
};

// The caption banner: its plate, and its caption row in front of it at a fixed depth (the
// offset slides it in from the right).
constexpr f32 banner_plate_x = 320, banner_plate_y = 360;
constexpr f32 banner_row_depth = -30, banner_row_below_centre = 130, banner_row_scale = 0.85f;

constexpr f32 gap_share = 0.25f;        // gap between the words of a chain, times the scale
// Applied in store_chain_width before rounding. It holds back the extra margin of a chain but does
// not shorten a chain whose parts alone need more.
constexpr f32 chain_width_limit = 40.41f;
// The sequence drawer puts this in place of the caller's scale, after the caller's scale has been
// used to work out the chain's width.
constexpr f32 chain_scale = 1.3f;
// Multiplies the rows' heights in the sequence drawer, so it moves a row away from y = 0 in
// proportion to its height rather than by a fixed step.
constexpr f32 chain_lift = 15.0f / 14.0f;

// Any value other than 'K' counts as romaji mode.
bool kana_mode() { return g_typing_input_mode == 'K'; }
bool minigame_owned(const word_target& t) { return (t.flags & target_flag_minigame) != 0; }

// The limit bounds the scan for the terminating zero, and a null text counts as empty, so callers
// can measure a missing caption without a test of their own.
u32 text_bytes(const char* text, u32 limit = word_copy_text_size) { return text ? u32(strnlen(text, limit)) : 0; }
u32 caption_chars(const word_target& t) { return text_bytes(t.prompt.caption) / 2; }
// A word typed with one key (a lone kana): its letter or glyph is shown larger in the middle of
// the panel, where no caption row stands. A one-character caption is not enough: a single kanji
// has its caption row over a reading of several keys and is laid out like any kana word.
bool one_key_word(const word_target& t) { return t.prompt.text_length == 1; }

// The hiragana of a prompt, copied out of the matcher's shared buffer.
struct hiragana {
    char text[typing_text_capacity] = {};
    u32 bytes = 0;
    explicit hiragana(const typing_prompt* prompt) {
        const char* r = prompt ? typing_prompt_text(prompt) : nullptr;
        if (!r) return;
        // One byte is held back from the copy. As the array starts zeroed, the text stays
        // zero-terminated even when the source fills the buffer.
        bytes = u32(strnlen(r, sizeof text - 1));
        std::memcpy(text, r, bytes);
    }
    u32 glyphs() const { return bytes / 2; }
};

// Turns a panel width into a number of slots to walk. A zero or negative width gives 0 and a wide
// one stops at the array size. The width may exceed the glyphs present, which does no harm because
// unused slots hold 0 and draw nothing.
u32 slots_of(s32 width) { return width <= 0 ? 0 : u32(width) < word_glyph_slots ? u32(width) : word_glyph_slots; }

// The sign of the result carries the state of the glyph: a positive id is built and can be drawn,
// a negative one has its slot but still needs its model. The row drawers skip ids that are not
// above 0, and target_caption_banner_run tries the negative ones again under the same slot.
s32 hand_out(const char* character, s32 size) {
    const s32 id = target_glyph_slot_take();
    return text_make_char_model(character, id, size) == 0 ? id : -id;
}

// Characters are two bytes wide, so character k starts at byte 2 * k. Text beyond the last slot
// gets no glyph, and the remaining slots keep what the caller put there.
void assign_slots(s32* slots, const char* text, u32 chars, s32 size) {
    if (!text) return;
    for (u32 k = 0; k < chars && k < word_glyph_slots; ++k) slots[k] = hand_out(text + 2 * k, size);
}

// An index other than 1, including a negative one, falls back to player 0's context, which keeps
// the array access in range.
typing_context* context_of(s32 player) { return &g_typing_contexts[player == 1 ? 1 : 0]; }

// A row of built glyphs from slot `first`, `count` of them, skipping the first `skip`.
void draw_glyph_row(hud_placement& p, const s32* slots, u32 first, u32 count, u32 skip, f32 advance) {
    // The position advances for skipped and unbuilt glyphs too. What is left of a partly typed
    // word therefore stays where it was instead of sliding to the left.
    for (u32 i = 0; i < count && first + i < word_glyph_slots; ++i) {
        if (i >= skip && slots[first + i] > 0) panel_glyph_draw(&p, u32(slots[first + i]));
        p.x += advance;
    }
}

// The caption row of steps shared by both drawers: x0 its centre (mirrored by the caller).
void draw_caption_row(hud_placement& p, const word_target& t, f32 x0, f32 y0, f32 s) {
    // Centres the row from its byte count. Four characters are 8 bytes, so n is 6 and the first
    // glyph stands 0.375 * g * 2.9 left of x0, a little less than half of the three steps of 0.75
    // * g. The function leaves p.scale at g, and the panel drawers read it back afterwards as the
    // size of the kana row.
    const f32 g = 1.6f * s;
    p.scale = g;
    const f32 n = f32(text_bytes(t.prompt.caption)) - 2;
    p.x = x0 - 0.375f * g * (0.5f * n - 0.1f);
    p.y = y0 + 0.52f * s;
    p.alpha = 1.0f;
    draw_glyph_row(p, t.caption_glyphs, 0, slots_of(t.panel_width), 0, 0.75f * g);
}

void draw_romaji_at(hud_placement& p, word_target& t, f32 x0, f32 y, f32 s, f32 scale_y) {
    p.scale = s;
    p.scale_y = scale_y;
    // Centres on the full text length, not on what is left to type. Five letters start 1.5 * s
    // left of x0 and keep their places as the typed ones disappear.
    p.x = x0 - 0.375f * s * (f32(t.prompt.text_length) - 1);
    p.y = y;
    target_draw_romaji_rest(&p, &t);
}

// Romaji rows (steps of the ordinary and the special panel). `one_char` and `active` say what
// the drawer asks for; x0, y0 and s are the panel's.
void draw_romaji_rows(hud_placement& p, word_target& t, f32 x0, f32 y0, f32 s, bool one_char, s32 rebuild_for) {
    if (t.prompt.text_length == 0) return;
    p.alpha = 1.0f;
    if (!g_panel_two_lines || one_char) {
        // With one line and a negative rebuild_for the prompt is drawn as it stands. Otherwise it
        // is rebuilt first for the player asked for, or for player 0 when two lines are set but no
        // player was named.
        if (g_panel_two_lines || rebuild_for >= 0)
            typing_prompt_build(&t.prompt, context_of(rebuild_for >= 0 ? rebuild_for : 0));
        if (one_char) {
            p.scale = 1.2f * s;
            p.scale_y = 1.0f;
            p.x = x0 - 0.375f * s * (f32(t.prompt.text_length) - 1);
            p.y = y0 - 0.65f * s;
            target_draw_romaji_rest(&p, &t);
        } else {
            draw_romaji_at(p, t, x0, y0 - 1.3f * s, s, 1.0f);
        }
        return;
    }
    // Each row shows what its own typist has left, in that typist's spellings.
    typing_prompt_build(&t.prompt, &g_typing_contexts[0]);
    draw_romaji_at(p, t, x0, y0 - 0.91f * s, s, 0.7f);
    // Both rows share the target's one prompt, so the first must be drawn before this build
    // replaces its text and typed length. Afterwards the prompt is left in player 1's state.
    typing_prompt_build(&t.prompt, &g_typing_contexts[1]);
    draw_romaji_at(p, t, x0, y0 - 1.82f * s, s, 0.7f);
}

// s is the panel's scale and S the glyph size that the caption row left behind: 1.6 * s after a
// caption, plain s without one. The hiragana text is measured here for centring, while the glyphs
// drawn are those target_prepare_glyphs put in the slots.
void draw_kana_rows(hud_placement& p, word_target& t, f32 x0, f32 y0, f32 s, f32 S, bool one_char, bool at_origin) {
    if (t.prompt.text_length == 0) return;
    const hiragana r(&t.prompt);
    const f32 k = f32(r.bytes) - 2;
    const f32 o = 0.375f * S * (0.5f * k - 0.1f);
    p.alpha = 1.0f;
    p.scale = S;
    const u32 slots = slots_of(t.panel_width);
    if (one_char) {
        // The lone kana waits until its caption glyph is built as well, although that caption
        // glyph is not drawn here.
        if (t.caption_glyphs[0] > 0 && t.kana_glyphs[0] > 0) {
            p.scale = 1.92f * s;
            p.scale_y = 1.0f;
            p.x = at_origin ? x0 : x0 + 0.13f * s;
            p.y = at_origin ? y0 : y0 - 0.25f * s;
            panel_glyph_draw(&p, u32(t.kana_glyphs[0]));
        }
        return;
    }
    if (!g_panel_two_lines) {
        // In a single row, the progress shown is the active player's; glyphs that player has
        // finished are skipped.
        const u32 done = typing_kana_glyphs_done(&t.prompt, context_of(g_active_player != 0 ? 1 : 0));
        p.x = x0 - o;
        p.y = y0 - 0.9f * s;
        draw_glyph_row(p, t.kana_glyphs, 0, slots, done, 0.75f * S);
        return;
    }
    p.scale_y = 0.7f;
    p.x = x0 - o;
    const u32 done[2] = { typing_kana_glyphs_done(&t.prompt, &g_typing_contexts[0]),
                          typing_kana_glyphs_done(&t.prompt, &g_typing_contexts[1]) };
    for (u32 i = 0; i < slots; ++i) {
        if (t.kana_glyphs[i] > 0) {
            for (u32 player = 0; player < 2; ++player) {
                // The two rows share one walk, so their columns stay aligned. A player with 2
                // glyphs done has glyphs 0 and 1 left out of that player's row, while the other
                // row may still show them.
                if (done[player] > i) continue;
                p.y = y0 - (player == 0 ? 0.84f : 1.68f) * s;
                panel_glyph_draw(&p, u32(t.kana_glyphs[i]));
            }
        }
        p.x += 0.75f * S;
    }
}

// ---------------------------------------------------------------------------------------
// Chains and shared words: a row of parts laid out side by side.

struct part_view {
    u32 caption_first, caption_count;   // glyph slots of the part's caption
    u32 kana_first, kana_count;         // glyph slots of its reading
    const typing_prompt* prompt;        // its romaji or kana-key text
    bool marked;
    f32 width;
};

// a and g are the widths of one letter and one kana. A marked part counts as a single character
// whatever its text, and a part without a prompt has no width in romaji mode.
f32 part_row_width(const part_view& v, f32 a, f32 g) {
    if (v.marked) return kana_mode() ? g : a;
    return kana_mode() ? f32(v.kana_count) * g : f32(v.prompt ? v.prompt->text_length : 0) * a;
}

// Stores in each part the wider of its caption and its reading, and returns the sum with a gap
// before every part but the first. In romaji mode at scale 1, a part with 2 caption characters and
// 5 letters needs 2.4 and 3.75, so its width is 3.75.
f32 lay_out_widths(part_view* views, u32 count, f32 s, bool with_captions) {
    const f32 a = 0.75f * s, g = 1.6f * a;
    f32 total = 0;
    for (u32 k = 0; k < count; ++k) {
        part_view& v = views[k];
        const f32 caption = with_captions ? (v.marked ? 1.5f * g : f32(v.caption_count) * g) : 0.0f;
        const f32 row = part_row_width(v, a, g);
        v.width = caption > row ? caption : row;
        total += v.width + (k ? gap_share * s : 0.0f);
    }
    return total;
}

void store_chain_width(word_target& t, f32 total, f32 s) {
    // The total is divided by the scale below; at scale 0 the target keeps the width it had.
    if (s == 0) return;
    f32 w = total / s + 2 + 1.35f * s;
    // Only the margin of 1.35 * s is cut. At scale 1 a total of 38 gives 41.35, is held at 40.41
    // and rounds to 40, while a total of 39 already passes the limit with the 2 alone and keeps
    // its 42.35, rounded to 42.
    if (w > chain_width_limit && total / s + 2 <= chain_width_limit) w = chain_width_limit;
    t.panel_width = s32(std::lround(w));
}

// Letters of a text from `skip` on, each 0.75 of its size after the last.
void draw_letters(hud_placement& p, const typing_prompt& prompt, u32 skip, f32 advance) {
    for (u32 i = 0; i < prompt.text_length && i < typing_text_capacity; ++i) {
        if (i >= skip) target_draw_letter(&p, prompt.text[i]);
        p.x += advance;
    }
}

// What the player locked on this target has typed of the current part: player 0 asked first.
s32 locked_player(word_target& t) {
    // Locks hold target entry numbers, so the target is first turned into its entry. A negative
    // entry ends the search here and cannot match a lock value that is also negative. If both
    // players hold this target, player 0 is returned.
    const s32 entry = target_entry_of(&t);
    if (entry < 0) return -1;
    for (s32 player = 0; player < 2; ++player)
        if (g_target_player_lock[player] == entry) return player;
    return -1;
}

// Returns glyphs in kana mode and letters in romaji mode, which are the units the callers skip. In
// romaji mode it also rebuilds the target's prompt for that player, so callers must run it before
// they measure or draw that prompt. A negative player gives 0 and leaves the prompt alone.
u32 typed_of(word_target& t, s32 player) {
    if (player < 0) return 0;
    if (kana_mode()) return typing_kana_glyphs_done(&t.prompt, &g_typing_contexts[player]);
    typing_prompt_build(&t.prompt, &g_typing_contexts[player]);
    return t.prompt.typed_length;
}

void frame_and_corners(hud_placement& p, word_target& t) {
    panel_frame_draw(&p, t.panel_width);
    // The corners are left out while the lock effect flag is set. They are drawn with the lights
    // on, and the lights must go off again for the text that follows.
    if ((t.flags & (target_flag_locked_p0 | target_flag_locked_p1)) && !(t.flags & target_flag_lock_effect)) {
        render_set_lights_off(0);
        panel_lock_corners_fit(&p, t.panel_width, t.flags);
        render_set_lights_off(1);
    }
}

} // namespace

u32 panel_letter_model(u8 character) { return character < panel_letter_code_count ? letter_models[character] : 0; }

u32 panel_two_lines_rule() {
    // Two lines need both players in the same pair of states: continue or playing, or continue or
    // finished. One playing beside one finished matches neither pair and gets one line, unless the
    // scene is the demo play.
    const s16 a = g_players[0].state, b = g_players[1].state;
    auto in = [](s16 s, s16 x, s16 y) { return s == x || s == y; };
    if (in(a, player_state_continue, player_state_playing) && in(b, player_state_continue, player_state_playing)) return 1;
    if (in(a, player_state_continue, player_state_finished) && in(b, player_state_continue, player_state_finished)) return 1;
    return g_scene == scene_demo_play ? 1 : 0;
}

// Must run before a target is drawn: it clears both slot arrays, sets the panel width and requests
// the glyphs. The zeros matter because the row walks may run past the last character.
void target_prepare_glyphs(word_target* target) {
    if (!target) return;
    word_target& t = *target;
    std::memset(t.caption_glyphs, 0, sizeof t.caption_glyphs);
    std::memset(t.kana_glyphs, 0, sizeof t.kana_glyphs);
    const u32 n = caption_chars(t);
    const u32 m = t.prompt.text_length;
    u32 w;
    const hiragana r(kana_mode() ? &t.prompt : nullptr);
    if (kana_mode()) {
        // The reading gets four characters of room beyond its length. A caption of 3 over a
        // reading of 5 gives 9, and 11 is passed on below.
        w = n > r.glyphs() + 4 ? n : r.glyphs() + 4;
    } else {
        w = n > m ? n : m;
        // A caption of four or more characters that is exactly as long as its letters gets two
        // more: 4 over 4 gives 6, while 2 over 6 stays at 6.
        if (n > 3 && n == m) w = n + 2;
    }
    t.panel_width = panel_width_for_caption(t, n, s32(w) + 2);
    // Overrides the width just computed, since a lone kana has no caption row to make room for.
    // Mini-game words keep the ordinary width.
    if (kana_mode() && one_key_word(t) && !minigame_owned(t)) t.panel_width = 3;
    if (!(t.word_flags & word_flag_no_caption_glyphs)) assign_slots(t.caption_glyphs, t.prompt.caption, n, 2);
    if (kana_mode()) assign_slots(t.kana_glyphs, r.text, r.glyphs(), 1);
}

void target_draw_letter(const hud_placement* placement, char character) {
    if (!placement) return;
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise be negative.
    // Letters without a model return before the matrix stack is touched, so push and pop stay
    // paired.
    const u32 model = panel_letter_model(u8(character));
    if (model == 0) return;
    const hud_placement& p = *placement;
    // Descenders sit lower on the row.
    f32 d = 0;
    // The drop follows both scales, so it shrinks with flattened rows: at scale 1 and a height of
    // 0.7, a 'g' is lowered by 0.14.
    if (character == 'g' || character == 'p' || character == 'q' || character == 'y') d = 0.2f * p.scale_y * p.scale;
    else if (character == 'j') d = 0.1f * p.scale_y * p.scale;
    matrix_push(nullptr);
    matrix_identity();
    matrix_translate(0.1f * p.x, 0.1f * (p.y - d), 0.1f * p.z);
    // Width and depth follow p.scale alone. p.scale_x has no effect on letters, unlike p.scale_y,
    // which flattens them in the two-line rows.
    matrix_scale(0.1f * p.scale, 0.1f * p.scale * p.scale_y, 0.1f * p.scale);
    model_draw_alpha(model, p.alpha * g_panel_fade);
    matrix_pop(1);
}

void target_draw_romaji_rest(hud_placement* placement, const word_target* target) {
    if (!placement || !target) return;
    draw_letters(*placement, target->prompt, target->prompt.typed_length, 0.75f * placement->scale);
}

void target_draw_panel(hud_placement* placement, word_target* target) {
    if (!placement || !target) return;
    hud_placement& p = *placement;
    word_target& t = *target;
    const bool mini = minigame_owned(t);
    const bool one_char = one_key_word(t) && !mini;
    render_set_lights_off(1);
    // This value holds while the chain and shared drawers or the frame run: a one-key word outside
    // the mini games counts as one line. Once the frame is drawn it is replaced by the plain rule,
    // which the text rows use.
    g_panel_two_lines = panel_two_lines_rule() && (mini || t.prompt.text_length > 1) ? 1 : 0;
    if (t.sequence) {
        target_draw_sequence_panel(&p, &t);
        render_set_lights_off(0);
        return;
    }
    if (t.shared) {
        target_draw_shared_panel(&p, &t, 0);
        render_set_lights_off(0);
        return;
    }
    panel_frame_draw(&p, t.panel_width);
    g_panel_two_lines = u8(panel_two_lines_rule());
    if ((t.flags & (target_flag_locked_p0 | target_flag_locked_p1)) && !(t.flags & target_flag_lock_effect)) {
        render_set_lights_off(0);
        panel_lock_corners_fit(&p, t.panel_width, t.flags);
        render_set_lights_off(1);
    }
    p.z += 0.01f;
    if (actor* a = target_actor(&t); a && (a->word_class & word_class_item_model)) {
        // In game modes 1 and 11, draw flag 0x8000 keeps the item model unlit. In other cases the
        // lights come on for the model alone.
        const bool unlit = (g_game_mode == 1 || g_game_mode == 11) && (a->draw_flags & 0x8000);
        if (!unlit) render_set_lights_off(0);
        panel_item_model_draw(&p, a->item_kind);
        render_set_lights_off(1);
    }
    p.scale_x = p.scale_y = 1.0f;
    // Read after the frame call, which may have moved or rescaled the placement; reading them
    // earlier would separate the text from its panel.
    const f32 x0 = p.x, y0 = p.y, s = p.scale;
    if (t.prompt.caption && (t.prompt.text_length >= 2 || mini)) draw_caption_row(p, t, x0, y0, s);
    const f32 S = p.scale;
    p.scale_x = p.scale_y = 1.0f;
    if (kana_mode()) draw_kana_rows(p, t, x0, y0, s, S, one_char, false);
    else draw_romaji_rows(p, t, x0, y0, s, one_char, -1);
    render_set_lights_off(0);
}

void target_draw_panel_special(hud_placement* placement, word_target* target) {
    if (!placement || !target) return;
    hud_placement& p = *placement;
    word_target& t = *target;
    // The special drawer has no frame or lock corners, and the 1 passed here makes the shared
    // drawer leave them out as well.
    if (t.shared) {
        target_draw_shared_panel(&p, &t, 1);
        return;
    }
    // Such words are always shown, and typed, in the first spellings (or the Kunrei set).
    const bool kunrei = (t.word_flags & 0x400) != 0;
    // This resets the preferences in both players' contexts, not in a copy, so the effect outlasts
    // the drawing. It must come before the rows are drawn, because they rebuild the prompt from
    // these contexts.
    typing_spelling_prefs_reset(&g_typing_contexts[0], kunrei);
    typing_spelling_prefs_reset(&g_typing_contexts[1], kunrei);
    render_set_lights_off(1);
    g_panel_two_lines = u8(panel_two_lines_rule());
    p.z += 0.01f;
    p.scale_x = p.scale_y = 1.0f;
    const f32 x0 = p.x, y0 = p.y, s = p.scale;
    const bool one_char = one_key_word(t);
    // The caption is centred on the mirrored x, while the kana and romaji rows below use x0
    // unchanged.
    if (t.prompt.caption && t.prompt.text_length >= 2) draw_caption_row(p, t, -x0, y0, s);
    const f32 S = p.scale;
    p.scale_x = p.scale_y = 1.0f;
    if (kana_mode()) draw_kana_rows(p, t, x0, y0, s, S, one_char, true);
    else draw_romaji_rows(p, t, x0, y0, s, one_char, g_active_player == 1 ? 1 : 0);
    render_set_lights_off(0);
}

void target_draw_sequence_panel(hud_placement* placement, word_target* target) {
    if (!placement || !target || !target->sequence) return;
    hud_placement& p = *placement;
    word_target& t = *target;
    const word_sequence_block& b = *t.sequence;
    const u32 count = b.count < 0 ? 0 : u32(b.count) < word_sequence_max ? u32(b.count) : word_sequence_max;

    part_view views[word_sequence_max] = {};
    u32 caption_at = 0, kana_at = 0;
    for (u32 k = 0; k < count; ++k) {
        part_view& v = views[k];
        // The parts use consecutive ranges of the target's glyph slots. Captions of 2, 3 and 1
        // characters start at slots 0, 2 and 5; a marked part takes up its range too, though its
        // caption is not drawn.
        v.caption_first = caption_at;
        v.caption_count = text_bytes(b.texts[k]) / 2;
        v.kana_first = kana_at;
        v.kana_count = kana_mode() ? hiragana(&b.prompts[k]).glyphs() : 0;
        v.prompt = &b.prompts[k];
        v.marked = b.marks[k] != 0;
        caption_at += v.caption_count;
        kana_at += v.kana_count;
    }
    // The frame needs the width, so it is measured first at the incoming scale. The parts are laid
    // out again further down at the scale the frame leaves, and those widths place them.
    store_chain_width(t, lay_out_widths(views, count, p.scale, true), p.scale);

    p.scale = chain_scale;
    panel_frame_draw(&p, t.panel_width);
    const bool counting = b.countdown > 0;
    if (!counting && (t.flags & (target_flag_locked_p0 | target_flag_locked_p1)) && !(t.flags & target_flag_lock_effect)) {
        render_set_lights_off(0);
        panel_lock_corners_fit(&p, t.panel_width, t.flags);
        render_set_lights_off(1);
    }
    // During the countdown the contents blink: bit 3 of the frame count shows them for eight
    // frames and hides them for the next eight. The frame itself is already drawn and stays
    // visible.
    if (counting && !(g_frame_count & 8)) return;

    const f32 s = p.scale, x = p.x, y = p.y;
    const f32 total = lay_out_widths(views, count, s, true);
    const f32 a = 0.75f * s, g = 1.6f * s;
    const s32 locked = locked_player(t);
    f32 left = x - total / 2;
    p.z += 0.01f;
    p.alpha = 1.0f;
    for (u32 k = 0; k < count; ++k) {
        const part_view& v = views[k];
        const f32 centre = left + v.width / 2;
        left += v.width + gap_share * s;
        // Caption glyphs, or the picture over the marked word.
        p.scale = g;
        p.scale_x = chain_scale;
        p.scale_y = 1.4f;
        p.y = (y + 0.52f * s) * chain_lift;
        const f32 caption_advance = 0.75f * g;
        if (v.marked) {
            if (p.z != 0 && g_focal_scale != 0) {
                // The picture is placed in screen pixels, so the panel position is projected by
                // hand. With a focal scale of 600, a centre of 2 and a depth of -30, x becomes 320
                // + 40 = 360. The test above keeps a depth of 0 out of the division.
                sprite_draw_alpha(panel_marked_picture, 320 - g_focal_scale * centre / p.z, 240 + g_focal_scale * p.y / p.z,
                                  0.1f * p.z, 1.0f, 1.0f, 1.0f, 10);
            }
        } else {
            p.x = centre - caption_advance * (f32(v.caption_count) - 1) / 2;
            draw_glyph_row(p, t.caption_glyphs, v.caption_first, v.caption_count, 0, caption_advance);
        }
        p.scale_x = p.scale_y = 1.0f;
        // Parts before the current one keep their caption but lose their reading, so the chain
        // does not shift as it is typed.
        if (v.marked || s32(k) < b.current) continue;
        const u32 skip = s32(k) == b.current ? typed_of(t, locked) : 0;
        if (kana_mode()) {
            p.scale = g;
            p.y = (y - 0.9f * s) * chain_lift;
            p.x = centre - 0.75f * g * (f32(v.kana_count) - 1) / 2;
            draw_glyph_row(p, t.kana_glyphs, v.kana_first, v.kana_count, skip, 0.75f * g);
        } else {
            // The current part comes from the target's own prompt, which typed_of has just rebuilt
            // if a player holds the lock. Later parts are drawn from the block's untouched
            // prompts.
            const typing_prompt& shown = s32(k) == b.current ? t.prompt : b.prompts[k];
            p.scale = s;
            p.y = (y - 1.3f * s) * chain_lift;
            p.x = centre - a * (f32(shown.text_length) - 1) / 2;
            draw_letters(p, shown, skip, a);
        }
    }
}

void target_draw_shared_panel(hud_placement* placement, word_target* target, u32 special) {
    if (!placement || !target || !target->shared) return;
    hud_placement& p = *placement;
    word_target& t = *target;
    const shared_word_block& b = *t.shared;
    const u32 count = b.count < 0 ? 0 : u32(b.count) < shared_word_parts ? u32(b.count) : shared_word_parts;
    // Brightness of the whole text: a target that cannot be typed is tinted at a fifth, which also
    // scales the players' colours below.
    const f32 c = (t.flags & target_flag_not_typeable) ? 0.2f : 1.0f;

    part_view views[shared_word_parts] = {};
    u32 kana_at = 0;
    for (u32 k = 0; k < count; ++k) {
        part_view& v = views[k];
        v.kana_first = kana_at;
        v.kana_count = kana_mode() ? hiragana(&b.part_prompts[k]).glyphs() : 0;
        v.prompt = &b.part_prompts[k];
        kana_at += v.kana_count;
    }
    const f32 s0 = p.scale;
    f32 total = lay_out_widths(views, count, s0, false);
    const f32 caption_width = f32(caption_chars(t)) * 1.2f * s0;
    // One caption spans all the parts, at 1.2 * s per character as draw_caption_row spaces it. A
    // caption wider than the parts sets the width.
    if (total < caption_width) total = caption_width;
    store_chain_width(t, total, s0);
    if (!special) frame_and_corners(p, t);

    const f32 s = p.scale, x = p.x, y = p.y;
    total = lay_out_widths(views, count, s, false);
    if (total < f32(caption_chars(t)) * 1.2f * s) total = f32(caption_chars(t)) * 1.2f * s;
    p.z += 0.01f;
    p.scale_x = p.scale_y = 1.0f;
    if (t.prompt.caption) draw_caption_row(p, t, special ? -x : x, y, s);
    p.scale_x = p.scale_y = 1.0f;

    const f32 a = 0.75f * s, g = 1.6f * s;
    const s32 entry = target_entry_of(&t);
    f32 left = x - total / 2;
    for (u32 k = 0; k < count; ++k) {
        const part_view& v = views[k];
        const f32 width = part_row_width(v, a, g);
        const f32 start = left;
        left += width + gap_share * s;
        // Finished parts are not drawn, but left has already moved past them, so the remaining
        // parts hold their places.
        if (s32(k) < b.current) continue;
        const s32 player = b.players[k] == 1 ? 1 : 0;
        const u32 skip = s32(k) == b.current ? typed_of(t, player) : 0;
        const typing_prompt& shown = s32(k) == b.current ? t.prompt : b.part_prompts[k];
        const u16 first_unit = shown.reading ? shown.reading[0] : 0;
        // Asked once per part and applied to its first character alone, which is then drawn
        // without the player's colour as long as it is still untyped.
        const bool first_white = target_first_key_taken(u32(player), entry, first_unit) != 0;
        const f32 colour[2][3] = { { c, 0, 0 }, { 0.2f * c, 0.2f * c, c } };
        p.alpha = 1.0f;
        const f32 advance = kana_mode() ? 0.75f * g : a;
        p.scale = kana_mode() ? g : s;
        p.y = kana_mode() ? y - 0.9f * s : y - 1.3f * s;
        // Characters are drawn about their centre, so the first one starts half a step inside its
        // part.
        p.x = start + advance / 2;
        const u32 length = kana_mode() ? v.kana_count : shown.text_length;
        for (u32 i = 0; i < length; ++i) {
            if (i >= skip) {
                if (i == 0 && first_white) render_set_tint(c, c, c);
                else render_set_tint(colour[player][0], colour[player][1], colour[player][2]);
                if (kana_mode()) {
                    const u32 slot = v.kana_first + i;
                    if (slot < word_glyph_slots && t.kana_glyphs[slot] > 0) panel_glyph_draw(&p, u32(t.kana_glyphs[slot]));
                } else if (i < typing_text_capacity) {
                    target_draw_letter(&p, shown.text[i]);
                }
            }
            p.x += advance;
        }
        render_set_tint(c, c, c);
    }
}

screen_rect caption_banner_rect(s32 offset, u32 chars) {
    const screen_rect plate =
        screen_rect_centred(banner_plate_x, banner_plate_y, caption_banner_plate_shown, caption_banner_plate_height);
    // Without a focal scale the row cannot be projected, so the plate alone is reported.
    if (g_focal_scale == 0) return plate;
    // The row's glyphs at its depth, as panel_caption_glyphs_draw spaces them about its centre.
    const f32 glyph = 1.6f * banner_row_scale * g_focal_scale / -banner_row_depth;
    // At a focal scale of 600 a glyph measures 27.2 pixels, and a caption of 5 characters takes
    // (3.75 + 1) * 27.2 = 129.2. The added 1 allows for the full width of the end glyphs.
    const f32 width = (0.75f * f32(chars) + 1.0f) * glyph;
    const screen_rect row = screen_rect_centred(320.0f - f32(offset), 240.0f + banner_row_below_centre, width, glyph);
    return screen_rect_union(plate, row);
}

u32 target_caption_banner_run(word_target* target, u32 reset) {
    // The slide position is kept between calls and shared by all targets, so a new banner has to
    // begin with a reset call.
    static s32 offset = caption_banner_start;
    if (reset) {
        offset = caption_banner_start;
        return 0;
    }
    if (!target || !target->prompt.caption) return 0;
    bool missing = false;
    const u32 chars = caption_chars(*target);
    for (u32 k = 0; k < chars && k < word_glyph_slots; ++k) {
        s32& id = target->caption_glyphs[k];
        if (id >= 0) continue;
        // Set even when the retry below succeeds, so the banner first appears on a later call,
        // when no id is negative at the start.
        missing = true;
        if (text_make_char_model(target->prompt.caption + 2 * k, -id, 2) == 0) id = -id;
    }
    if (missing) return 0;
    // The slide moves 8 per call and the function returns 1 once it stands at exactly 0. The start
    // value must therefore be 0 or a negative multiple of 8; another negative value would step
    // over 0 and the end would not be reported.
    if (offset < 0) offset += 8;
    if (g_focal_scale != 0) {
        // Converts screen pixels to panel units at the row's depth, the inverse of the projection.
        // The row therefore lands at 320 - offset and 240 + 130, which caption_banner_rect relies
        // on for the same row.
        const f32 k = banner_row_depth / g_focal_scale;
        hud_placement p = { f32(offset) * k, banner_row_below_centre * k, banner_row_depth, 1.0f, banner_row_scale, 0,
                            1.0f, 1.0f };
        render_override_depth_func(8);
        panel_caption_glyphs_draw(&p, target);
        render_override_depth_func(-1);
    }
    // A word a player must type is never hidden by the banner: the panel layout keeps words off it.
    hud_overlay_set(caption_banner_rect(offset, chars));
    sprite_params banner = {};
    banner.picture = s32(caption_banner_plate);
    banner.x = banner_plate_x;
    banner.y = banner_plate_y;
    banner.depth = 31;
    banner.scale_x = banner.scale_y = 1.0f;
    banner.u1 = banner.v1 = 1.0f;
    banner.alpha = 1.0f;
    banner.blend = -1;
    banner.flags = 10;
    banner.layer = 10;
    sprite_draw_params(banner);
    return offset == 0 ? 1 : 0;
}

f32 hud_unlerp_clamped(f32 high, f32 low, f32 x) {
    if (x < low) return 0;
    if (x > high) return 1;
    // When both bounds are equal, an x that gets this far equals them too, and 1 is returned
    // instead of dividing by zero. Note that the high bound comes first: (10, 4, 7) gives 0.5.
    return high == low ? 1.0f : (x - low) / (high - low);
}
