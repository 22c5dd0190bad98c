// The word deck's deal. Stage play asks the deck for up to 115 words to give one target its
// word (random tries, then a walk down the range), so the deal must never run out: a used-up
// deal is dealt again from the same category rather than read past its end, and title words
// stay out of every deal.
#include "word_deck_deal.h"

#include "game_state.h"
#include "minigame_services.h"
#include "word_deck.h"
#include "wq_kernel.h"
#include "wq_math.h"

namespace {

struct deck_state {
    word_deck_category categories[word_deck_max_categories] = {};
    u32 category_count = 0;
    s32 category = -1;    // of the current deal
    s32 previous = -1;    // the category a new pick moves away from
    s32 order[word_deck_deal_size] = {};
    u32 count = 0;
    u32 next = 0;
    u32 seed = 1;
};

// The players' deck, and the demo's: the demo deals from a fixed seed of its own on every
// visit, so that a replayed demo shows the same words, and leaves the players' deal as it was.
deck_state g_play_deck;
deck_state g_demo_deck;
constexpr u32 demo_deck_seed = 0x5EED;
deck_state& current_deck() { return g_scene == scene_demo_play ? g_demo_deck : g_play_deck; }

struct deck_override {
    const word_entry* words = nullptr;   // tests and tools: dealt in order, round and round
    u32 count = 0;
    u32 next = 0;
};
deck_override g_override;

// trunc(30 x q x 0.85f), the float widened to double; clamped, as a sum from data might be
// anything.
s32 category_target(s32 sum, s32 records_less_one) {
    const s32 q = records_less_one > 0 ? sum / records_less_one : sum;
    const double t = 30.0 * double(q) * double(0.85f);
    if (t >= 2147483647.0) return 2147483647;
    if (t <= -2147483648.0) return -2147483647 - 1;
    return s32(t);
}

bool texts_equal(const char* a, const char* b) {
    if (!a || !b) return false;
    while (*a && *a == *b) {
        ++a;
        ++b;
    }
    return *a == *b;
}

// A category deals only when it holds a word besides its title.
bool dealable(s32 category) {
    deck_state& deck = current_deck();
    if (category < 0 || category >= s32(deck.category_count)) return false;
    const word_deck_category& c = deck.categories[category];
    return c.last > c.first;
}

s32 first_dealable() {
    deck_state& deck = current_deck();
    for (s32 c = 0; c < s32(deck.category_count); ++c)
        if (dealable(c)) return c;
    return -1;
}

// Ten shuffles of the category's words without the title; the first whose first thirty sum
// nearest the target is dealt.
void deal(s32 category) {
    deck_state& deck = current_deck();
    const s32 last_dealt = deck.count ? deck.order[deck.count - 1] : -1;
    deck.next = 0;
    deck.count = 0;
    deck.category = category;
    if (!dealable(category)) return;
    const word_deck_category& c = deck.categories[category];
    const s32 first = c.first + 1;
    const u32 words = u32(c.last - first + 1);
    const u32 take = words < word_deck_deal_size ? words : word_deck_deal_size;

    static s32 shuffled[word_deck_record_count];
    s64 best = 0;
    for (u32 t = 0; t < word_deck_order_tries; ++t) {
        shuffled_range(shuffled, first, c.last);
        s64 total = 0;
        for (u32 i = 0; i < take; ++i) total += s16(minigame_word_deck[shuffled[i]].value);
        const s64 distance = total > c.target ? total - c.target : c.target - total;
        // The first try is always kept, so a deal never keeps the order of an earlier one.
        if (t == 0 || distance < best) {
            best = distance;
            for (u32 i = 0; i < take; ++i) deck.order[i] = shuffled[i];
        }
    }
    deck.count = take;
    // A deal again of the same words does not open with the word that closed the last one.
    if (take > 1 && deck.order[0] == last_dealt) {
        deck.order[0] = deck.order[1];
        deck.order[1] = last_dealt;
    }
}

} // namespace

u32 word_deck_build_categories(const word_entry* table, u32 capacity, const char* const* names,
                               word_deck_category* out) {
    if (!table || !out || capacity == 0 || table[0].value == word_deck_end_value) return 0;
    u32 found = 0;
    const char* const* name = names ? names + 1 : nullptr;
    out[0] = { 0, 0, 0 };
    s32 sum = s16(table[0].value);
    u32 i = 1;
    for (; i < capacity && table[i].value != word_deck_end_value; ++i) {
        sum += s16(table[i].value);
        if (name && *name && found + 1 < word_deck_max_categories && texts_equal(table[i].text, *name)) {
            out[found].last = s32(i) - 1;
            out[found].target = category_target(sum, out[found].last - out[found].first);
            ++found;
            out[found] = { s32(i), s32(i), 0 };
            sum = 0;
            ++name;
        }
    }
    out[found].last = s32(i) - 1;
    out[found].target = category_target(sum, out[found].last - out[found].first);
    return found + 1;
}

void word_deck_seed(u32 seed) { current_deck().seed = seed; }

u32 word_deck_random() {
    deck_state& deck = current_deck();
    deck.seed = deck.seed * 214013u + 2531011u;
    return (deck.seed >> 16) & 0x7FFF;
}

s32 shuffled_range(s32* out, s32 first, s32 last) {
    if (!out || last < first) return 0;
    const s32 n = last - first + 1;
    for (s32 i = 0; i < n; ++i) out[i] = first + i;
    for (s32 i = 1; i < n; ++i) {
        const s32 j = s32(double(word_deck_random()) / 32767.0 * double(i + 1)) % (i + 1);
        const s32 t = out[i];
        out[i] = out[j];
        out[j] = t;
    }
    return 0;
}

void word_deck_init_seeded(u32 seed) {
    deck_state& deck = current_deck();
    deck.category_count = word_deck_build_categories(minigame_word_deck, word_deck_record_count + 1,
                                                       minigame_deck_category_names, deck.categories);
    deck.seed = seed;
    deck.count = 0;
    s32 category = -1;
    for (u32 n = 0; n < word_deck_category_tries && category < 0; ++n) {
        const s32 c = s32(word_deck_random() % word_deck_max_categories);
        if (dealable(c)) category = c;
    }
    if (category < 0) category = first_dealable();
    deck.previous = category;
    deal(category);
}

word_deck_deal_view word_deck_current_deal() {
    deck_state& deck = current_deck();
    return { deck.category, deck.count, deck.next, deck.order };
}

const word_deck_category* word_deck_categories() { return current_deck().categories; }

u32 word_deck_categories_found() { return current_deck().category_count; }

void minigame_word_deck_demo_deal() {
    if (g_scene != scene_demo_play) return;
    word_deck_init_seeded(demo_deck_seed);
}

void minigame_word_deck_init() { word_deck_init_seeded(wqGetTimeSec()); }

void minigame_word_deck_shuffle() {
    deck_state& deck = current_deck();
    if (deck.category_count == 0) word_deck_init_seeded(wqGetTimeSec());
    s32 category = deck.previous;
    for (u32 n = 0; n < word_deck_category_tries; ++n) {
        const s32 c = wqRand(0, 4);
        if (c != deck.previous && dealable(c)) {
            category = c;
            break;
        }
    }
    if (!dealable(category)) category = first_dealable();
    deck.previous = category;
    deck.count = 0;
    deal(category);
}

const word_entry* minigame_word_deck_next() {
    deck_state& deck = current_deck();
    if (g_override.words) {
        const word_entry* w = &g_override.words[g_override.next];
        g_override.next = (g_override.next + 1) % g_override.count;
        return w;
    }
    if (deck.category_count == 0) word_deck_init_seeded(wqGetTimeSec());
    if (deck.next >= deck.count) deal(deck.category);
    // Only a table without a word besides its titles leaves nothing to deal.
    if (deck.count == 0) return &minigame_word_deck[0];
    return &minigame_word_deck[deck.order[deck.next++]];
}

s32 minigame_word_deck_size() { return 99; }

void minigame_word_deck_override(const word_entry* words, u32 count) {
    g_override.words = words && count ? words : nullptr;
    g_override.count = words && count ? count : 0;
    g_override.next = 0;
}
