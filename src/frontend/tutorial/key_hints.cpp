/*
 * Lights groups of keyboard keys as hints, and narrows a quarter by whitening one more wrong key
 * at a time. The whitened keys are kept in g_tutorial.hint_marks between calls, so
 * key_hint_quarter_reset has to run before a new narrowing starts.
 */
#include "tutorial_keys.h"
#include "tutorial_state.h"
#include "wq_math.h"

namespace {
constexpr u32 quarter_count = 4, mark_tries = 255;
}

void key_hint_quarter(u32 quarter, u8 colour) {
    for (u32 i = 0; i < key_quarter_size(quarter); ++i) key_highlight(key_quarter_key(quarter, i), true, colour);
}

void key_hint_quarter_reset(u32 quarter) {
    if (quarter >= quarter_count) return;
    for (u8& m : g_tutorial.hint_marks[quarter]) m = 0;
}

void key_hint_quarter_narrow(u32 quarter, u8 asked, bool mark) {
    const u32 size = key_quarter_size(quarter);
    if (quarter >= quarter_count || size == 0 || size > sizeof g_tutorial.hint_marks[0]) return;
    u8* marks = g_tutorial.hint_marks[quarter];
    if (mark) {
        // Draws may hit the asked key or one already marked; the limit ends the loop when no other
        // key is left.
        for (u32 tries = 0; tries < mark_tries; ++tries) {
            const u32 i = u32(wqRand(0, s32(size) - 1));
            if (!marks[i] && key_quarter_key(quarter, i) != asked) {
                marks[i] = 1;
                break;
            }
        }
    }
    for (u32 i = 0; i < size; ++i) key_highlight(key_quarter_key(quarter, i), true, marks[i] ? key_white : key_yellow);
    key_highlight(asked, true, key_yellow);
}
