// Word sources and word choice: the random index rings, value classes, the key filter, the
// one-key records and the rules by which a target picks its word.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "game_state.h"
#include "minigame_services.h"
#include "stage_services.h"
#include "target_slots.h"
#include "typing_kana_table.h"
#include "typing_matcher.h"
#include "word_deck.h"
#include "word_source.h"
#include "wq_math.h"

namespace {

// A stage with word-carrying actors in the first entries of the target table.
struct Stage {
    actor actors[target_table_size] = {};
    word_target targets[target_table_size] = {};

    explicit Stage(u32 count = 4) {
        for (u32 i = 0; i < target_table_size; ++i) g_target_table[i] = nullptr;
        for (u32 i = 0; i < count; ++i) {
            actors[i].target_index = s32(i);
            actors[i].task.owner = actor_tag_word_target;
            actors[i].hp = 5;
            targets[i].task.parent = &actors[i].task;
            g_target_table[i] = &actors[i];
        }
        target_slots_reset();
        word_random_rings_reset();
        word_filter_add_keys(0, nullptr);
        word_set_value_range(2000, 0);
        g_word_source_kind = 2;
        g_word_source_fixed = 0;
        g_word_category = 0;
        g_word_index = 100;
        g_shared_word_mode = 0;
        g_stage = 1;
        g_area = 0;
        g_game_mode = 0;
        g_typing_level = 8;
        g_event_value = 0;
        g_stage_mode_flags = 0;
        typing_set_input_mode('A');
        minigame_word_deck_override(nullptr, 0);
        wqRandomize(1234);
    }
    ~Stage() {
        for (auto& e : g_target_table) e = nullptr;
        minigame_word_deck_override(nullptr, 0);
        typing_set_input_mode('A');
    }
};

u16 first_unit(const word_target& t) { return t.prompt.reading ? t.prompt.reading[0] : 0; }

TEST(WordRandomIndex, AvoidsTheRingAndAnEmptyRangeDrawsNothing) {
    // After a reset the ring holds sixteen zeros: (0, 2) gives 1 unless all sixteen draws are 0.
    for (u32 seed = 1; seed <= 20; ++seed) {
        wqRandomize(seed);
        word_random_rings_reset();
        EXPECT_EQ(word_random_index_a(0, 2), 1) << seed;
    }
    // The two functions keep their own rings.
    word_random_rings_reset();
    wqRandomize(7);
    EXPECT_EQ(word_random_index_b(0, 2), 1);
    EXPECT_EQ(g_word_recent_a.position, 0);
    EXPECT_EQ(g_word_recent_b.position, 1);

    struct Empty { s32 lo, hi; };
    for (const Empty c : { Empty{ 5, 5 }, Empty{ 5, 3 }, Empty{ 0, 0 }, Empty{ 0, -3 } }) {
        word_random_rings_reset();
        wqRandomize(99);
        const int expected_next = wqRand(0, 32767);
        wqRandomize(99);
        EXPECT_EQ(word_random_index_a(c.lo, c.hi), c.lo);
        EXPECT_EQ(word_random_index_b(c.lo, c.hi), c.lo);
        EXPECT_EQ(wqRand(0, 32767), expected_next) << "an empty range drew a number";
        EXPECT_EQ(g_word_recent_a.position, 0) << "an empty range wrote the ring";
    }
}

TEST(WordValueClass, FollowsValueLevelModeAndRange) {
    struct Case { s32 value; u32 as_is; s16 level; char mode; u32 event; s32 expected; };
    const Case cases[] = {
        { 400, 0, 15, 'A', 0, 6 },    // 40 + 40 x 0.3 x 1.5 = 58
        { 1000, 1, 15, 'A', 0, 10 },  // taken as it is
        { 1000, 1, 0, 'K', 0, 12 },   // x 1.2 in kana mode
        { 100, 0, 6, 'A', 0, 1 },     // 10 + 0
        { 100, 0, 0, 'A', 0, 0 },     // 10 - 10 is below 3
        { 200, 0, 15, 'A', 0, 4 },    // 20 + 25 = 45
        { 600, 0, 0, 'A', 0, 3 },     // 60 - 60 x 0.4 x 1.4 = 26.4
        { 3000, 0, 15, 'A', 0, 19 },  // clamped at 200, then the class limit
        { 1000, 0, 15, 'A', 1, 12 },  // the event range: 100 + 36 clamped to 120
    };
    Stage stage;
    for (const Case& c : cases) {
        word_set_value_range(2000, 0);
        typing_set_input_mode(c.mode);
        g_typing_level = c.level;
        g_event_value = c.event;
        EXPECT_EQ(word_value_class(c.value, c.as_is), c.expected) << c.value << " level " << c.level;
    }
    EXPECT_EQ(g_word_value_max, 120);   // the event range is (v + 20) x 10 / 10
    EXPECT_EQ(g_word_value_min, 80);

    // A value near the top of the range: the event range's bounds clamp to an s32 instead
    // of wrapping below the minimum.
    word_set_value_range(2000, 0);
    g_typing_level = 0;
    g_event_value = 1;
    EXPECT_EQ(word_value_class(0x7FFFFFFF, 0), 19);
    EXPECT_EQ(g_word_value_max, 0x7FFFFFFF / 10);
    EXPECT_LE(g_word_value_min, g_word_value_max);
    g_event_value = 0;
}

TEST(WordKeyFilter, ListsDecideWhichWordsPass) {
    Stage stage;
    const word_entry* ringo = &minigame_word_deck[1];    // RINNGO
    const word_entry* banana = &minigame_word_deck[3];   // BANANA
    struct Case { const char* must; const char* never; u32 ringo, banana; };
    const Case cases[] = {
        { "G", "", 1, 0 },
        { "", "N", 0, 0 },
        { "BR", "G", 0, 1 },
        { "", "", 1, 1 },
    };
    for (const Case& c : cases) {
        word_filter_add_keys(0, nullptr);
        EXPECT_EQ(g_word_key_filter.on, 0);
        word_filter_add_keys(1, c.must);
        word_filter_add_keys(2, c.never);
        EXPECT_EQ(g_word_key_filter.on, 1);
        EXPECT_EQ(word_passes_key_filter(ringo), c.ringo) << c.must << "/" << c.never;
        EXPECT_EQ(word_passes_key_filter(banana), c.banana) << c.must << "/" << c.never;
    }
    // A list never holds more than 48 letters; slot 3 is no list.
    word_filter_add_keys(0, nullptr);
    const std::string many(47, 'Q');
    word_filter_add_keys(1, many.c_str());
    word_filter_add_keys(1, "AB");
    EXPECT_EQ(std::strlen(g_word_key_filter.lists[1]), 47u);
    word_filter_add_keys(1, "A");
    EXPECT_EQ(std::strlen(g_word_key_filter.lists[1]), 48u);
    word_filter_add_keys(3, "Z");
    EXPECT_EQ(word_passes_key_filter(nullptr), 0u);
}

TEST(WordOneKeyRecords, EachIsItsGlyphAndTheKeysReachThem) {
    for (u32 i = 0; i < word_one_key_count; ++i) {
        const word_entry& w = word_one_key_records[i];
        EXPECT_EQ(kana_glyph_from_sjis(w.text, nullptr), w.reading[0]) << i;
        EXPECT_EQ(w.reading[1], 0) << i;
    }
    Stage stage;
    struct Case { u8 key; u32 first, last; };
    const Case cases[] = { { '0', 11, 11 }, { '1', 2, 2 }, { '9', 10, 10 }, { '!', 16, 16 }, { '%', 17, 17 },
                           { '?', 15, 15 }, { '[', 12, 12 }, { '\\', 14, 14 }, { ']', 13, 13 }, { '#', 12, 17 } };
    for (const Case& c : cases) {
        word_target& t = stage.targets[0];
        target_set_word_for_key(c.key, &t);
        ASSERT_NE(t.prompt.caption, nullptr);
        bool found = false;
        for (u32 r = c.first; r <= c.last; ++r) found |= t.prompt.caption == word_one_key_records[r].text;
        EXPECT_TRUE(found) << c.key;
    }
    // A letter takes the deck's next word; flag 0x100 is dropped in kana mode.
    word_target& t = stage.targets[1];
    minigame_word_deck_override(&minigame_word_deck[3], 1);
    target_set_word_for_key('A', &t);
    EXPECT_EQ(t.prompt.caption, minigame_word_deck[3].text);
    word_entry flagged = minigame_word_deck[5];
    flagged.flags = word_flag_no_caption_glyphs | 0x3;
    minigame_word_deck_override(&flagged, 1);
    typing_set_input_mode('K');
    target_set_word_for_key('A', &t);
    EXPECT_EQ(t.word_flags, 0x3);
}

// The keys that can start a unit, read from the kana table's own spellings rather than from the
// matcher: a unit's spellings, and a compound's first glyph's too (it may be typed split).
std::set<char> table_first_keys(u16 code) {
    std::set<char> keys;
    const auto add = [&](u16 c) {
        const kana_unit_record& r = kana_unit_table[c];
        for (u32 i = 0; i < u32(r.flags & kana_flag_count_mask) && i < 3; ++i) keys.insert(r.spellings[i][0]);
    };
    add(code);
    if (kana_unit_table[code].flags & kana_flag_compound) add(kana_unit_table[code].parts[0]);
    return keys;
}

// Two first units clash when both are the small tsu, or neither is and a key starts both.
bool table_units_clash(u16 a, u16 b) {
    if (a == kana_code_sokuon || b == kana_code_sokuon) return a == b;
    const std::set<char> ka = table_first_keys(a), kb = table_first_keys(b);
    for (char k : ka)
        if (kb.count(k)) return true;
    return false;
}

// Every word handed out is startable by a key that no other entry of the row needs.
TEST(TargetChooseWord, NoWordSharesAFirstKeyWithAnotherEntry) {
    struct Case { u16 held[3]; };
    const Case cases[] = {
        { { 145, 171, 175 } },   // か さ た: K C, S, T
        { { 123, 134, 144 } },   // あ え い
        { { 203, 190, 102 } },   // っ し しゃ
        { { 115, 140, 153 } },   // ちゃ は も
    };
    for (const Case& c : cases) {
        Stage stage(4);
        for (u32 round = 0; round < 40; ++round) {
            for (u32 e = 1; e < 4; ++e) g_target_slot_first_unit[0][e] = c.held[e - 1];
            word_target& t = stage.targets[0];
            target_choose_word(&t);
            const u16 unit = first_unit(t);
            ASSERT_NE(unit, 0);
            for (u32 e = 1; e < 4; ++e) {
                EXPECT_FALSE(table_units_clash(unit, c.held[e - 1])) << "unit " << unit << " vs " << c.held[e - 1];
            }
            EXPECT_EQ(g_target_slot_first_unit[0][0], unit);
            EXPECT_EQ(g_target_slot_active[0][0], 1u);
        }
    }
}

TEST(TargetChooseWord, SmallTsuClaimsOnlyAgainstAnotherSmallTsu) {
    Stage stage(3);
    struct Case { u16 held; u16 unit; u32 claimed; };
    const Case cases[] = {
        { 203, 203, 0 }, { 145, 203, 1 }, { 203, 145, 1 }, { 0, 145, 1 }, { 145, 149, 0 }, { 145, 148, 0 }, { 145, 123, 1 },
    };
    for (const Case& c : cases) {
        target_slots_reset();
        g_target_slot_first_unit[0][1] = c.held;
        EXPECT_EQ(target_first_key_claim(&stage.targets[0], c.unit), c.claimed) << c.held << " " << c.unit;
        EXPECT_EQ(g_target_slot_first_unit[0][0], c.claimed ? c.unit : 0);
    }
    // A target whose actor has no entry is checked but records nothing.
    target_slots_reset();
    stage.actors[2].target_index = -1;
    EXPECT_EQ(target_first_key_claim(&stage.targets[2], 145), 1u);
    for (u32 e = 0; e < target_table_size; ++e) EXPECT_EQ(g_target_slot_first_unit[0][e], 0);
}

TEST(TargetChooseWord, EmptyRangesAndBlockedDecksStillEnd) {
    Stage stage(2);
    // Mini game 17's list is empty: the range [0, 0) draws nothing and the deck's next word is used.
    stage.actors[0].word_class = word_class_minigame17;
    target_choose_word(&stage.targets[0]);
    EXPECT_NE(stage.targets[0].prompt.caption, nullptr);

    // A pick by rules in a category of size 0.
    word_source_choose(5, -2);
    EXPECT_EQ(g_word_source_kind, 2);
    word_source_choose(11, -2);
    word_source_choose(13, -2);

    // A boss sequence on stage 3, area 1 whose every word clashes: the skip ends with the deck.
    const word_entry clash = minigame_word_deck[1];   // り
    minigame_word_deck_override(&clash, 1);
    g_stage = 3;
    g_area = 1;
    g_stage_mode_flags = 0x104;
    g_word_source_kind = 2;
    g_word_source_fixed = 1;
    g_target_slot_first_unit[0][1] = clash.reading[0];
    target_choose_word(&stage.targets[0]);
    EXPECT_EQ(stage.targets[0].prompt.caption, clash.text);
    EXPECT_GT(g_word_sequence_pos, 0);
}

TEST(TargetChooseWord, KindsFollowTheActorAndTheTrainingStages) {
    Stage stage(2);
    // Hit points 1 make a short-word actor: kind 0; outside training a home key or the deck.
    stage.actors[0].word_class = word_class_has_target;
    stage.actors[0].hp = 1;
    g_typing_level = 0;
    std::set<std::string> seen;
    for (u32 i = 0; i < 40; ++i) {
        target_slots_reset();
        g_frame_count = i;
        target_choose_word(&stage.targets[0]);
        seen.insert(stage.targets[0].prompt.caption);
    }
    EXPECT_TRUE(stage.actors[0].word_class & word_class_short_word);
    EXPECT_TRUE(seen.count(word_one_key_records[0].text) || seen.count(word_one_key_records[1].text));
    EXPECT_GT(seen.size(), 2u);   // the other half of the draws go to the deck

    // On a training stage, kind 0 in romaji draws digits and symbols among the deck's words.
    g_stage = 7;
    g_area = 1;
    std::set<std::string> training;
    for (u32 i = 0; i < 60; ++i) {
        target_slots_reset();
        target_choose_word(&stage.targets[0]);
        training.insert(stage.targets[0].prompt.caption);
    }
    u32 one_key = 0;
    for (u32 r = 2; r < 18; ++r) one_key += training.count(word_one_key_records[r].text);
    EXPECT_GT(one_key, 3u);
}

TEST(WordSource, ChoiceFollowsStageAndItems) {
    Stage stage;
    struct Case { u32 flags; s32 category, index; s32 category_after, index_after; u32 flags_after; };
    const Case cases[] = {
        { 0x0, 0, 100, 0, 100, 0x0 },
        { 0x8, 0, 100, 4, -2, 0x8 },
        { 0x4, 0, 100, 6, -2, 0x104 },   // stage 1: list 6
        { 0x4, 3, 50, 3, 50, 0x4 },
    };
    for (const Case& c : cases) {
        g_stage_mode_flags = c.flags;
        word_source_choose(c.category, c.index);
        EXPECT_EQ(g_word_category, c.category_after);
        EXPECT_EQ(g_word_index, c.index_after);
        EXPECT_EQ(g_stage_mode_flags, c.flags_after);
    }
    // With the sequence running, the choice changes nothing.
    g_stage_mode_flags = 0x104;
    g_word_category = 9;
    word_source_choose(0, 100);
    EXPECT_EQ(g_word_category, 9);

    // A value index sets the kind by its class; a value taken as it is sets category 0.
    g_stage_mode_flags = 0;
    g_typing_level = 6;
    word_source_choose(-1, 10);
    EXPECT_EQ(g_word_category, 0);
    EXPECT_EQ(g_word_source_kind, 1);
    word_source_choose(2, 500);
    EXPECT_EQ(g_word_source_kind, 2);
    EXPECT_EQ(g_word_source_fixed, 0);

    // Stage 9, area 5 raises the event value and chooses nothing.
    g_stage = 9;
    g_area = 5;
    g_word_category = 3;
    word_source_choose(0, 100);
    EXPECT_EQ(g_event_value, 1u);
    EXPECT_EQ(g_word_category, 3);

    struct Mode { u32 game_mode; s8 course; s32 kind; };
    for (const Mode m : { Mode{ 1, 0, 4 }, Mode{ 4, 10, 3 }, Mode{ 4, 11, 4 }, Mode{ 4, 13, 6 }, Mode{ 4, 2, 5 },
                          Mode{ 7, 0, 5 }, Mode{ 11, 0, 6 }, Mode{ 0, 0, 3 } }) {
        g_game_mode = m.game_mode;
        g_course = m.course;
        g_stage_mode_flags = 0;
        word_source_mode_for_stage();
        EXPECT_EQ(g_word_source_kind, m.kind) << m.game_mode << "/" << int(m.course);
        EXPECT_EQ(g_stage_mode_flags, 0x104u);
        EXPECT_EQ(g_word_source_fixed, 1);
    }
}

} // namespace
