/*
 * Presents one table of word records as several indexed lists without copying any words. The first
 * count or get builds the category ranges; after that, each index is turned into a category and an
 * offset within it. The count functions and the look-up walk the categories by the same
 * conditions, and must go on doing so, or an index within the count would find no word. Table,
 * ranges and theme are shared by all the lists.
 */
#include "minigame_word_lists.h"

#include "word_deck.h"
#include "word_deck_deal.h"

namespace {

constexpr s32 game7_groups = 5;
constexpr s32 game13_others_per_category = 20;

// The ranges in categories are valid only while built is true, and belong to the table set here.
struct lists_state {
    const word_entry* table = minigame_word_deck;
    u32 capacity = word_deck_record_count + 1;
    const char* const* names = minigame_deck_category_names;
    word_deck_category categories[word_deck_max_categories] = {};
    u32 count = 0;
    bool built = false;
    u32 theme = 0;
};
lists_state g_lists;

void build() {
    if (g_lists.built) return;
    g_lists.count = word_deck_build_categories(g_lists.table, g_lists.capacity, g_lists.names, g_lists.categories);
    g_lists.built = true;
}

// Words of a category (without its title); 0 for a category that is missing or holds none.
s32 words_in(u32 c) {
    if (c >= g_lists.count) return 0;
    // Both ends are inclusive and first is the title, so first 100 and last 179 give 79 words.
    const s32 n = g_lists.categories[c].last - g_lists.categories[c].first;
    return n > 0 ? n : 0;
}
const word_entry* title_of(u32 c) { return c < g_lists.count ? &g_lists.table[g_lists.categories[c].first] : nullptr; }
// The k-th word of category c, wrapping round its words.
const word_entry* word_of(u32 c, s32 k) {
    const s32 n = words_in(c);
    if (n == 0 || k < 0) return nullptr;
    // The 1 steps over the title. With 50 words, k 60 wraps to 10 and reads first + 11.
    return &g_lists.table[g_lists.categories[c].first + 1 + k % n];
}

// Each group counts as 80 entries whatever its category holds, since word_of repeats words to fill
// it: three categories give 240, five or more give 400.
s32 game7_count() { return g_lists.count < u32(game7_groups) ? s32(g_lists.count) * minigame_word_group_size : game7_groups * minigame_word_group_size; }
s32 game9_count() {
    s32 n = 0;
    for (u32 c = 0; c < g_lists.count; ++c) n += words_in(c);
    return n;
}
// The modulo is taken at each read, so a theme may be set before the categories are built; the
// test avoids dividing by zero.
u32 theme_category() { return g_lists.count ? g_lists.theme % g_lists.count : 0; }
s32 game13_count() {
    if (g_lists.count == 0 || words_in(theme_category()) == 0) return 0;
    s32 others = 0;
    for (u32 c = 0; c < g_lists.count; ++c)
        if (c != theme_category() && words_in(c)) others += game13_others_per_category;
    // Six categories that all hold words give 80 + 5 * 20 = 180.
    return minigame_word_group_size + others;
}

} // namespace

s32 minigame_word_list_count(s32 category) {
    build();
    if (category == minigame7_word_category) return game7_count();
    if (category == minigame13_word_category) return game13_count();
    if (category >= minigame9_first_category && category <= minigame9_last_category) return game9_count();
    return 0;
}

const word_entry* minigame_word_list_get(s32 category, s32 index) {
    if (index < 0 || index >= minigame_word_list_count(category)) return nullptr;
    if (category == minigame7_word_category) {
        const u32 group = u32(index / minigame_word_group_size);
        const s32 k = index % minigame_word_group_size;
        // Index 85 is group 1 with k 5, which is that category's word 4 counted from 0.
        return k == 0 ? title_of(group) : word_of(group, k - 1);
    }
    if (category == minigame13_word_category) {
        const u32 theme = theme_category();
        if (index == 0) return title_of(theme);
        if (index < minigame_word_group_size) return word_of(theme, index - 1);
        // Index 125 leaves k 45; two other categories take 20 each, and word 5 of the third is
        // returned.
        s32 k = index - minigame_word_group_size;
        for (u32 c = 0; c < g_lists.count; ++c) {
            if (c == theme || !words_in(c)) continue;
            if (k < game13_others_per_category) return word_of(c, k);
            k -= game13_others_per_category;
        }
        return nullptr;
    }
    s32 k = index;
    for (u32 c = 0; c < g_lists.count; ++c) {
        if (k < words_in(c)) return word_of(c, k);
        k -= words_in(c);
    }
    return nullptr;
}

void minigame_word_list_set_theme(u32 theme) { g_lists.theme = theme; }

void minigame_word_list_use(const word_entry* table, u32 capacity, const char* const* names) {
    // Clears built and the theme as well, so the next look-up builds the ranges anew and a theme
    // has to be set after this call.
    g_lists = lists_state{};
    if (table && names) {
        g_lists.table = table;
        g_lists.capacity = capacity;
        g_lists.names = names;
    }
}
