// Stand-ins for the roster and the five characters until their modules arrive.
#include "typist_roster.h"

const typist_presentation typist_presentations[10] = {};
void typist_roster_build(u32) {}
u32 chara_shown_count() { return 1; }
void chara_ai_frame(actor&) {}
