// What each unlock code opens in the user data, and what the game asks of it: whether the
// content a code opens is open already (an awarded code is then not shown), and the run-only
// word option of code 19.
#pragma once

#include "wq_types.h"

// The user data's fields the codes open: the progress flags (u32), the unlock word (u32) with
// the chapter word (u16) and the two mini-game words (u16) after it, and one win-mark byte per
// versus character.
constexpr u32 password_versus_marks_offset = 64;
constexpr u32 password_versus_characters = 5;

// 1 while the words a run hands out are worth a fifth (code 19); it lasts until the program
// ends and is not saved.
extern u32 g_password_word_flag;

// Opens what code `index` opens; nothing for an index outside the table.
void password_apply_unlocks(s32 index);
// 1 when the content awarded code `index` opens is open already: 20 with progress bit 0x200,
// 21 with every mini game and every mini game 3 level, 22 with progress bit 0x100, 23 with
// unlock bit 0x10, 24 with all of unlock bits 0x84200. 0 for every other index.
u32 password_content_unlocked(s32 index);
// 1 when the player has earned what code 21 stands for elsewhere: the third versus
// character's win marks are not 0 (the ending then awards code 21).
u32 password_extras_entered();
