/*
 * Reads a finite float through an event address word.
 */
#include "script_words.h"

#include <cmath>
#include <cstring>

#include "event_tables.h"

u32 script_float_ref(u32 word, f32* out) {
    const void* at = event_address(word);
    if (!at) return 0;
    f32 value;
    // Copied, as the storage holds u32 words.
    std::memcpy(&value, at, sizeof value);
    if (!std::isfinite(value)) return 0;
    *out = value;
    return 1;
}
