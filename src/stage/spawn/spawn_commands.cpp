#include "spawn_commands.h"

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

// The command's words from its opcode on, as far as the loaded data reaches.
const u32* command_words(u32* available) {
    *available = event_words_available(g_script_ptr);
    return *available ? event_words_at(g_script_ptr, *available) : nullptr;
}

// Index of the first spawn_list_end at or after `from`, or 0 when there is none.
u32 list_end(const u32* w, u32 available, u32 from) {
    for (u32 i = from; i < available; ++i)
        if (w[i] == spawn_list_end) return i;
    return 0;
}

void spawn_one(record_form form, u32 address) {
    switch (form) {
    case record_form::kind: {
        const u32* r = event_words_at(address, sizeof(spawn_kind_record) / 4);
        if (r) spawn_kind_actor(reinterpret_cast<const spawn_kind_record*>(r));
        else wqTrace("spawn: the kind record at 0x%08X does not lie in the event data\n", address);
        break;
    }
    case record_form::short_form: {
        const u32* r = event_words_at(address, sizeof(spawn_short_record) / 4);
        if (r) spawn_short_actor(reinterpret_cast<const spawn_short_record*>(r));
        else wqTrace("spawn: the short record at 0x%08X does not lie in the event data\n", address);
        break;
    }
    case record_form::full: spawn_actor_at(address); break;
    case record_form::compact: spawn_compact_actor_at(address); break;
    }
}

// The groups' command at the script pointer: the chosen group's items, or nothing.
bool group_at_pointer(const u32** w, spawn_group_span* span) {
    u32 available = 0;
    *w = command_words(&available);
    if (*w && spawn_group_find(*w, available, g_spawn_group, span)) return true;
    wqTrace("spawn: the group list at 0x%08X has no end in the event data\n", g_script_ptr);
    g_script_ptr += 4;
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
        const u32 end = list_end(w, available, i);
        if (end == 0 || end + 1 >= available) return false;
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

void event_cmd_spawn() {
    u32 available = 0;
    const u32* w = command_words(&available);
    const u32 end = w ? list_end(w, available, 1) : 0;
    if (end == 0) {
        wqTrace("spawn: the list at 0x%08X has no end in the event data\n", g_script_ptr);
        g_script_ptr += 4;
        return;
    }
    const u32 op = w[0];
    const bool runs = op >= 1 && op <= 13 && spawn_branch_runs(op) && !(op == 13 && g_event_skip);
    if (op < 1 || op > 13) wqTrace("spawn: opcode %u is not a spawn command\n", op);
    if (runs) {
        const record_form form = op == 13 ? record_form::full : record_form((op - 1) % 4);
        for (u32 i = 1; i < end; ++i) spawn_one(form, w[i]);
    }
    g_script_ptr += 4 * (end + 1);
}

void event_cmd_spawn_group() {
    const u32* w = nullptr;
    spawn_group_span span{};
    if (!group_at_pointer(&w, &span)) return;
    for (u32 i = 0; i < span.count; ++i) spawn_actor_at(w[span.first + i]);
    g_script_ptr += 4 * span.length;
}

void event_cmd_model_groups() {
    const u32* w = nullptr;
    spawn_group_span span{};
    if (!group_at_pointer(&w, &span)) return;
    const bool unload = w[0] == 74;
    for (u32 i = 0; i < span.count; ++i) {
        if (unload) res_request_model_group_unload(w[span.first + i]);
        else res_request_model_group(w[span.first + i]);
    }
    g_script_ptr += 4 * span.length;
}
