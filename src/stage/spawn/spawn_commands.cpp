#include "spawn_commands.h"

#include "event_commands.h"
#include "event_tables.h"
#include "game_state.h"
#include "resource_queue.h"
#include "spawn_actor.h"
#include "spawn_record.h"
#include "stage_services.h"
#include "wq_kernel.h"

s8 g_spawn_group = 0;

namespace {

enum class record_form : u8 { kind, short_form, full, compact };

constexpr u32 record_words(record_form form) {
    switch (form) {
    case record_form::kind: return sizeof(spawn_kind_record) / 4;
    case record_form::short_form: return sizeof(spawn_short_record) / 4;
    default: return sizeof(spawn_record) / 4;   // the fixed head; the actor checks its type data
    }
}

// The validator and the interpreter's checks size these records through the command table.
static_assert(record_words(record_form::kind) == kind_record_words);
static_assert(record_words(record_form::short_form) == short_record_words);
static_assert(record_words(record_form::full) == spawn_record_words);
static_assert(spawn_list_end == event_list_end && spawn_groups_end == event_groups_end);

// Every item of a list (words [first, end) of the command, up to its spawn_list_end) lies whole
// in the event data.
bool records_resolve(const event_command& c, u32 first, u32 end, record_form form) {
    for (u32 i = first; i < end && c.w[i] != spawn_list_end; ++i)
        if (!event_words_at(c.w[i], record_words(form))) return false;
    return true;
}

void spawn_one(record_form form, u32 address) {
    switch (form) {
    case record_form::kind: {
        const u32* r = event_words_at(address, record_words(form));
        if (r) spawn_kind_actor(reinterpret_cast<const spawn_kind_record*>(r));
        break;
    }
    case record_form::short_form: {
        const u32* r = event_words_at(address, record_words(form));
        if (r) spawn_short_actor(reinterpret_cast<const spawn_short_record*>(r));
        break;
    }
    case record_form::full: spawn_actor_at(address); break;
    case record_form::compact: spawn_compact_actor_at(address); break;
    }
}

// The chosen group of a groups' command (73..75); false when the words do not hold the groups'
// shape, which the interpreter's sizing already refused.
bool group_of(const event_command& c, spawn_group_span* span) {
    if (spawn_group_find(c.w, c.length, g_spawn_group, span)) return true;
    wqTrace("spawn: the group list at 0x%08X has no end in its command\n", c.address);
    return false;
}

} // namespace

bool spawn_branch_runs(u32 opcode) {
    if (opcode >= 1 && opcode <= 4) return g_typist_count == 1 || g_game_mode == 9;
    if (opcode >= 5 && opcode <= 8) return g_typist_count == 2;
    return true;
}

bool spawn_group_find(const u32* w, u32 available, s32 group, spawn_group_span* out) {
    *out = {};
    u32 i = 1;
    for (s32 g = 0;; ++g) {
        if (i >= available) return false;
        if (w[i] == spawn_groups_end) {   // no further group
            out->length = i + 1;
            return true;
        }
        u32 end = i;
        while (end < available && w[end] != spawn_list_end) ++end;
        if (end + 1 >= available) return false;
        if (g == group) {
            out->first = i;
            out->count = end - i;
        }
        if (w[end + 1] == spawn_groups_end) {
            out->length = end + 2;
            return true;
        }
        i = end + 2;   // the separator is not read
    }
}

bool event_cmd_spawn(const event_command& c) {
    const u32 op = c.w[0];
    if (op < 1 || op > 13) {
        wqTrace("spawn: opcode %u is not a spawn command\n", op);
        return true;
    }
    if (!spawn_branch_runs(op) || (op == 13 && g_event_skip)) return true;
    const record_form form = op == 13 ? record_form::full : record_form((op - 1) % 4);
    if (!records_resolve(c, 1, c.length, form)) return false;
    for (u32 i = 1; i < c.length && c.w[i] != spawn_list_end; ++i) spawn_one(form, c.w[i]);
    return true;
}

bool event_cmd_spawn_group(const event_command& c) {
    spawn_group_span span{};
    if (!group_of(c, &span)) return false;
    // Every group's records are checked, not only the chosen one's: a damaged list is refused
    // whichever group the mode chose.
    for (u32 i = 1; i < span.length && c.w[i] != spawn_groups_end;) {
        if (!records_resolve(c, i, span.length, record_form::full)) return false;
        while (c.w[i] != spawn_list_end) ++i;
        i += 2;   // past the end and the separator (the groups' end after the last group)
    }
    for (u32 i = 0; i < span.count; ++i) spawn_actor_at(c.w[span.first + i]);
    return true;
}

void event_cmd_model_groups(const event_command& c) {
    spawn_group_span span{};
    if (!group_of(c, &span)) return;
    const bool unload = c.w[0] == 74;
    for (u32 i = 0; i < span.count; ++i) {
        if (unload) res_request_model_group_unload(c.w[span.first + i]);
        else res_request_model_group(c.w[span.first + i]);
    }
}
