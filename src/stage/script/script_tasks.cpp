// Spawn commands, words and the command tasks. The records a command points at are checked to
// lie whole in the event data before the spawn code reads them.
#include "event_records.h"
#include "event_script.h"
#include "event_tables.h"
#include "frontend_services.h"
#include "game_state.h"
#include "script_command.h"
#include "stage_services.h"
#include "word_source.h"
#include "word_target.h"

namespace {

// Every item of a list (words [first, end) of the command, up to its event_list_end) that
// names a record resolves to the whole record.
bool records_resolve(const event_command& c, u32 first, u32 end, char kind) {
    const u32 words = event_record_words(kind);
    for (u32 i = first; i < end && c.w[i] != event_list_end; ++i)
        if (!event_words_at(c.w[i], words)) return false;
    return true;
}

} // namespace

event_step cmd_spawn(const event_command& c) {
    if (!event_cmd_spawn(c)) return script_halt(c, "a spawn record does not lie in the event data");
    return event_step::next;
}

event_step cmd_model_groups(const event_command& c) {
    event_cmd_model_groups(c);
    return event_step::next;
}

event_step cmd_spawn_group(const event_command& c) {
    if (!event_cmd_spawn_group(c)) return script_halt(c, "a spawn record does not lie in the event data");
    return event_step::next;
}

event_step cmd_word_source(const event_command& c) {
    const u32 op = c.w[0];
    if ((op == 100 && g_typist_count != 1) || (op == 101 && g_typist_count != 2)) return event_step::next;
    word_source_choose(s32(c.w[1]), s32(c.w[2]));
    return event_step::next;
}

event_step cmd_onscreen_rule(const event_command& c) {
    target_set_onscreen_rule(c.w[1]);
    return event_step::next;
}

event_step cmd_word_value_range(const event_command& c) {
    word_set_value_range(s32(c.w[2]), s32(c.w[1]));   // the script gives the minimum first
    return event_step::next;
}

event_step cmd_wave(const event_command& c) {
    // The pairs fill a ten-slot weight table: more weight than that would write past it.
    u32 weights = 0;
    for (u32 i = 5; i + 1 < c.length; i += 2) {
        weights += c.w[i] > event_wave_slots ? event_wave_slots + 1 : c.w[i];
        if (!event_words_at(c.w[i + 1], spawn_record_words))
            return script_halt(c, "a wave's spawn record does not lie in the event data");
    }
    if (weights > event_wave_slots) return script_halt(c, "a wave's weights add up to more than 10");
    event_cmd_wave_start(c);
    return event_step::next;
}

event_step cmd_mission_banner(const event_command& c) {
    event_cmd_mission_banner(c);
    return event_step::next;
}

event_step cmd_message_panel(const event_command& c) {
    event_cmd_message_panel(c);
    return event_step::next;
}

event_step cmd_tutorial_letters(const event_command& c) {
    if (!records_resolve(c, 1, c.length, operand_letter))
        return script_halt(c, "a letter record does not lie in the event data");
    if (g_event_skip) return event_step::next;
    for (u32 i = 1; c.w[i] != event_list_end; ++i)
        tutorial_letter_spawn(reinterpret_cast<const tutorial_letter_record*>(event_words_at(c.w[i], letter_record_words)));
    return event_step::next;
}
