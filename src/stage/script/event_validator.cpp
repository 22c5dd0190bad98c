#include "event_validator.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "area_transitions.h"
#include "camera_commands.h"
#include "event_commands.h"
#include "event_script.h"
#include "event_tables.h"
#include "prop_placement.h"
#include "script_words.h"
#include "spawn_record.h"
#include "type_data_size.h"

namespace {

constexpr u32 kWords = (event_common_capacity + event_stage_capacity) / 4;
constexpr u32 kListBound = 4096;   // areas per stage and sections per area

// The state of one validation: the command addresses seen and the scripts still to walk.
struct walk {
    event_validation result{};
    u8 seen[kWords / 8 + 1]{};
    u32 pending[256]{};
    u32 pending_count = 0;
    u32 pending_dropped = 0;
};

u32 word_index(u32 address) { return (address - event_common_address) / 4; }

void fail(walk& v, u32 address, const char* format, u32 a = 0, u32 b = 0) {
    if (v.result.errors++ == 0) {
        v.result.first_error_address = address;
        std::snprintf(v.result.first_error, sizeof v.result.first_error, format, a, b);
    }
}

bool seen_before(walk& v, u32 address) {
    const u32 i = word_index(address);
    const u8 bit = u8(1u << (i & 7));
    if (v.seen[i / 8] & bit) return true;
    v.seen[i / 8] |= bit;
    return false;
}

void queue_script(walk& v, u32 address) {
    if (v.pending_count < sizeof v.pending / sizeof v.pending[0]) v.pending[v.pending_count++] = address;
    else ++v.pending_dropped;
}

// The type data the record's object type reads lies whole in the event data behind it.
void check_type_data(walk& v, u32 at, u32 address) {
    const u32 head = sizeof(spawn_record) / 4;
    const u32 words = event_words_available(address);
    if (words < head) return;   // the record itself is reported missing where it is named
    const u32* w = event_words_at(address, head);
    const u8* data = reinterpret_cast<const u8*>(event_words_at(address, words)) + spawn_type_data_offset;
    const u32 needed = type_data_size(w[0], data, (words - head) * 4);
    if (needed && !event_words_at(address, head + (needed + 3) / 4))
        fail(v, at, "the type data of record 0x%08X runs past the event data (%u bytes)", address, needed);
}

// A prop placement names a prop kind the spawner has.
void check_kind_record(walk& v, u32 at, u32 address) {
    const spawn_kind_record* r =
        reinterpret_cast<const spawn_kind_record*>(event_words_at(address, sizeof(spawn_kind_record) / 4));
    if (r->head.type == prop_spawn_type && (r->class_value < 0 || r->class_value >= prop_kind_count))
        fail(v, at, "prop placement 0x%08X names prop kind %d, outside 0..78", address, u32(s32(r->class_value)));
}

// One operand word of the kind named by the shared table.
void check_operand(walk& v, u32 at, char kind, u32 word) {
    switch (kind) {
    case operand_float_ref: {
        f32 value;
        if (!script_float_ref(word, &value)) fail(v, at, "float reference 0x%08X does not resolve to a number", word);
        break;
    }
    case operand_float: {
        f32 value;
        std::memcpy(&value, &word, sizeof value);
        if (!std::isfinite(value)) fail(v, at, "inline float 0x%08X is not a number", word);
        break;
    }
    case operand_script_ref:
        if (!event_words_at(word, 1)) fail(v, at, "script address 0x%08X does not resolve", word);
        else queue_script(v, word);
        break;
    case operand_record:
    case operand_kind_record:
    case operand_short_record:
    case operand_letter:
        if (!event_words_at(word, event_record_words(kind)))
            fail(v, at, "record 0x%08X does not lie whole in the event data (%u words)", word,
                 event_record_words(kind));
        else if (kind == operand_record) check_type_data(v, at, word);
        else if (kind == operand_kind_record) check_kind_record(v, at, word);
        break;
    case operand_flag:
        if (word >= event_flag_count) fail(v, at, "event flag %u out of range", word);
        break;
    case operand_band_row:
        if (word >= event_band_rows) fail(v, at, "approach band row %u out of range", word);
        break;
    default: break;
    }
}

// Checks the operands of a sized command.
void check_command(walk& v, u32 at, const u32* w, u32 length) {
    const u32 op = w[0];
    const event_command_shape& s = event_command_shapes[op];
    switch (s.shape) {
    case event_shape::fixed:
        for (u32 i = 1; i < length; ++i) check_operand(v, at, s.operands[i - 1], w[i]);
        break;
    case event_shape::list: {
        const u32 n = u32(std::strlen(s.operands));
        for (u32 i = 1; i + 1 < length; ++i) check_operand(v, at, s.operands[(i - 1) < n ? i - 1 : n - 1], w[i]);
        break;
    }
    case event_shape::groups:
        for (u32 i = 1; i < length && w[i] != event_groups_end;) {
            for (; w[i] != event_list_end; ++i) check_operand(v, at, s.operands[0], w[i]);
            i += 2;
        }
        break;
    case event_shape::light_set:
        for (u32 i = 2; i < length; ++i) check_operand(v, at, event_light_value_kind(w[1]), w[i]);
        break;
    case event_shape::light_fade:
        if (length == 4) {
            check_operand(v, at, event_light_value_kind(w[1]), w[2]);
            if (op == 33 || op == 37) check_operand(v, at, operand_float_ref, w[3]);
        }
        break;
    case event_shape::camera:
        if (!camera_command_lookup(w[1])) fail(v, at, "camera command word 0x%X names no command", w[1]);
        break;
    case event_shape::wave: {
        u32 weights = 0, pairs = 0;
        for (u32 i = 5; i + 1 < length; i += 2, ++pairs) {
            weights += w[i] > event_wave_slots ? event_wave_slots + 1 : w[i];
            check_operand(v, at, operand_record, w[i + 1]);
        }
        if (pairs && weights != event_wave_slots) fail(v, at, "wave weights add up to %u, not 10", weights);
        break;
    }
    default: break;
    }
}

void walk_script(walk& v, u32 address) {
    ++v.result.scripts;
    for (u32 at = address;;) {
        if (!event_words_at(at, 1)) {
            fail(v, at, "the script runs to 0x%08X, outside the event data", at);
            return;
        }
        if (seen_before(v, at)) return;
        u32 available = 1;
        while (event_words_at(at, available * 2)) available *= 2;   // a lower bound, then exact below
        for (u32 step = available; step; step /= 2)
            if (event_words_at(at, available + step)) available += step;
        const u32* w = event_words_at(at, available);
        u32 length = 0;
        const event_measure m = event_command_length(w, available, &length);
        ++v.result.commands;
        if (m != event_measure::ok) {
            const char* why = m == event_measure::no_command ? "opcode %u has no command"
                              : m == event_measure::truncated
                                  ? "opcode %u runs past the event data"
                                  : "opcode %u: an operand that sets its length is out of range";
            fail(v, at, why, w[0]);
            return;
        }
        check_command(v, at, w, length);
        if (w[0] == 78 || w[0] == 79) return;   // halts, or leaves for the next section
        at += 4 * length;
    }
}

// Entries of an area or section list up to its end; each must resolve.
template <typename Each> void walk_list(walk& v, u32 list, const char* what, Each each) {
    for (u32 i = 0; i < kListBound; ++i) {
        const u32* entry = event_words_at(list + 4 * i, 1);
        if (!entry) {
            fail(v, list, what, i);
            return;
        }
        if (*entry >= event_groups_end) return;
        each(i, *entry);
    }
    fail(v, list, "a list holds more than %u entries", kListBound);
}

// Leaving an area leads to an area of the list or to its end marker (the stage's end), by every
// route choice and by the modes with rules of their own; an area past the end marker would be
// read in whatever data follows the list.
void check_transitions(walk& v, u32 stage, u32 list, u32 areas) {
    constexpr u32 modes[] = { 0, 6, 12 };
    for (u32 area = 0; area < areas; ++area)
        for (u32 mode : modes)
            for (s32 choice = 0; choice < 3; ++choice) {
                const u32 next = area_transition_next(stage, area, choice, mode);
                if (next > areas) {
                    fail(v, list + 4 * area, "area %u leads to area %u, past the end of its area list", area, next);
                    return;
                }
            }
}

void drain(walk& v) {
    while (v.pending_count) walk_script(v, v.pending[--v.pending_count]);
    if (v.pending_dropped) fail(v, 0, "more than 256 scripts waited to be walked");
}

} // namespace

event_validation event_validate_script(u32 address) {
    static walk v;   // large: kept off the stack
    v = walk{};
    queue_script(v, address);
    drain(v);
    return v.result;
}

event_validation event_validate_stage(u32 stage) {
    static walk v;
    v = walk{};
    const u32* entry = stage < event_common_capacity / 4 ? event_words_at(event_common_address + 4 * stage, 1) : nullptr;
    if (!entry || !event_words_at(*entry, 1)) {
        fail(v, event_common_address + 4 * stage, "stage %u has no area list", stage);
        return v.result;
    }
    u32 areas = 0;
    walk_list(v, *entry, "the area list ends outside the event data after %u areas", [&](u32 area, u32 sections) {
        areas = area + 1;
        if (!event_words_at(sections, 1)) {
            fail(v, *entry + 4 * area, "area %u's section list 0x%08X does not resolve", area, sections);
            return;
        }
        walk_list(v, sections, "a section list ends outside the event data after %u sections", [&](u32 section, u32 script) {
            // 0 names no section: a mode that starts further on in the list leaves the numbers
            // before it empty, and the game leaves an area from the section before an empty one.
            if (script == 0) return;
            if (!event_words_at(script, 1)) fail(v, sections + 4 * section, "section %u's script 0x%08X does not resolve", section, script);
            else queue_script(v, script);
            drain(v);
        });
    });
    check_transitions(v, stage, *entry, areas);
    // The end of every stage jumps to the after-stage script's first section: it must be there.
    if (stage == event_after_stage_entry && !v.result.errors && !event_script_address(stage, 0, 0))
        fail(v, *entry, "the after-stage script has no first section");
    return v.result;
}
