// The phrase quiz's word source and meanings over our phrase table.
#include <cstring>

#include "phrase_texts.h"
#include "romaji_reading.h"
#include "wq_kernel.h"

namespace {

// The twelve phrases of eight words are numbered straight through, 0 to 95, so an index is phrase
// * 8 + word.
constexpr u32 total = phrase_text_count * phrase_length;
word_entry entries[total];
// Static storage starts at zero, so every word begins as not yet built; a refused word is
// remembered and traced only once.
u8 states[total];   // 0 not yet, 1 ready, 2 refused

// The phrases as their enemies carry them: built once, kept for the captions' pointers.
word_entry phrase_words[phrase_text_count];
char phrase_captions[phrase_text_count][phrase_caption_size];
u8 phrase_states[phrase_text_count];

// Appends a text when it fits with room for the ending 0; 0 when it does not.
u32 append(char* to, u32& length, const char* text) {
    const u32 n = u32(std::strlen(text));
    // At most 127 bytes fit before the ending 0. A refused text leaves the caption as it was, so
    // the caller must collect the results.
    if (length + n >= phrase_caption_size) return 0;
    std::memcpy(to + length, text, n + 1);
    length += n;
    return 1;
}

} // namespace

s32 phrase_word_count() { return s32(total); }

const word_entry* phrase_word_entry(s32 index) {
    if (index < 0 || index >= s32(total)) return nullptr;
    if (states[index] == 0) {
        // Index 19, for example, is phrase 2, word 3.
        const phrase_chunk& c = phrase_texts[u32(index) / phrase_length].words[u32(index) % phrase_length];
        entries[index].text = c.text;
        entries[index].value = u16(6 * std::strlen(c.romaji));
        const u32 ok = romaji_reading(c.romaji, entries[index].reading, word_reading_size);
        states[index] = ok ? 1 : 2;
        if (!ok) wqTrace("phrase word %d: the reading \"%s\" does not convert\n", index, c.romaji);
    }
    return states[index] == 1 ? &entries[index] : nullptr;
}

const char* phrase_meaning(s32 question_id, u32 short_table) {
    if (question_id < 0) return nullptr;
    // Any word's id finds its phrase's meaning: 16 to 23 all give entry 2.
    const u32 entry = u32(question_id) / phrase_length;
    if (entry >= (short_table ? phrase_short_count : phrase_text_count)) return nullptr;
    return phrase_texts[entry].meaning;
}

u32 phrase_layout_show(quiz_phrase& shown, s32 question_id) {
    // Clearing first leaves the slots past the eighth word empty and gives each caption below its
    // ending 0, since strncpy adds none to a text of 127 bytes or more.
    std::memset(&shown, 0, sizeof shown);
    shown.question_id = -1;
    // Only the first word's id is accepted: 16 shows phrase 2, while 17 leaves the id at -1.
    if (question_id < 0 || question_id % s32(phrase_length) != 0 || question_id >= s32(total)) return 0;
    const phrase_text& p = phrase_texts[u32(question_id) / phrase_length];
    shown.first_word = question_id;
    shown.question_id = question_id;
    shown.word_count = s32(phrase_length);
    for (u32 k = 0; k < phrase_length; ++k) {
        shown.marked[k] = p.words[k].marked;
        std::strncpy(shown.captions[k], p.words[k].text, phrase_caption_size - 1);
    }
    return 1;
}

// Joins the phrase's eight texts into one caption on the first call and returns the kept entry
// afterwards.
const word_entry* phrase_target_word(s32 phrase) {
    if (phrase < 0 || phrase >= s32(phrase_text_count)) return nullptr;
    if (phrase_states[phrase] == 0) {
        // Refused until proven otherwise: only the success branch below changes this, so a phrase
        // that fails is not built again.
        phrase_states[phrase] = 2;
        char* caption = phrase_captions[phrase];
        u32 length = 0;
        u32 fits = 1;
        const word_entry* marked = nullptr;
        caption[0] = 0;
        for (u32 k = 0; k < phrase_length; ++k) {
            const s32 index = phrase * s32(phrase_length) + s32(k);
            const phrase_chunk& c = phrase_texts[phrase].words[k];
            if (c.marked) {
                // Null when the reading does not convert, which refuses the whole phrase below.
                marked = phrase_word_entry(index);
                fits &= append(caption, length, "\x81\x75");   // the corner brackets
                fits &= append(caption, length, c.text);
                fits &= append(caption, length, "\x81\x76");
            } else {
                fits &= append(caption, length, c.text);
            }
        }
        if (marked && fits) {
            // The copy takes over the marked word's value and reading; only the copy's text is
            // then pointed at the joined caption.
            phrase_words[phrase] = *marked;
            phrase_words[phrase].text = caption;
            phrase_states[phrase] = 1;
        } else {
            wqTrace("phrase %d: no marked word to type or its caption is too long\n", phrase);
        }
    }
    return phrase_states[phrase] == 1 ? &phrase_words[phrase] : nullptr;
}
