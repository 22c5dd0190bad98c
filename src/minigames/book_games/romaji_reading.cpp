// Romaji to kana-unit codes for the readings of our word tables.
#include "romaji_reading.h"

#include <cstring>

#include "typing_kana_table.h"

namespace {
constexpr u16 long_vowel = 285;   // ー
}

u32 romaji_reading(const char* romaji, u16* out, u32 size) {
    if (!out || size == 0) return 0;
    out[0] = 0;
    if (!romaji) return 0;
    const u32 length = u32(std::strlen(romaji));
    u32 n = 0;
    for (u32 i = 0; i < length;) {
        u16 code = romaji[i] == '-' ? long_vowel : kana_not_found;   // outside the romaji search's codes
        u32 used = code == long_vowel ? 1 : 0;
        for (u32 l = length - i < 3 ? length - i : 3; l >= 1 && code == kana_not_found; --l) {
            const u16 found = kana_unit_from_romaji(romaji + i, l);
            if (found == kana_not_found) continue;
            // Any run starting with a doubled letter reads as the small tsu; take it from the
            // pair alone, so that NN is still found as the syllabic n.
            const bool doubled = found == kana_code_sokuon && romaji[i] == romaji[i + 1];
            if (doubled && l != 2) continue;
            code = found;
            used = doubled ? 1 : l;   // the second letter starts the next unit
        }
        if (code == kana_not_found || n + 1 >= size) {
            out[n] = 0;
            return 0;
        }
        out[n++] = code;
        i += used;
    }
    out[n] = 0;
    return 1;
}
