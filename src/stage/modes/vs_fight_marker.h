// Stage 0's VS Boss fight until the story's bosses exist: the script spawns this marker with
// the fight's zombies. While any of them stands the boss fight runs (the VS Boss clock counts);
// when the last one falls the fight is won as a boss's defeat wins it: the chapter's level
// record is kept, and the marker ends.
#pragma once

struct task_header;

constexpr unsigned vs_fight_marker_type = 0x67;

void vs_fight_marker_run(task_header* task);
