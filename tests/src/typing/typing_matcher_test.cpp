/*
 * Drives the romaji and kana typing matcher key by key and checks the results, the shown text, the
 * learned spelling preferences and the key statistics. A Word owns a zero-terminated reading and
 * its prompt, while a Typist owns the context, feeds keys to the matcher and rebuilds the prompt
 * after each one. A result carries its kind in the high bits (0x10 miss, 0x20 prefix, 0x40
 * complete, 0x80 done) and the number of the matched choice in the low bits. Input mode, key
 * counters and game words are shared by the whole process, so tests that switch to kana mode set
 * romaji mode again before they end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "typing_matcher.h"

namespace {

// A word and its prompt; the prompt points into the reading, so a word is never copied.
struct Word {
    // Unit codes followed by a closing 0; it must not grow after construction, because the prompt
    // keeps a pointer to its storage.
    std::vector<u16> reading;
    typing_prompt prompt{};

    // The 0 is appended before the pointer is taken, since push_back may move the buffer. The text
    // is first built here without a context, in whatever input mode is in force at that moment.
    explicit Word(std::vector<u16> units) : reading(std::move(units)) {
        reading.push_back(0);
        typing_prompt_reset(&prompt);
        typing_prompt_set_word(&prompt, "", reading.data());
    }
    // Takes braced unit codes, and also the empty braces of Word empty{}, which give a reading
    // made of the terminator alone.
    Word(std::initializer_list<u16> units) : Word(std::vector<u16>(units)) {}
    Word(const Word&) = delete;
    Word& operator=(const Word&) = delete;
};

// One typist. Like the word panels, it rebuilds the shown text after every key, so that the
// statistics see the character the typist has to type next.
struct Typist {
    // Holds the working copy of the reading, the keys typed so far and the spelling preferences;
    // the preferences outlast a word, so one typist carries them from word to word.
    typing_context ctx{};

    // Has effects beyond this object: it sets the shared input mode, and initialising the context
    // zeroes the shared key counters. Creating a second typist in the middle of a test therefore
    // wipes the statistics of the first.
    explicit Typist(char mode = 'A') {
        typing_set_input_mode(mode);
        typing_context_init(&ctx);
    }
    // Detaches the previous word before attaching the new one, then rebuilds the text so that it
    // follows this typist's preferences and the current mode instead of the text built by the Word
    // constructor.
    void begin(Word& w) {
        typing_clear_word(&ctx);
        typing_begin_word(&ctx, &w.prompt);
        typing_prompt_build(&w.prompt, &ctx);
    }
    // The result is taken before the rebuild, so it was judged against the text as it stood when
    // the key was pressed.
    u8 key(Word& w, char k) {
        const u8 r = typing_input_key(&ctx, k);
        typing_prompt_build(&w.prompt, &ctx);
        return r;
    }
    std::vector<u8> type(Word& w, const std::string& keys) {
        std::vector<u8> results;
        for (char k : keys) results.push_back(key(w, k));
        return results;
    }
    // Returns a copy, which callers can keep while later keys rewrite the prompt's own buffer.
    std::string shown(Word& w) {
        typing_prompt_build(&w.prompt, &ctx);
        return w.prompt.text;
    }
    u16 pref(u16 code) const { return typing_spelling_pref_get(&ctx, code); }
};

// Every key was correct and the word was finished by the last one.
bool typed_whole(const std::vector<u8>& results) {
    // The last result must be exactly 0x80: a done result carries no choice number, so 0x40 or
    // 0x41 at the end means the word is still open.
    if (results.empty() || results.back() != typing_result_done) return false;
    for (u8 r : results) {
        // 0xE0 covers prefix, complete and done whatever the choice number is; a miss, 0x10, has
        // none of these bits.
        if (!(r & 0xE0)) return false;
    }
    return true;
}

// Writes the results as decimal numbers, so { 0x20, 0x80 } becomes "32 128 "; streaming u8 values
// directly would print them as characters.
std::string results_text(const std::vector<u8>& results) {
    std::string s;
    for (u8 r : results) s += std::to_string(r) + " ";
    return s;
}

// The key strings that type a unit standing alone, straight from the tables: its own spellings,
// and for a compound its first glyph's spellings followed by each spelling of the small kana.
std::vector<std::string> unit_key_strings(u16 code) {
    // For しゃ (102) this gives its own SHA and SYA, then the split forms such as SHILYA and SIXYA,
    // where し and the small ゃ each contribute any of their spellings.
    std::vector<std::string> keys;
    for (u8 i = 0; i < kana_unit_spelling_count(code); ++i) keys.push_back(kana_unit_spelling(code, i));
    if (kana_unit_is_compound(code)) {
        const u16 first = kana_unit_part(code, 0), second = kana_unit_part(code, 1);
        for (u8 i = 0; i < kana_unit_spelling_count(first); ++i) {
            for (u8 j = 0; j < kana_unit_spelling_count(second); ++j) {
                keys.push_back(std::string(kana_unit_spelling(first, i)) + kana_unit_spelling(second, j));
            }
        }
    }
    return keys;
}

// Each spelling gets a fresh typist, because typing one teaches a preference that would carry over
// into the next. The first letters gathered on the way then decide which single keys must be
// accepted.
TEST(TypingMatcher, EveryUnitAcceptsEverySpellingAndRefusesEveryOtherFirstKey) {
    for (u16 code = 1; code <= kana_glyph_last; ++code) {
        if (code == kana_code_sokuon) continue;   // never alone: see the doubling test
        Word w{ code };
        std::set<char> first_keys;
        for (const std::string& keys : unit_key_strings(code)) {
            first_keys.insert(keys[0]);
            Typist t;
            t.begin(w);
            const auto results = t.type(w, keys);
            EXPECT_TRUE(typed_whole(results)) << code << " " << keys << ": " << results_text(results);
        }
        // Tries each printable ASCII character, lower case included, so a letter in the wrong case
        // has to miss unless a spelling really starts with it.
        for (int k = 0x20; k <= 0x7E; ++k) {
            Typist t;
            t.begin(w);
            const u8 r = t.key(w, static_cast<char>(k));
            if (first_keys.count(static_cast<char>(k))) {
                EXPECT_TRUE(r & 0xE0) << code << " '" << char(k) << "'";
            } else {
                EXPECT_EQ(r, typing_result_miss) << code << " '" << char(k) << "'";
                EXPECT_EQ(t.ctx.cursor, 0) << code;
                EXPECT_EQ(t.ctx.typed_count, 0) << code;
            }
        }
    }
}

// For each first letter of a unit, collects the second letters its spellings allow and tries A to
// Z after it. しゃ after S allows H, Y and I, so the other 23 letters must miss.
TEST(TypingMatcher, AWrongSecondKeyIsRefusedAndChangesNothing) {
    for (u16 code = 1; code <= kana_glyph_last; ++code) {
        if (code == kana_code_sokuon) continue;
        const auto strings = unit_key_strings(code);
        std::set<char> firsts;
        for (const auto& s : strings) firsts.insert(s[0]);
        for (char f : firsts) {
            // Set when one letter alone is a full spelling, as N is for ん at the end of a word;
            // there is then no second key to refuse.
            bool completes = false;
            std::set<char> allowed;
            for (const auto& s : strings) {
                if (s[0] != f) continue;
                if (s.size() == 1) completes = true;
                else allowed.insert(s[1]);
            }
            if (completes) continue;   // the first key already finished the word
            Word w{ code };
            for (char k = 'A'; k <= 'Z'; ++k) {
                Typist t;
                t.begin(w);
                // Correct, and not yet the end (a split form may already have finished its first glyph).
                ASSERT_TRUE(t.key(w, f) & (typing_result_complete | typing_result_prefix)) << code << " " << f;
                // The snapshot is taken after the accepted first key, which may itself have moved
                // the cursor or changed a preference; only the second key must leave no trace.
                const typing_context before = t.ctx;
                const u8 r = t.key(w, k);
                if (allowed.count(k)) {
                    EXPECT_TRUE(r & 0xE0) << code << " " << f << k;
                    continue;
                }
                EXPECT_EQ(r, typing_result_miss) << code << " " << f << k;
                EXPECT_EQ(t.ctx.cursor, before.cursor) << code;
                EXPECT_STREQ(t.ctx.typed, before.typed) << code;
                EXPECT_EQ(0, std::memcmp(t.ctx.spelling_prefs, before.spelling_prefs, sizeof before.spelling_prefs)) << code;
            }
        }
    }
}

// Types っ by repeating the first letter of the next unit's spelling, and then by its own
// spellings. The closing あ shows that matching carries on correctly after the doubled unit.
TEST(TypingMatcher, SmallTsuDoublesTheFirstLetterOfEverySpellingOfTheNextUnit) {
    for (u16 next = 1; next <= kana_glyph_last; ++next) {
        if (next == kana_code_sokuon) continue;
        Word w{ kana_code_sokuon, next, 123 };   // っ, the unit, あ
        const auto strings = unit_key_strings(next);
        bool starts_with_l_or_x = false;
        for (const std::string& keys : strings) {
            starts_with_l_or_x |= keys[0] == 'L' || keys[0] == 'X';
            Typist t;
            t.begin(w);
            // For か spelled CA the keys are C + CA + A, that is CCAA: the first C is っ, CA is か
            // and the last A is あ.
            const auto results = t.type(w, keys.substr(0, 1) + keys + "A");
            EXPECT_TRUE(typed_whole(results)) << next << " " << keys << ": " << results_text(results);
        }
        // LTU and XTU, except before a unit spelled with L or X: there the doubled letter is a
        // complete choice and, being first, wins over the start of LTU.
        if (starts_with_l_or_x) continue;
        for (const char* own : { "LTU", "XTU" }) {
            Typist t;
            t.begin(w);
            const auto results = t.type(w, own + strings[0] + "A");
            EXPECT_TRUE(typed_whole(results)) << next << " " << own << ": " << results_text(results);
            // For っ, preference 0 stands for doubling, 1 for LTU and 2 for XTU.
            EXPECT_EQ(t.pref(kana_code_sokuon), own[0] == 'L' ? 1 : 2) << next;
        }
    }
}

TEST(TypingMatcher, SmallTsuDoublesLtuAndCa) {
    Word w{ 203, 145 };   // っか
    {
        Typist t;
        t.begin(w);
        // One K completes っ at once: the cursor moves to か with nothing typed there, so か still
        // needs its own full KA.
        EXPECT_EQ(t.key(w, 'K'), typing_result_complete | 0);
        EXPECT_EQ(t.ctx.cursor, 1);
        EXPECT_EQ(t.ctx.typed_count, 0);
        EXPECT_EQ(t.key(w, 'K'), typing_result_prefix);
        EXPECT_EQ(t.key(w, 'A'), typing_result_done);
    }
    {
        Typist t;
        t.begin(w);
        // The low bit names choice 1, LTU: two prefixes 0x21, then 0x41 when っ is complete and か
        // is still to come.
        EXPECT_EQ(t.type(w, "LTU"), (std::vector<u8>{ 0x21, 0x21, 0x41 }));
        EXPECT_EQ(t.pref(203), 1);
    }
    {
        Typist t;
        t.begin(w);
        // The choice number in the result differs from the stored preference here: doubling with C
        // reports 3, yet っ keeps 0. The letter is remembered by か instead, whose preference turns
        // to CA, so the doubled letter and the next unit stay in step.
        EXPECT_EQ(t.key(w, 'C'), typing_result_complete | 3);
        EXPECT_EQ(t.pref(203), 0);   // a doubling choice is stored as 0
        EXPECT_EQ(t.pref(145), 1);   // か becomes CA
        EXPECT_EQ(t.type(w, "CA"), (std::vector<u8>{ 0x21, 0x80 }));
        EXPECT_EQ(t.key(w, 'X'), typing_result_done);   // a finished word stays finished
    }
}

// Follows しゃ typed as one unit and as し plus small ゃ. Its choices are numbered SHA 0, SYA 1, then
// the split forms that start with SHI 2 and SI 3.
TEST(TypingMatcher, CompoundsTypedWholeOrSplit) {
    Word w{ 102, 123 };   // しゃ あ
    {
        Typist t;
        t.begin(w);
        EXPECT_EQ(t.type(w, "SHA"), (std::vector<u8>{ 0x20, 0x20, 0x40 }));
    }
    {
        Typist t;
        t.begin(w);
        // S alone still fits choice 0, so the first result is 0x20; Y rules out SHA and moves the
        // match to choice 1, giving 0x21 and then 0x41.
        EXPECT_EQ(t.type(w, "SYA"), (std::vector<u8>{ 0x20, 0x21, 0x41 }));
        EXPECT_EQ(t.pref(102), 1);
    }
    {
        Typist t;
        t.begin(w);
        EXPECT_EQ(t.type(w, "SHI"), (std::vector<u8>{ 0x20, 0x20, 0x42 }));
        // The copy now holds し and small ゃ, and the cursor stands on ゃ.
        EXPECT_EQ(t.ctx.reading[0], 190);
        EXPECT_EQ(t.ctx.reading[1], 198);
        EXPECT_EQ(t.ctx.reading[2], 123);
        EXPECT_EQ(t.ctx.cursor, 1);
        EXPECT_EQ(t.pref(102), 2);
        EXPECT_EQ(t.pref(190), 0);
        EXPECT_EQ(t.type(w, "XYAA"), (std::vector<u8>{ 0x21, 0x21, 0x41, 0x80 }));
    }
    {
        Typist t;
        t.begin(w);
        EXPECT_EQ(t.key(w, 'S'), 0x20);
        EXPECT_EQ(t.key(w, 'A'), typing_result_miss);   // SA is no spelling of しゃ
        EXPECT_EQ(t.type(w, "IXYAA"), (std::vector<u8>{ 0x43, 0x21, 0x21, 0x41, 0x80 }));
        EXPECT_EQ(t.pref(190), 1);   // the split form remembers SI for し
    }
}

// One ん situation: the keys, the result expected for each key, and the preference that typing them
// should leave behind.
struct NCase {
    const char* what;
    std::vector<u16> units;
    u16 pref;   // ん's preference before the word: 0 NN, 1 N
    const char* keys;
    std::vector<u8> results;
    u16 pref_after;
};

const u16 N = 202;
// With preference NN the first N before another unit is a held prefix, 0x20; with preference N it
// completes ん at once, 0x41, and a second N may still extend it to NN. Before な the split is
// settled late. In NNA the second N reports 0x40 for NN, but A then uses it as the start of NA,
// leaving N as the preference. In NNNA the third N gives the first two to ん and starts NA itself,
// leaving NN.
const NCase kNCases[] = {
    { "NN before a consonant", { N, 145 }, 0, "NNKA", { 0x20, 0x40, 0x20, 0x80 }, 0 },
    { "N before a consonant", { N, 145 }, 0, "NKA", { 0x20, 0x20, 0x80 }, 1 },
    { "NNA for n + na: the N does double duty", { N, 155 }, 0, "NNA", { 0x20, 0x40, 0x80 }, 1 },
    { "a third N makes n NN again before na", { N, 155 }, 1, "NNNA", { 0x41, 0x20, 0x20, 0x80 }, 0 },
    { "a final n takes one N", { N }, 0, "N", { 0x80 }, 1 },
    { "a second N on a finished word", { N }, 0, "NN", { 0x80, 0x80 }, 1 },
    { "NN before a consonant with preference N", { N, 145 }, 1, "NNKA", { 0x41, 0x40, 0x20, 0x80 }, 0 },
    { "NN before a vowel", { N, 123 }, 0, "NNA", { 0x20, 0x40, 0x80 }, 0 },
    { "NN before a vowel with preference N", { N, 123 }, 1, "NNA", { 0x41, 0x40, 0x80 }, 0 },
    { "N then a key n cannot take starts the next unit", { N, 123 }, 0, "NA", { 0x20, 0x80 }, 1 },
    { "N then Y before ya", { N, 182 }, 0, "NYA", { 0x20, 0x20, 0x80 }, 1 },
    { "NN then Y before nya", { N, 50 }, 0, "NNYA", { 0x20, 0x40, 0x20, 0x80 }, 1 },
    { "a wrong key after a held N", { N, 145 }, 0, "NXKA", { 0x20, 0x10, 0x20, 0x80 }, 1 },
    { "a wrong key is no second N", { N, 155 }, 1, "NNXA", { 0x41, 0x20, 0x10, 0x80 }, 1 },
    { "no N' spelling: the apostrophe is a miss", { N, 123 }, 0, "N'A", { 0x20, 0x10, 0x80 }, 1 },
};

TEST(TypingMatcher, SyllabicNRules) {
    for (const auto& c : kNCases) {
        Word w(c.units);
        Typist t;
        // Set before the word begins, so that the first build of the text already follows it.
        typing_spelling_pref_set(&t.ctx, N, c.pref);
        t.begin(w);
        // Compares the texts rather than the vectors, so a failure prints both result sequences in
        // readable numbers.
        EXPECT_EQ(results_text(t.type(w, c.keys)), results_text(c.results)) << c.what;
        EXPECT_EQ(t.pref(N), c.pref_after) << c.what;
    }
}

// A word with several key strings that must finish it, and one that must be refused at a known
// zero-based position.
struct WordCase {
    std::vector<u16> units;
    std::vector<const char*> accepted;
    const char* wrong;   // a spelling that must be refused
    int wrong_at;        // index of the key that misses
};

const WordCase kWords[] = {
    { { 147, 203, 165 }, { "KIPPU", "KILTUPU", "KIXTUPU" }, "KITPU", 2 },                          // きっぷ
    { { 145, 203, 175 }, { "KATTA", "CATTA", "KAXTUTA", "CALTUTA" }, "KATA", 3 },                  // かった
    { { 190, N, 128, N }, { "SHINBUN", "SINNBUNN", "SHINNBUN", "SINBUNN" }, "SHINBN", 5 },        // しんぶん
    { { 115, N, 148 }, { "CHANKO", "TYANNKO", "CYANCO", "TILYANKO", "CHIXYANNKO" }, "CHYANKO", 2 }, // ちゃんこ
    { { 122, 203, 165, N }, { "JUPPUN", "ZYUPPUNN", "JILYUXTUPUN", "JYUPPUN" }, "JUPUN", 3 },     // じゅっぷん
    { { 34, 178, 54, 178 }, { "GYUUNYUU", "GILYUUNIXYUU", "GIXYUUNILYUU" }, "GYUNYU", 3 },        // ぎゅうにゅう
    { { 148, N, 157, 191, 140 }, { "KONNICHIHA", "KONNNITIHA", "CONNICHIHA" }, "KONICHIHA", 3 }, // こんにちは
    { { 77, 203, 105 }, { "THISSHU", "TELIXTUSYU", "THISSYU", "TEXILTUSHU" }, "THISHU", 4 },      // てぃっしゅ
    { { 99, N }, { "FAN", "FWANN", "HULAN", "FUXANN" }, "FAA", 2 },                                // ふぁん
    { { 123, 302, 144, 205, 266 }, { "A I1!", "AI1!" }, "A 1", 2 },                                // あ　い１！
    { { 147, N, 134, N }, { "KINNENN", "KINNEN", "KINEN" }, "KIEN", 2 },                           // きんえん
    { { 89, 144, 160, 168, N }, { "VAIORIN", "VULAIORINN" }, "VIAORIN", 1 },                       // ヴぁいおりん
    { { 10, 134, 203, 177 }, { "DHUETTO", "DELYUEXTUTO" }, "DHUETO", 5 },                          // でゅえっと
};

TEST(TypingMatcher, WordsTypedInSeveralSpellingsFromStartToEnd) {
    for (const auto& c : kWords) {
        Word w(c.units);
        for (const char* keys : c.accepted) {
            Typist t;
            t.begin(w);
            const auto results = t.type(w, keys);
            EXPECT_TRUE(typed_whole(results)) << keys << ": " << results_text(results);
        }
        Typist t;
        t.begin(w);
        const auto results = t.type(w, c.wrong);
        // Stays at -1 when no key misses, so a wrong spelling that gets accepted also fails the
        // comparison below.
        int first_miss = -1;
        for (size_t i = 0; i < results.size() && first_miss < 0; ++i) {
            if (results[i] == typing_result_miss) first_miss = static_cast<int>(i);
        }
        EXPECT_EQ(first_miss, c.wrong_at) << c.wrong << ": " << results_text(results);
    }
}

// Typing exactly what is shown must finish every word, whatever the preferences: random words
// of every unit, with small tsu before some of them, under every preset.
TEST(TypingMatcher, TypingTheShownTextFinishesRandomWordsUnderEveryPreset) {
    // The fixed seed gives the same words on each run, and mt19937 with a plain remainder gives
    // the same sequence with any standard library, unlike the library's distributions.
    std::mt19937 random(12345);
    // Held by pointer because a Word can be neither copied nor moved, which a growing vector of
    // Words would need.
    std::vector<std::unique_ptr<Word>> words;
    for (int i = 0; i < 400; ++i) {
        std::vector<u16> units;
        const int length = 1 + static_cast<int>(random() % 10);
        for (int u = 0; u < length; ++u) {
            u16 code = static_cast<u16>(1 + random() % kana_glyph_last);
            // っ must be followed by another unit, so a drawn っ becomes ん here and っ is added only
            // in front of a unit. With at most 10 units and one っ before each, a word has no more
            // than 20 codes and stays under the 31-unit limit.
            if (code == kana_code_sokuon) code = N;
            if (random() % 5 == 0) units.push_back(kana_code_sokuon);
            units.push_back(code);
        }
        words.push_back(std::make_unique<Word>(units));
    }
    // The one extra round past the last preset uses the kunrei choices instead.
    for (u32 preset = 0; preset < typing_spelling_preset_count + 1; ++preset) {
        Typist t;
        if (preset == typing_spelling_preset_count) {
            typing_spelling_prefs_reset(&t.ctx, true);   // the kunrei choices
        } else {
            u16 table[kana_unit_count];
            // Loading null clears the uninitialised table first; a preset is a list of pairs that
            // changes just the units it names.
            typing_spelling_prefs_load(table, nullptr);
            typing_spelling_prefs_load(table, typing_spelling_preset(preset));
            typing_spelling_prefs_copy(&t.ctx, table);
        }
        for (auto& w : words) {
            t.begin(*w);
            // Copied before typing starts, since the prompt is rewritten after each key and may
            // change its spelling on the way.
            const std::string shown = t.shown(*w);
            const auto results = t.type(*w, shown);
            ASSERT_TRUE(typed_whole(results)) << "preset " << preset << " '" << shown << "': " << results_text(results);
        }
    }
}

struct ShownCase { std::vector<u16> units; const char* text; };

// Builds words against a context without typing them, so the text depends on the loaded
// preferences alone.
TEST(TypingPrompt, ShownRomajiFollowsPresetsAndKunrei) {
    const ShownCase preset1[] = {
        { { 190 }, "SI" }, { { 115 }, "TYA" }, { { 75 }, "TELYA" }, { { 112 }, "KULA" },
        { { 8 }, "DHI" }, { { 201 }, "JI" }, { { 97 }, "WHO" }, { { 203, 145 }, "KKA" }, { { 202 }, "NN" },
    };
    const ShownCase preset7[] = { { { 75 }, "TEXYA" }, { { 193 }, "XA" }, { { 9 }, "DEXYO" }, { { 19 }, "DYO" } };
    const ShownCase preset4[] = { { { 75 }, "THA" }, { { 112 }, "QA" } };
    const ShownCase preset5[] = { { { 97 }, "ULO" } };
    // The kunrei choices do not reach each related unit: しゅ becomes SYU and ん a single N, while しゃ
    // keeps SHA.
    const ShownCase kunrei[] = {
        { { 105 }, "SYU" }, { { 202, 145 }, "NKA" }, { { 190, 191, 192, 189, 201 }, "SITITUHUZI" }, { { 102 }, "SHA" },
    };
    // The preset value 99 is a marker of this test for the kunrei reset, not an index into the
    // presets.
    struct Set { u32 preset; const ShownCase* cases; size_t count; };
    const Set sets[] = {
        { 1, preset1, std::size(preset1) }, { 7, preset7, std::size(preset7) }, { 4, preset4, std::size(preset4) },
        { 5, preset5, std::size(preset5) }, { 99, kunrei, std::size(kunrei) },
    };
    for (const auto& s : sets) {
        Typist t;
        if (s.preset == 99) {
            typing_spelling_prefs_reset(&t.ctx, true);
        } else {
            u16 table[kana_unit_count] = {};
            typing_spelling_prefs_load(table, typing_spelling_preset(s.preset));
            typing_spelling_prefs_copy(&t.ctx, table);
        }
        for (size_t i = 0; i < s.count; ++i) {
            Word w(s.cases[i].units);
            typing_prompt_build(&w.prompt, &t.ctx);   // built with the typist's preferences, not typed
            EXPECT_STREQ(w.prompt.text, s.cases[i].text) << s.preset;
            EXPECT_EQ(w.prompt.text_length, std::strlen(s.cases[i].text));
            EXPECT_EQ(w.prompt.typed_length, 0);
        }
    }
    Word plain{ 190, 102 };
    EXPECT_STREQ(plain.prompt.text, "SHISHA");   // built without a context: the first spellings
}

// Types a word one way, then shows a second Word with the same units. The learned spelling must
// appear there, which proves that it lives in the context and not in the prompt. CCA works because
// っ stores doubling and か stores CA.
TEST(TypingPrompt, PreferencesAreLearnedFromTheKeysTyped) {
    struct LearnCase { std::vector<u16> units; const char* keys; const char* shown_after; };
    const LearnCase cases[] = {
        { { 102 }, "SYA", "SYA" },
        { { 145 }, "CA", "CA" },
        { { 190 }, "SI", "SI" },
        { { 203, 145 }, "CCA", "CCA" },
        { { 203, 145 }, "XTUKA", "XTUKA" },
        { { 102 }, "SHIXYA", "SHIXYA" },
        { { 115 }, "TILYA", "TILYA" },
        { { 112 }, "KWA", "KWA" },
        { { 202, 145 }, "NKA", "NKA" },
    };
    for (const auto& c : cases) {
        Typist t;
        Word first(c.units);
        t.begin(first);
        ASSERT_TRUE(typed_whole(t.type(first, c.keys))) << c.keys;
        Word again(c.units);
        t.begin(again);
        EXPECT_EQ(t.shown(again), c.shown_after) << c.keys;
    }
}

TEST(TypingPrompt, ShownTextFollowsTheKeysOfTheCurrentUnit) {
    Typist t;
    Word sha{ 102, 123 };
    t.begin(sha);
    EXPECT_EQ(t.shown(sha), "SHAA");
    t.type(sha, "SY");
    EXPECT_EQ(t.shown(sha), "SYAA");
    EXPECT_EQ(sha.prompt.typed_length, 2);

    Typist split;
    split.begin(sha);
    split.type(sha, "SHI");
    // After SHI the rest of the split unit is shown in its preferred spelling, LYA; the X typed
    // next switches that part to XYA without touching the keys already typed.
    EXPECT_EQ(split.shown(sha), "SHILYAA");
    EXPECT_EQ(sha.prompt.typed_length, 3);
    split.type(sha, "X");
    EXPECT_EQ(split.shown(sha), "SHIXYAA");
    EXPECT_EQ(sha.prompt.typed_length, 4);
    split.type(sha, "YAA");
    EXPECT_EQ(sha.prompt.typed_length, sha.prompt.text_length);   // a finished word is all typed

    Typist n;
    Word nka{ 202, 145 };
    n.begin(nka);
    n.type(nka, "N");
    EXPECT_EQ(n.shown(nka), "NNKA");   // the held N is shown as the start of NN
    EXPECT_EQ(nka.prompt.typed_length, 1);
    n.type(nka, "K");
    // K cannot extend ん, so the held N becomes the whole of ん and K starts か: the text shrinks
    // from NNKA to NKA while the typed length grows to 2.
    EXPECT_EQ(n.shown(nka), "NKA");
    EXPECT_EQ(nka.prompt.typed_length, 2);

    // Another word built with this context follows its preferences but shows nothing typed.
    Word other{ 202, 102 };
    typing_prompt_build(&other.prompt, &n.ctx);
    EXPECT_STREQ(other.prompt.text, "NSHA");
    EXPECT_EQ(other.prompt.typed_length, 0);
}

TEST(TypingPrompt, PreferenceEdges) {
    Typist t;
    // っ has the preferences 0 to 2, and a 3 is stored as 0.
    typing_spelling_pref_set(&t.ctx, 203, 3);
    EXPECT_EQ(t.pref(203), 0);
    typing_spelling_pref_set(&t.ctx, 203, 2);
    EXPECT_EQ(t.pref(203), 2);
    typing_spelling_pref_set(&t.ctx, 303, 1);   // ignored
    EXPECT_EQ(typing_spelling_pref_get(nullptr, 145), 0);
    EXPECT_EQ(typing_spelling_pref_get(&t.ctx, 303), 0);

    // A damaged saved preference shows the first spelling, and every spelling still types.
    typing_spelling_pref_set(&t.ctx, 145, 7);
    Word ka{ 145 };
    t.begin(ka);
    EXPECT_EQ(t.shown(ka), "KA");
    EXPECT_TRUE(typed_whole(t.type(ka, "CA")));

    typing_set_input_mode('K');
    typing_spelling_prefs_reset(&t.ctx, true);   // kana mode leaves the romaji preferences alone
    // The 1 was learned from the CA typed just above; the reset in kana mode must not replace it.
    EXPECT_EQ(t.pref(145), 1);
    typing_set_input_mode('A');
    typing_spelling_prefs_reset(&t.ctx, false);
    EXPECT_EQ(t.pref(145), 0);

    u16 table[kana_unit_count];
    // Fills the table with a value no pair uses, so an entry that was left alone can be told from
    // one that was written.
    for (auto& v : table) v = 5;
    // The pair for 400 names no unit and must be skipped without ending the list; { 0, 0 } ends
    // it, so the pair for 146 is not applied.
    const typing_spelling_pair pairs[] = { { 145, 1 }, { 400, 1 }, { 0, 0 }, { 146, 1 } };
    typing_spelling_prefs_load(table, pairs);
    EXPECT_EQ(table[145], 1);
    EXPECT_EQ(table[146], 5);   // after the end of the list
    typing_spelling_prefs_load(table, nullptr);
    EXPECT_EQ(table[145], 0);
}

// Counts go to the character expected next, not to the key pressed. Each step adds 1, even a frame
// without a key, and a miss adds 20 more: K goes 1, then 1 + 21 = 22, then 23 when it is typed.
// The miss on Q after that falls on A, giving 21.
TEST(TypingStats, StepsCountWaitingAndMissesOnTheExpectedCharacter) {
    Typist t;
    Word ka{ 145 };
    t.begin(ka);
    EXPECT_EQ(t.key(ka, 0), 0);   // a frame without a key counts as waiting
    EXPECT_EQ(g_typing_key_stats['K'], 1);
    EXPECT_EQ(t.key(ka, 'X'), typing_result_miss);
    EXPECT_EQ(g_typing_key_stats['K'], 22);   // the step's 1 and the miss's 20
    EXPECT_EQ(t.ctx.typed_count, 0);
    EXPECT_EQ(t.key(ka, 'K'), typing_result_prefix);
    EXPECT_EQ(g_typing_key_stats['K'], 23);
    EXPECT_EQ(t.key(ka, 'Q'), typing_result_miss);
    EXPECT_EQ(g_typing_key_stats['A'], 21);
    EXPECT_STREQ(t.ctx.typed, "K");

    // Counters are 16 bits wide and stop at 65535 instead of wrapping round.
    typing_miss_stats_add('Z', 70000);
    EXPECT_EQ(g_typing_key_stats['Z'], 65535);
    typing_miss_stats_add('Z', 1);
    EXPECT_EQ(g_typing_key_stats['Z'], 65535);
    typing_miss_stats_add(303, 1);   // ignored

    // Initialising any typist starts the shared counters again.
    Typist other;
    EXPECT_EQ(g_typing_key_stats['K'], 0);
}

TEST(TypingStats, TopWeakKeysAreTheLargestWithTheLowerIndexWinningTies) {
    typing_set_input_mode('A');
    // No typist is created in this test, so the shared counters have to be cleared by hand.
    typing_miss_stats_reset();
    const typing_weak_key* empty = typing_top_weak_keys();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(empty[i].count, 0);

    const u16 counts[][2] = { { 10, 5 }, { 20, 7 }, { 30, 7 }, { 40, 1 }, { 50, 9 }, { 60, 3 }, { 70, 2 }, { 200, 4 } };
    for (const auto& c : counts) typing_miss_stats_add(c[0], c[1]);
    // Of the eight counts the five largest remain in falling order; 20 and 30 tie at 7, so the
    // lower index comes first.
    const typing_weak_key expected[] = { { 50, 9 }, { 20, 7 }, { 30, 7 }, { 10, 5 }, { 200, 4 } };
    const typing_weak_key* top = typing_top_weak_keys();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(top[i].index, expected[i].index) << i;
        EXPECT_EQ(top[i].count, expected[i].count) << i;
    }
    typing_set_input_mode('K');   // only glyph codes count in kana mode
    top = typing_top_weak_keys();
    EXPECT_EQ(top[0].index, 200);
    EXPECT_EQ(top[1].count, 0);
    typing_set_input_mode('A');
}

// In kana mode the shown text is the sequence of keys, so typing it back must finish each unit.
TEST(TypingKana, EveryGlyphAndCompoundTypesWithItsKeyPair) {
    for (u16 code = 1; code <= kana_glyph_last; ++code) {
        Word w{ code };
        Typist t('K');
        t.begin(w);
        // Read after begin, because the Word was built before the typist switched to kana mode.
        const std::string keys = w.prompt.text;
        ASSERT_FALSE(keys.empty()) << code;
        const auto results = t.type(w, keys);
        EXPECT_TRUE(typed_whole(results)) << code << ": " << results_text(results);
        EXPECT_EQ(t.ctx.kana_glyphs_done, kana_unit_is_compound(code) ? 2 : 1) << code;

        Typist wrong('K');
        wrong.begin(w);
        // Picks a key sure to be wrong: Q, or W when the unit itself starts with Q in either case.
        const char miss = (keys[0] == 'Q' || keys[0] == 'q') ? 'W' : 'Q';
        EXPECT_EQ(wrong.key(w, miss), typing_result_miss) << code;
        EXPECT_EQ(wrong.ctx.kana_position, 0) << code;
    }
    typing_set_input_mode('A');
}

TEST(TypingKana, VoicingMarksSpacesAndTheEnd) {
    Typist t('K');
    Word ga_a{ 135, 123 };   // が あ
    t.begin(ga_a);
    EXPECT_STREQ(ga_a.prompt.text, "T@3");
    // The base key of が is accepted and reports complete, but the glyph is counted as done only
    // once the voicing mark @ has followed it.
    EXPECT_EQ(t.key(ga_a, 't'), typing_result_complete);   // lower case is the same key
    EXPECT_EQ(t.ctx.kana_glyphs_done, 0);
    EXPECT_EQ(typing_kana_glyphs_done(&ga_a.prompt, &t.ctx), 0);
    EXPECT_EQ(t.key(ga_a, '@'), typing_result_complete);
    EXPECT_EQ(typing_kana_glyphs_done(&ga_a.prompt, &t.ctx), 1);
    EXPECT_EQ(ga_a.prompt.typed_length, 2);
    EXPECT_EQ(t.key(ga_a, '3'), typing_result_done);
    EXPECT_EQ(t.key(ga_a, '3'), typing_result_done);

    Word spaced{ 123, 302, 144 };   // あ　い
    t.begin(spaced);
    EXPECT_STREQ(spaced.prompt.text, "3 E");
    // The space may be skipped: E is taken for い, and the passed space still counts as a glyph,
    // making three.
    EXPECT_EQ(t.type(spaced, "3E"), (std::vector<u8>{ 0x40, 0x80 }));
    EXPECT_EQ(t.ctx.kana_glyphs_done, 3);
    t.begin(spaced);
    t.ctx.kana_position = t.ctx.kana_glyphs_done = 0;
    EXPECT_EQ(t.type(spaced, "3 E"), (std::vector<u8>{ 0x40, 0x40, 0x80 }));

    Word kya{ 40, 276 };   // きゃ ￥
    t.begin(kya);
    EXPECT_STREQ(kya.prompt.text, "G'\\");
    // The display text in kana mode is the reading, two bytes for each glyph, so きゃ￥ takes six
    // bytes while its key text has three characters.
    EXPECT_STREQ(typing_prompt_text(&kya.prompt), "\x82\xab\x82\xe1\x81\x8f");

    // Kana statistics count the glyph being typed.
    t.begin(ga_a);
    t.ctx.kana_position = t.ctx.kana_glyphs_done = 0;
    typing_miss_stats_reset();
    t.key(ga_a, 0);
    t.key(ga_a, 'X');
    // The index is the glyph code here: 1 for the frame without a key, then 1 + 20 for the miss.
    EXPECT_EQ(g_typing_key_stats[135], 22);
    typing_set_input_mode('A');
    EXPECT_EQ(typing_kana_glyphs_done(&ga_a.prompt, &t.ctx), 0);   // romaji mode has no glyph count
}

TEST(TypingKana, OneKeyTextReportsTwoInGameMode8Area5) {
    u32 game_mode = 8;
    u16 area = 5;
    // Stores pointers to the locals above, so changing area later is seen at the next build. The
    // pointers must be cleared before this function returns, or they would outlive the locals.
    g_typing_game_words = { &game_mode, &area };
    typing_set_input_mode('K');
    Word ka{ 145 };
    EXPECT_EQ(ka.prompt.text_length, 2);
    area = 4;
    typing_prompt_build(&ka.prompt, nullptr);
    EXPECT_EQ(ka.prompt.text_length, 1);
    g_typing_game_words = {};
    typing_set_input_mode('A');
}

TEST(TypingContext, WordsAttachAndDetach) {
    // An unknown mode falls back to romaji; the function returns the mode now in force.
    EXPECT_EQ(typing_set_input_mode('x'), 'A');
    EXPECT_EQ(typing_set_input_mode('K'), 'K');
    typing_set_input_mode('A');

    Typist t;
    EXPECT_EQ(t.ctx.prompt, &typing_prompt_empty);
    EXPECT_EQ(typing_input_key(&t.ctx, 'A'), 0);   // no word: nothing happens, no word is "done"
    EXPECT_EQ(typing_input_key(nullptr, 'A'), 0);

    Word ka{ 145 };
    t.begin(ka);
    typing_begin_word(&t.ctx, nullptr);   // ignored
    EXPECT_EQ(t.ctx.prompt, &ka.prompt);
    t.key(ka, 'K');
    typing_clear_word(&t.ctx);
    EXPECT_EQ(t.ctx.typed_count, 0);
    EXPECT_EQ(t.ctx.reading[0], 0);
    EXPECT_EQ(typing_input_key(&t.ctx, 'A'), 0);

    Word empty{};
    t.begin(empty);
    // The two empty cases differ: with no word attached a key returns 0, while an attached empty
    // reading is already finished and returns done.
    EXPECT_EQ(t.key(empty, 'A'), typing_result_done);   // an attached word with no units is done

    typing_prompt set{};
    typing_prompt_reset(&set);
    typing_prompt_set_word(&set, nullptr, ka.reading.data());   // both are needed
    EXPECT_STREQ(set.text, "");
    const char* caption = "\x89\xc8";
    typing_prompt_set_word(&set, caption, ka.reading.data());
    // Both sides are const char pointers, so this compares addresses: the prompt keeps the
    // caller's caption rather than a copy, and the caption must live as long as the prompt uses
    // it.
    EXPECT_EQ(set.caption, caption);
    EXPECT_STREQ(typing_prompt_text(&set), "KA");
}

TEST(TypingContext, ReadingsAreBoundedAndTheLongestFitsWhole) {
    // Readings are cut at 31 units.
    Word long_word(std::vector<u16>(40, 123));
    EXPECT_EQ(long_word.prompt.text_length, 31);
    Typist t;
    t.begin(long_word);
    const auto results = t.type(long_word, std::string(31, 'A'));
    EXPECT_TRUE(typed_whole(results));

    // 31 compounds, each split and shown in its longest form: the copy grows to 62 units and
    // the text to 186 characters, all inside their buffers.
    Word chas(std::vector<u16>(31, 115));
    Typist s;
    typing_spelling_pref_set(&s.ctx, 115, 3);   // CHI + small ゃ
    typing_spelling_pref_set(&s.ctx, 198, 1);   // XYA
    s.begin(chas);
    std::string longest;
    for (int i = 0; i < 31; ++i) longest += "CHIXYA";
    EXPECT_EQ(s.shown(chas), longest);
    EXPECT_EQ(chas.prompt.text_length, 186);
    EXPECT_TRUE(typed_whole(s.type(chas, longest)));
    // Splitting turns each of the 31 units into two codes, filling indexes 0 to 61, with the
    // terminator at 62.
    EXPECT_EQ(s.ctx.reading[61], 198);
    EXPECT_EQ(s.ctx.reading[62], 0);

    typing_set_input_mode('K');
    Word kana_long(std::vector<u16>(40, 40));   // きゃ: four keys and four bytes each
    // The 40 units are cut to 31; each gives two key characters, so 62 in all, and two double-byte
    // glyphs, so 124 bytes of display text.
    EXPECT_EQ(kana_long.prompt.text_length, 31 * 2);
    EXPECT_EQ(std::strlen(typing_prompt_text(&kana_long.prompt)), 31u * 4);
    typing_set_input_mode('A');
}

TEST(TypingFirstKeys, FirstKeysAndDisjointUnits) {
    u8 keys[typing_first_keys_size];
    typing_unit_first_keys(102, keys);   // SHA SYA SHI SI
    // The first byte is the number of entries and the letters follow, one for each choice in
    // order, with repeats kept: しゃ gives 4 and then S four times.
    EXPECT_EQ(keys[0], 4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(keys[i], 'S');
    typing_unit_first_keys(115, keys);   // CHA TYA CYA CHI TI
    EXPECT_EQ(std::string(reinterpret_cast<char*>(keys + 1), keys[0]), "CTCCT");
    typing_unit_first_keys(0, keys);
    EXPECT_EQ(keys[0], 0);
    typing_unit_first_keys(303, keys);
    EXPECT_EQ(keys[0], 0);

    EXPECT_EQ(typing_units_keys_disjoint(145, 148), 0);   // か こ share K
    EXPECT_EQ(typing_units_keys_disjoint(145, 171), 1);   // か さ
    EXPECT_EQ(typing_units_keys_disjoint(148, 216), 0);   // こ (CO) and Ｃ share C
    // Unit 0 has no first keys, so it shares none with any unit and counts as disjoint.
    EXPECT_EQ(typing_units_keys_disjoint(0, 145), 1);

    typing_set_input_mode('K');
    typing_unit_first_keys(145, keys);
    EXPECT_EQ(keys[0], 1);
    EXPECT_EQ(keys[1], 'T');
    typing_unit_first_keys(240, keys);   // ａ: its key upper-cased
    EXPECT_EQ(keys[1], 'A');
    // が starts with the base key of か and differs only in the mark typed after it, so the two are
    // not disjoint in kana mode.
    EXPECT_EQ(typing_units_keys_disjoint(145, 135), 0);   // か が: both on T
    typing_set_input_mode('A');
}

} // namespace
