// The word deck's deal: its categories, picks and deals, the bounds of long runs of draws, and
// the words that stage play's word choice hands to a full target table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "game_state.h"
#include "minigame_services.h"
#include "stage_services.h"
#include "target_slots.h"
#include "typing_matcher.h"
#include "word_deck.h"
#include "word_deck_deal.h"
#include "word_source.h"
#include "wq_math.h"

namespace {

bool is_title(s32 record) {
    for (u32 c = 0; c < word_deck_categories_found(); ++c)
        if (word_deck_categories()[c].first == record) return true;
    return false;
}

s32 record_of(const word_entry* w) {
    const s32 r = s32(w - minigame_word_deck);
    return r >= 0 && r < s32(word_deck_record_count) ? r : -1;
}

s32 category_of(s32 record) {
    for (u32 c = 0; c < word_deck_categories_found(); ++c) {
        const word_deck_category& k = word_deck_categories()[c];
        if (record >= k.first && record <= k.last) return s32(c);
    }
    return -1;
}

TEST(WordDeckDeal, ShippedTableGivesFiveCategoriesWithTheirTargets) {
    word_deck_init_seeded(1);
    const word_deck_category expected[] = { { 0, 61, 1071 }, { 62, 121, 1096 }, { 122, 195, 1122 },
                                            { 196, 255, 1173 }, { 256, 316, 1045 } };
    ASSERT_EQ(word_deck_categories_found(), 5u);
    for (u32 c = 0; c < 5; ++c) {
        EXPECT_EQ(word_deck_categories()[c].first, expected[c].first) << c;
        EXPECT_EQ(word_deck_categories()[c].last, expected[c].last) << c;
        EXPECT_EQ(word_deck_categories()[c].target, expected[c].target) << c;
    }
    EXPECT_EQ(minigame_word_deck_size(), 99);
    minigame_word_deck_shuffle();
    for (u32 i = 0; i < 500; ++i) minigame_word_deck_next();
    EXPECT_EQ(minigame_word_deck_size(), 99);
}

// Small tables where the category walk could divide by zero, run past its table or miss a name.
TEST(WordDeckDeal, CategoriesOfOddTablesStayInBounds) {
    const auto w = [](u16 value, const char* text) { return word_entry{ value, 0, text, { 123 } }; };
    const word_entry adjacent[] = { w(20, "A"), w(30, "B"), w(40, "C"), w(50, "x"), w(0xFFFF, "") };
    const word_entry unended[] = { w(20, "A"), w(30, "x"), w(40, "B"), w(50, "y") };
    const word_entry only_end[] = { w(0xFFFF, "") };
    const char* const names[] = { "A", "B", "C", nullptr };
    const char* const missing[] = { "A", "Q", nullptr };
    const char* const too_many[] = { "A", "B", "C", "D", "E", "F", "G", nullptr };
    const word_entry many[] = { w(20, "A"), w(20, "B"), w(20, "C"), w(20, "D"), w(20, "E"), w(20, "F"), w(20, "G"), w(0xFFFF, "") };
    struct Case {
        const char* name;
        const word_entry* table;
        u32 capacity;
        const char* const* names;
        std::vector<word_deck_category> expected;
    };
    // A category's sum takes in the next title's value; a target is trunc(30 x q x 0.85f).
    const auto t = [](s32 q) { return s32(30.0 * q * double(0.85f)); };
    const Case cases[] = {
        // B and C follow at once: a one-record category takes its sum whole (20 + 30, then 40).
        { "adjacent", adjacent, 5, names, { { 0, 0, t(50) }, { 1, 1, t(40) }, { 2, 3, t(50) } } },
        { "no end record", unended, 4, names, { { 0, 1, t(90) }, { 2, 3, t(50) } } },
        { "name never found", adjacent, 5, missing, { { 0, 3, t(140 / 3) } } },
        { "no names", adjacent, 5, nullptr, { { 0, 3, t(140 / 3) } } },
        { "more names than categories", many, 8, too_many, { { 0, 0, t(40) }, { 1, 1, t(20) }, { 2, 2, t(20) }, { 3, 3, t(20) }, { 4, 6, t(40 / 2) } } },
        { "empty", only_end, 1, names, {} },
    };
    for (const Case& c : cases) {
        word_deck_category out[word_deck_max_categories] = {};
        ASSERT_EQ(word_deck_build_categories(c.table, c.capacity, c.names, out), c.expected.size()) << c.name;
        for (u32 k = 0; k < c.expected.size(); ++k) {
            EXPECT_EQ(out[k].first, c.expected[k].first) << c.name << " " << k;
            EXPECT_EQ(out[k].last, c.expected[k].last) << c.name << " " << k;
            EXPECT_EQ(out[k].target, c.expected[k].target) << c.name << " " << k;
        }
    }
}

TEST(WordDeckDeal, ShuffledRangeIsAPermutationThatReachesEveryOrder) {
    word_deck_seed(3);
    std::set<std::vector<s32>> orders;
    for (u32 n = 0; n < 600; ++n) {
        std::vector<s32> out(3, -1);
        shuffled_range(out.data(), 7, 9);
        orders.insert(out);
    }
    EXPECT_EQ(orders.size(), 6u);
    for (const auto& o : orders) EXPECT_EQ(std::set<s32>(o.begin(), o.end()), (std::set<s32>{ 7, 8, 9 }));

    s32 untouched[2] = { -5, -5 };
    shuffled_range(untouched, 4, 3);
    EXPECT_EQ(untouched[0], -5);
    shuffled_range(untouched, 4, 4);
    EXPECT_EQ(untouched[0], 4);
    EXPECT_EQ(untouched[1], -5);

    // The deck's generator: 15 bits, the same sequence from the same seed.
    word_deck_seed(77);
    std::vector<u32> a, b;
    for (u32 i = 0; i < 1000; ++i) a.push_back(word_deck_random());
    word_deck_seed(77);
    for (u32 i = 0; i < 1000; ++i) b.push_back(word_deck_random());
    EXPECT_EQ(a, b);
    EXPECT_LE(*std::max_element(a.begin(), a.end()), 32767u);
    EXPECT_GT(*std::max_element(a.begin(), a.end()), 30000u);
}

// After a pick the first thirty draws are thirty different non-title words of one category,
// the best of ten shuffles is no worse than the first, and two picks in a row differ.
TEST(WordDeckDeal, APickDealsThirtyDistinctWordsOfAnotherCategory) {
    for (u32 seed = 1; seed <= 40; ++seed) {
        word_deck_init_seeded(seed);
        wqRandomize(seed);
        s32 previous = word_deck_current_deal().category;
        for (u32 pick = 0; pick < 5; ++pick) {
            const u32 state = 1000 * seed + pick;
            word_deck_seed(state);
            minigame_word_deck_shuffle();
            const word_deck_deal_view deal = word_deck_current_deal();
            ASSERT_EQ(deal.count, 30u);
            EXPECT_NE(deal.category, previous) << seed;
            previous = deal.category;
            const word_deck_category& c = word_deck_categories()[deal.category];

            std::set<s32> seen;
            s32 total = 0;
            for (u32 i = 0; i < 30; ++i) {
                const s32 r = record_of(minigame_word_deck_next());
                ASSERT_GT(r, c.first) << "a title or another category";
                ASSERT_LE(r, c.last);
                seen.insert(r);
                total += minigame_word_deck[r].value;
            }
            EXPECT_EQ(seen.size(), 30u);

            word_deck_seed(state);
            std::vector<s32> first_try(size_t(c.last - c.first));
            shuffled_range(first_try.data(), c.first + 1, c.last);
            s32 first_total = 0;
            for (u32 i = 0; i < 30; ++i) first_total += minigame_word_deck[first_try[i]].value;
            EXPECT_LE(std::abs(total - c.target), std::abs(first_total - c.target)) << seed;
        }
    }
}

// The deck outlasts any number of draws: each deal is thirty words, dealt again from the same
// category when used up; no title, nothing outside the table, no word twice in a row; start-up
// and the deals again draw nothing from the shared generator.
TEST(WordDeckDeal, HundredThousandDrawsStayInTheDeal) {
    for (u32 seed : { 1u, 0x5EEDu, 0xFFFFFFFFu }) {
        wqRandomize(seed);
        const int shared_next = wqRand(0, 32767);
        wqRandomize(seed);
        word_deck_init_seeded(seed);
        const s32 category = word_deck_current_deal().category;
        ASSERT_GE(category, 0);
        std::set<s32> deal;
        s32 last = -1;
        for (u32 i = 0; i < 100000; ++i) {
            const s32 r = record_of(minigame_word_deck_next());
            ASSERT_GE(r, 0) << i;
            ASSERT_FALSE(is_title(r)) << i;
            ASSERT_EQ(category_of(r), category) << i;
            ASSERT_NE(r, last) << i;
            last = r;
            deal.insert(r);
            if (i % 30 == 29) {
                ASSERT_EQ(deal.size(), 30u) << i;
                deal.clear();
            }
        }
        EXPECT_EQ(wqRand(0, 32767), shared_next) << "the deck drew from the shared generator";
    }
}

// Sixteen live targets take 10,000 words through stage play's own word choice, each drawing
// up to 115 words from the deck: at no time do two targets show one word, and no target shows
// a title word. A new pick now and then, and both input modes.
TEST(WordDeckDeal, SixteenLiveTargetsNeverShareAWordOrShowATitle) {
    actor actors[target_table_size] = {};
    word_target targets[target_table_size] = {};
    for (u32 i = 0; i < target_table_size; ++i) {
        actors[i].target_index = s32(i);
        actors[i].task.owner = actor_tag_word_target;
        actors[i].hp = 5;
        actors[i].task.first_child = &targets[i].task;
        targets[i].task.parent = &actors[i].task;
        g_target_table[i] = &actors[i];
    }
    target_slots_reset();
    word_random_rings_reset();
    word_filter_add_keys(0, nullptr);
    g_word_source_kind = 2;
    g_word_source_fixed = 1;
    g_word_category = 0;
    g_shared_word_mode = 0;
    g_stage = 1;
    g_area = 0;
    g_stage_mode_flags = 0;
    minigame_word_deck_override(nullptr, 0);
    wqRandomize(11);
    word_deck_init_seeded(11);
    for (u32 i = 0; i < target_table_size; ++i) target_choose_word(&targets[i]);

    for (u32 n = 0; n < 10000; ++n) {
        if (n == 5000) typing_set_input_mode('K');
        if (n % 1000 == 999) minigame_word_deck_shuffle();
        const u32 e = u32(wqRand(0, 15));
        target_slot_clear(s32(e));
        target_choose_word(&targets[e]);
        std::set<std::string> shown;
        for (u32 i = 0; i < target_table_size; ++i) {
            ASSERT_NE(targets[i].prompt.caption, nullptr);
            const std::string text = targets[i].prompt.caption;
            ASSERT_TRUE(shown.insert(text).second) << "word " << n << ": two targets show " << i;
            for (u32 c = 0; c < word_deck_categories_found(); ++c)
                ASSERT_NE(text, minigame_word_deck[word_deck_categories()[c].first].text) << "word " << n;
        }
    }
    typing_set_input_mode('A');
    for (auto& e : g_target_table) e = nullptr;
}

} // namespace
