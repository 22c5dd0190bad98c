// Stand-ins for what the versus screens call of the clone list's grades and statistics and of
// the characters' saved progress, until their modules arrive (their own stand-ins lack these):
// no statistics, the default grade thresholds, no win marks, no plays.
#include "clone_list.h"
#include "typist_roster.h"

clone_grade_settings g_clone_grade_settings = {
    { 160, 80, 40, 20, 10, 5, 2 }, { 640, 320, 160, 80, 40, 20, 10 }, { 8000, 8500, 9000, 9500, 9700, 9800, 9900 }, 0.8f, 1.5f, 1.5f,
};
s32 g_clone_debug_display = 0;
clone_stats_row clone_stats_row_of(const u8*, u32, u32) { return {}; }

u8 chara_win_marks(u32) { return 0; }
void chara_mark_win(u32, u32) {}
u32 chara_play_count(u32) { return 0; }
void chara_count_play(u32) {}
