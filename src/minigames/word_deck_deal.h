// The word deck's deal: one themed category is picked and thirty of its words are dealt in a
// shuffled order whose values sum near the category's target. Every word request takes the
// next word of the deal; when the deal is used up the same category is dealt again, so a
// request never reads past the dealt words. Title words lead their categories and name them;
// they are never dealt. The callers' interface is in minigame_services.h.
#pragma once

#include "word_entry.h"
#include "wq_types.h"

constexpr u32 word_deck_deal_size = 30;             // words of one deal
constexpr u32 word_deck_max_categories = 5;
constexpr u32 word_deck_category_tries = 100;       // shared-generator draws for a new category
constexpr u32 word_deck_order_tries = 10;           // shuffles compared for one deal

struct word_deck_category {
    s32 first;    // the title word's record
    s32 last;     // the category's last record
    s32 target;   // the value sum that a deal of thirty aims at
};

// Reads the categories of a table of at most capacity records ending with a record of value
// 0xFFFF (a table without one ends at capacity): category 0 begins at record 0, category k at
// the first later record whose text equals names[k]; names ends with a null pointer. Returns
// the number of categories found, at most word_deck_max_categories.
u32 word_deck_build_categories(const word_entry* table, u32 capacity, const char* const* names,
                               word_deck_category* out);

// The deck's own 15-bit generator (0..32767), apart from the shared one so that dealing draws
// nothing that the replays' order depends on; the same sequence in both builds.
void word_deck_seed(u32 seed);
u32 word_deck_random();

// Writes first..last, each once, in a shuffled order into out (last - first + 1 values);
// writes nothing when last < first. Returns 0.
s32 shuffled_range(s32* out, s32 first, s32 last);

// Start-up with a given seed (minigame_word_deck_init seeds with the clock): the categories and
// a first deal, whose category comes from the deck's own generator.
void word_deck_init_seeded(u32 seed);

// The current deal, for tests and tools.
struct word_deck_deal_view {
    s32 category;          // -1 before start-up
    u32 count;             // words in the deal
    u32 next;              // position of the next word
    const s32* records;    // count record indices
};
word_deck_deal_view word_deck_current_deal();
const word_deck_category* word_deck_categories();   // word_deck_categories_found() entries
u32 word_deck_categories_found();
