// INI profiles: the parser, which understands Shift-JIS (a double-byte character is never
// split and its second byte is never taken for a delimiter), and the 32 profile slots.
#pragma once

#include "wq_kernel.h"

struct IniProfile {
    u32 in_use = 0;
    u32 section_count = 0;
    IniSection* sections = nullptr;
};

// Parses zero-terminated text into the profile's sections: 0, or -5 when memory runs out
// (nothing stays allocated then). Never reads past the terminator.
s32 iniParse(IniProfile& profile, const char* text);
void iniFree(IniProfile& profile);                  // every name, value and array

IniProfile* iniOpenText(const char* text);          // a slot holding the parsed text; null: no slot or memory
