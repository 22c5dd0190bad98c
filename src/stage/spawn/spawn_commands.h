// The spawn commands of the event script (opcodes 1..13, 73..75; their entry points are in
// stage_services.h) and the walks they share. Each walks only the words of its command as the
// interpreter sized it; the records they name are checked to lie in the event data first.
#pragma once

#include "wq_types.h"

// The group that opcodes 73..75 take; the mode controllers set it. A group past the last one,
// or a negative one, makes and loads nothing.
extern s8 g_spawn_group;

// Opcodes 1..4 run with one typist or in game mode 9, 5..8 with two typists, 9..13 always (13
// not while the script is skipped). The one place of this rule.
bool spawn_branch_runs(u32 opcode);

// A list of groups in the words w[1..available) of a command (w[0] its opcode): where the
// wanted group's items lie and how long the whole command is (through its spawn_groups_end).
struct spawn_group_span {
    u32 first;    // index of the group's first item in w
    u32 count;    // its items; 0 when the list has no such group
    u32 length;   // words of the command
};
bool spawn_group_find(const u32* w, u32 available, s32 group, spawn_group_span* out);   // false: no end within the data
