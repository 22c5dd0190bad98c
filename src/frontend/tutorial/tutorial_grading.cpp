/*
 * Holds the key tables of the drills and the arithmetic that grades typing. Each typed key's time
 * goes through drill_grade_reaction into a running average in drill_stats; drill_slowest_keys
 * later moves the worst averages into the slowest list, from which the pass, clean and review
 * checks are answered. The rest walks the key groups, picks letters at random and remembers recent
 * keys. Nothing here draws or plays: the functions return picture and voice numbers, and all
 * changing state is in the caller's arguments.
 */
#include "tutorial_grading.h"

#include <cstring>
#include <iterator>

namespace {

// One reaction class: times under `below` that no earlier row took, and a run of `voices`
// consecutive comment numbers from voice_base. Rows must ascend, since the first match wins.
struct class_row {
    s32 below;       // frames
    u32 voice_base;
    u32 voices;
};
constexpr class_row classes[drill_class_count] = {
    { 45, 0x200000d8, 10 }, { 90, 0x200000e2, 8 }, { 180, 0x200000e2, 8 },
    { 270, 0x200000cd, 11 }, { 360, 0x200000ea, 11 }, { 0x7FFFFFFF, 0x200000ea, 11 },
};

// One picture per 30 frames of reaction time; the last one takes everything from 360 up.
constexpr u32 rating_pictures[] = { 3669, 3667, 3668, 3672, 3670, 3671, 3675, 3673, 3674, 3678, 3676, 3677, 3679 };

constexpr u8 end = 0xFF;

// Key groups, each ended by 0xFF, the list by a second one.
constexpr u8 groups_2[] = { 'A', 'S', 'D', 'F', 'J', 'K', 'L', ';', end, 'A', 'S', 'D', 'F', 'J', 'K', 'L', ';', end,
                            'A', 'S', 'D', 'F', 'J', 'K', 'L', ';', end, end };
#define G3A '1', 'Q', 'A', 'Z'
#define G3B '2', 'W', 'S', 'X'
#define G3C '3', 'E', 'D', 'C'
#define G3D '4', '5', 'R', 'T', 'F', 'G', 'V', 'B'
#define G4A '6', '7', 'Y', 'U', 'H', 'J', 'N', 'M'
#define G4B '8', 'I', 'K', ','
#define G4C '9', 'O', 'L', '.'
#define G4D '0', '-', '^', '\\', 'P', '@', '[', ';', ':', ']', '/', '_'
// The same group without the backslash and the underscore.
#define G4D_SHORT '0', '-', '^', 'P', '@', '[', ';', ':', ']', '/'
// The four groups, then each twice (the last group's repeats are appended where used).
#define SECTION4_GROUPS G4A, end, G4B, end, G4C, end, G4D, end, G4A, end, G4A, end, G4B, end, G4B, end, G4C, end, G4C, end
constexpr u8 groups_3[] = { G3A, end, G3B, end, G3C, end, G3D, end, G3A, end, G3A, end, G3B, end, G3B, end,
                            G3C, end, G3C, end, G3D, end, G3D, end, SECTION4_GROUPS, G4D_SHORT, end, G4D_SHORT, end, end };
constexpr u8 groups_4[] = { SECTION4_GROUPS, G4D_SHORT, end, G4D_SHORT, end, end };
#define G5_ROMAJI 3, end, '!', '"', '#', '$', '%', '&', '\'', '(', ')', '?', end, 2, end, 1, end, '!', '"', '#', '$', '%', end
#define G5_KANA 3, end, 'z', '#', 'e', '$', '%', '&', '\'', '(', ')', '0', '<', '>', '{', '}', end, 2, end, 1, end, \
                'z', '#', 'e', '$', '%', end
constexpr u8 groups_5[] = { G5_ROMAJI, end };
constexpr u8 groups_4_kana[] = { SECTION4_GROUPS, G4D, end, G4D, end, G5_KANA, end };
constexpr u8 groups_5_kana[] = { G5_KANA, end };

// Indexed by section - 2. The sizes include the closing 0xFF bytes, which drill_key_groups_next
// needs to see.
constexpr drill_key_list groups_romaji[] = { { groups_2, sizeof groups_2 }, { groups_3, sizeof groups_3 },
                                             { groups_4, sizeof groups_4 }, { groups_5, sizeof groups_5 } };
constexpr drill_key_list groups_kana[] = { { groups_2, sizeof groups_2 }, { groups_3, sizeof groups_3 },
                                           { groups_4_kana, sizeof groups_4_kana }, { groups_5_kana, sizeof groups_5_kana } };

// Section 7 is the kana keys in syllable order; code 127 stands for the wo key.
constexpr char kana_syllables[] = "3E456TGH:BXDRPCQAZWSUI1,KFV2^-JN]/M7890\x7fY@[\\#$%&'(){}ez<>\x7f";
// Row = section - 2. The second and third values, first_part and whole, are key counts from the
// start of the string and may stop short of its end: the syllable row's 44 ends at the backslash
// and leaves the last 14 characters out.
constexpr drill_letter_list letter_lists[] = {
    { "FJAIUEOKSTNHMYRWD", 7, 17, 17, 30 },
    { "WERTASDFGCVYUIOHJKNM1234567890QZXCVPL", 20, 37, 37, 30 },
    { "-\\@[;:],.!\"#$%&'()?", 9, 19, 17, 30 },
    { "FJAIUEOKSTNHMYRWDWERTASDFGCVYUIOHJKNM1234567890QZXCVPL[]!%{}?", 0, 61, 61, 50 },
    { "1234567890[]!%{}?", 0, 17, 17, 8 },
    { kana_syllables, 24, 44, 44, 0 },
    { "#$%&'(){}ez<>\x7f", 0, 14, 14, 30 },
    { "TGH:BXDRPCQAZWSUI1,KFV2^-JN]/M7890", 0, 34, 34, 30 },
};

} // namespace

u32 drill_reaction_class(s32 frames) {
    for (u32 c = 0; c < drill_class_count; ++c)
        if (frames < classes[c].below) return c;
    // Reached only by 0x7FFFFFFF, which is below no row.
    return drill_class_count - 1;
}

u32 drill_comment_voice(u32 reaction_class, u32 random) {
    const class_row& r = classes[reaction_class < drill_class_count ? reaction_class : drill_class_count - 1];
    // The remainder keeps the number inside the class's run: class 0 with random 23 gives 23 % 10
    // = 3, so 0x200000db.
    return r.voice_base + (random & 0xFFFF) % r.voices;
}

u32 drill_grade_reaction(drill_stats& s, s32 frames, u8 key, u32 lesson, u32 random) {
    const u32 c = drill_reaction_class(frames);
    u32 voice = 0;
    // Outside lesson 0, times of 180 frames or more get a comment each time, quicker ones on every
    // third key. The count is read before it is raised, so the first key after a reset qualifies.
    if (lesson != 0 && (c >= 3 || s.key_count % 3 == 0)) voice = drill_comment_voice(c, random);
    ++s.histogram[c];
    // Averages the new time with the stored one, which starts at 0: two times of 60 store 30, then
    // 45. The sum is 64-bit so that it cannot wrap, and a negative time counts as 0.
    s.reaction[key] = u32((u64(s.reaction[key]) + u32(frames < 0 ? 0 : frames)) / 2);
    ++s.key_count;
    return voice;
}

// Leaves the level byte and the slowest list alone, so a pending review outlasts the reset.
void drill_stats_reset(drill_stats& s) {
    std::memset(s.histogram, 0, sizeof s.histogram);
    std::memset(s.counters, 0, drill_level_byte);
    std::memset(s.reaction, 0, sizeof s.reaction);
    s.key_count = 0;
    drill_recent_keys_reset(s);
}

void drill_slowest_clear(drill_stats& s) {
    for (drill_slow_key& k : s.slowest) k = { 0, drill_no_key };
}

// Takes the largest average once per slot, slowest first, and zeroes it so that the next pass
// finds another key. On a tie the lower code wins.
void drill_slowest_keys(drill_stats& s) {
    for (drill_slow_key& record : s.slowest) {
        u32 best = 0;
        for (u32 code = 1; code < 254; ++code)
            if (s.reaction[code] > s.reaction[best]) best = code;
        // A key without a time is not slow: its slot stays empty, so that a review never asks
        // for character 0, which no key types.
        if (s.reaction[best] == 0) {
            record = { 0, drill_no_key };
            continue;
        }
        record = { s32(s.reaction[best] > 0x7FFFFFFF ? 0x7FFFFFFF : s.reaction[best]), u8(best) };
        s.reaction[best] = 0;
    }
}

bool drill_review_pending(const drill_stats& s) {
    for (const drill_slow_key& k : s.slowest)
        if (k.key != drill_no_key) return true;
    return false;
}

// One slow key is enough: class 4 starts at an average of 270 frames. Empty slots do not count, so
// a round without times does not fail.
bool drill_round_fails(const drill_stats& s) {
    for (const drill_slow_key& k : s.slowest)
        if (k.key != drill_no_key && drill_reaction_class(k.time) >= 4) return true;
    return false;
}

// Needs each recorded key under 90 frames. A slowest key of 120 therefore passes the round without
// making it clean.
bool drill_round_clean(const drill_stats& s) {
    for (const drill_slow_key& k : s.slowest)
        if (k.key != drill_no_key && drill_reaction_class(k.time) >= 2) return false;
    return true;
}

u32 drill_rating_picture(s32 time) {
    // Time 95 gives index 3; the caps at 0 and 12 keep the index inside the table.
    const s32 i = time < 0 ? 0 : time / 30 > 12 ? 12 : time / 30;
    return rating_pictures[i];
}

void drill_recent_keys_reset(drill_stats& s) {
    std::memset(s.recent, drill_no_key, sizeof s.recent);
    s.recent_write = 0;
}

// Returns 0 and changes nothing if the key is already remembered, otherwise stores it and returns
// 1. The write place goes round the array, so a new key replaces whatever is there, even when a
// removal has left a gap elsewhere.
u32 drill_recent_keys_add(drill_stats& s, u8 key) {
    for (u8 k : s.recent)
        if (k == key) return 0;
    s.recent[s.recent_write % drill_recent_count] = key;
    s.recent_write = (s.recent_write + 1) % drill_recent_count;
    return 1;
}

void drill_recent_keys_remove(drill_stats& s, u8 key) {
    for (u8& k : s.recent)
        if (k == key) k = drill_no_key;
}

drill_key_list drill_key_groups_of(s32 section, bool kana) {
    // The null list reads as finished in drill_key_groups_next.
    if (section < 2 || section > 5) return { nullptr, 0 };
    return (kana ? groups_kana : groups_romaji)[section - 2];
}

// Returns the code at position and steps over it, a group's end included, so the next call starts
// the next group. In groups_2 the end at 8 moves on to 9, while the closing one at 27 is returned
// again and again without moving.
u8 drill_key_groups_next(const drill_key_list& list, u32& position) {
    if (!list.keys || position >= list.length) return end;
    const u8 key = list.keys[position];
    // The list's own end (a 0xFF right after a group's end) is not passed.
    if (key == end && (position == 0 || list.keys[position - 1] == end)) return end;
    ++position;
    return key;
}

drill_letter_list drill_letters_of(s32 section) {
    // A count of 0 makes drill_pick_position return -1, so no key is read from the empty string.
    if (section < 2 || section > 9) return { "", 0, 0, 0, 0 };
    return letter_lists[section - 2];
}

// Counts the positions still under the limit, then walks to the chosen one, so each open position
// can be drawn. With counters 2, 0, 2, 1 and limit 2, positions 1 and 3 are open; random 5 gives n
// = 1 and so position 3. `count` is an end position, not a length from `from`.
s32 drill_pick_position(const u8* counters, u32 from, u32 count, u32 limit, u32 random) {
    u32 open = 0;
    for (u32 i = from; i < count; ++i)
        if (counters[i] < limit) ++open;
    // Also keeps the remainder below from dividing by zero.
    if (open == 0) return -1;
    u32 n = random % open;
    for (u32 i = from; i < count; ++i)
        if (counters[i] < limit && n-- == 0) return s32(i);
    return -1;
}
