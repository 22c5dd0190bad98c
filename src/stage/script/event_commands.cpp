/*
 * Sizes one event script command without running it, so a caller can step from command to command
 * through raw words. The opcode picks a row of the shape table, and the row's shape decides
 * whether the length is fixed, follows from an operand, or has to be found by scanning for end
 * words. Nothing is kept between calls, and the selector and record helpers are plain lookups.
 */
#include "event_commands.h"


u32 event_record_words(char operand) {
    switch (operand) {
    case operand_record: return spawn_record_words;
    case operand_kind_record: return kind_record_words;
    case operand_short_record: return short_record_words;
    case operand_letter: return letter_record_words;
    default: return 1;
    }
}

u32 event_light_set_values(u32 selector) {
    if (selector > 10) return 0;
    return selector == 5 || selector == 9 ? 3 : 1;
}

// Selectors 2 to 5 give integers; the rest give float addresses, even those past 10, which have no
// values, so check the count first.
char event_light_value_kind(u32 selector) {
    return selector >= 2 && selector <= 5 ? operand_int : operand_float_ref;
}

namespace {
// A list ends at its first event_list_end; the length counts it.
event_measure list_length(const u32* w, u32 available, u32 first, u32* out) {
    for (u32 i = first; i < available; ++i) {
        if (w[i] == event_list_end) {
            *out = i + 1;
            return event_measure::ok;
        }
    }
    return event_measure::truncated;
}
} // namespace

// On any failure the output stays 0, so a caller must test the result before advancing by it.
event_measure event_command_length(const u32* w, u32 available, u32* out) {
    *out = 0;
    if (available == 0) return event_measure::truncated;
    const u32 op = w[0];
    if (op >= event_opcode_count) return event_measure::no_command;
    const event_command_shape& s = event_command_shapes[op];
    u32 length = 0;
    switch (s.shape) {
    case event_shape::none: return event_measure::no_command;
    case event_shape::fixed: length = s.length; break;
    case event_shape::list: {
        const event_measure m = list_length(w, available, 1, &length);
        if (m != event_measure::ok) return m;
        break;
    }
    case event_shape::groups: {
        // Each group ends with event_list_end; the word after it is event_groups_end after the
        // last group and an unread separator otherwise.
        u32 i = 1;
        // For op, A, list end, separator, B, list end, groups end, the first scan gives 3, the
        // separator moves i to 4, the second scan gives 6, and the length is 7.
        for (;;) {
            if (i >= available) return event_measure::truncated;
            if (w[i] == event_groups_end) {
                length = i + 1;
                break;
            }
            u32 end = 0;
            const event_measure m = list_length(w, available, i, &end);
            if (m != event_measure::ok) return m;
            i = end;   // the separator, or the groups' end
            if (i >= available) return event_measure::truncated;
            if (w[i] == event_groups_end) {
                length = i + 1;
                break;
            }
            ++i;
        }
        break;
    }
    case event_shape::light_set:
        if (available < 2) return event_measure::truncated;
        length = 2 + event_light_set_values(w[1]);
        break;
    case event_shape::light_fade:
        if (available < 2) return event_measure::truncated;
        length = w[1] > 10 ? 2 : 4;
        break;
    case event_shape::camera: {
        if (available < 2) return event_measure::truncated;
        // The low four bits do not affect the length: 0x42 has 4 parameters and takes 6 words.
        const u32 params = w[1] >> 4;
        if (params != 1 && params != 2 && params != 4 && params != 6) return event_measure::bad_operand;
        length = 2 + params;
        break;
    }
    case event_shape::message:
        if (available < 2) return event_measure::truncated;
        length = w[1] != 0 ? 2 : 3;
        break;
    case event_shape::wave: {
        if (available < 5) return event_measure::truncated;
        u32 i = 5;
        // Only the weight position is tested for the end word. The end test comes before the
        // limit, so ten full pairs pass, with length 26.
        for (u32 pairs = 0;; ++pairs) {
            if (i >= available) return event_measure::truncated;
            if (w[i] == event_list_end) break;
            if (pairs == event_wave_slots) return event_measure::bad_operand;
            i += 2;
        }
        length = i + 1;
        break;
    }
    }
    // Shapes sized from their first words alone have not yet been checked against the words given.
    if (length > available) return event_measure::truncated;
    *out = length;
    return event_measure::ok;
}

const char* event_measure_text(event_measure m) {
    switch (m) {
    case event_measure::ok: return "ok";
    case event_measure::no_command: return "no such command";
    case event_measure::truncated: return "runs past the event data";
    case event_measure::bad_operand: return "an operand that sets its length is out of range";
    }
    return "?";
}
