// The tutorial drills' grading: reaction classes of a key answered after so many frames, the
// statistics a drill keeps, the five slowest keys, the keys walking zombies carry, the verdict
// of a round and the drills' key lists. Pure.
#pragma once

#include "wq_types.h"

constexpr u32 drill_class_count = 6;
constexpr u32 drill_slowest_count = 5;
constexpr u32 drill_recent_count = 5;
constexpr u8 drill_no_key = 0xFF;
constexpr u32 drill_level_byte = 255;   // in the counter block

struct drill_slow_key {
    s32 time;
    u8 key;   // drill_no_key: empty
};

struct drill_stats {
    u32 histogram[drill_class_count];
    u32 key_count;
    u32 reaction[256];                        // by character code
    u8 counters[256];                         // use counters by list position; [255] the drill level
    drill_slow_key slowest[drill_slowest_count];
    u8 recent[drill_recent_count];
    u32 recent_write;
};

// Class 0 below 45 frames, 1 below 90, 2 below 180, 3 below 270, 4 below 360, 5 from 360.
u32 drill_reaction_class(s32 frames);
// The comment voice of a class: base + (random & 0xFFFF) mod the class's count.
u32 drill_comment_voice(u32 reaction_class, u32 random);

// Grades a key: outside lesson 0 a comment is due when the class is 3 or higher or the key
// count (before this key) is a multiple of 3; the histogram, the key's reaction time (the mean
// of the old time and this one, rounded towards zero) and the key count are updated. Returns
// the comment voice, or 0 for none.
u32 drill_grade_reaction(drill_stats& s, s32 frames, u8 key, u32 lesson, u32 random);

// Everything a statistics reset clears: histogram, counters (the level byte kept), reaction
// times, key count, recent keys.
void drill_stats_reset(drill_stats& s);
void drill_slowest_clear(drill_stats& s);
// Five times the key with the highest time (codes 0 to 253, the first wins a tie) goes into the
// next record and its time to 0; once no key has a time left the records stay empty.
void drill_slowest_keys(drill_stats& s);
bool drill_review_pending(const drill_stats& s);   // a slowest key is recorded
// A round fails when any of the slowest keys is in class 4 or 5; passes cleanly (no comment on
// slow keys) when none is in class 2 or 3 either.
bool drill_round_fails(const drill_stats& s);
bool drill_round_clean(const drill_stats& s);
// The rating picture of a slow key by its time / 30 (at most 12).
u32 drill_rating_picture(s32 time);

void drill_recent_keys_reset(drill_stats& s);
// 0 when the key is already among the five; else stored at the write position (which advances
// and wraps) and 1.
u32 drill_recent_keys_add(drill_stats& s, u8 key);
void drill_recent_keys_remove(drill_stats& s, u8 key);

// The key-group drill's lists (sections 2 to 5): groups end at 0xFF and the list at a second
// 0xFF. Codes 1, 2 and 3 stand for the right Shift, Enter and either Shift.
struct drill_key_list {
    const u8* keys;
    u32 length;
};
drill_key_list drill_key_groups_of(s32 section, bool kana);   // empty outside 2..5
// The next key of the list from *position, advancing it; 0xFF at a group's end, and 0xFF
// without advancing at the list's end, so that a script asking for more groups than the list
// holds only ends groups.
u8 drill_key_groups_next(const drill_key_list& list, u32& position);

// The letter drill's list of a section (2 to 9), its first part and the number of zombies.
struct drill_letter_list {
    const char* keys;
    u32 first_part;
    u32 whole;
    u32 zombie_keys;
    u32 zombies;
};
drill_letter_list drill_letters_of(s32 section);   // whole 0 outside 2..9
// Picks a list position at random among those whose use counter is below the limit, starting
// at `from`; -1 when none is left.
s32 drill_pick_position(const u8* counters, u32 from, u32 count, u32 limit, u32 random);
