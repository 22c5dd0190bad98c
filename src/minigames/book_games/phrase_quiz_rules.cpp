// Rules of phrase quiz survival.
#include "phrase_quiz_rules.h"

#include <cstring>

void phrase_quiz_begin(phrase_quiz_state& s, s32 lives) {
    std::memset(&s, 0, sizeof s);
    s.last_lives = lives;
    // No question has id -1, so even phrase 0 counts as new on the first frame.
    s.last_question = -1;
}

// The phrase is stored before the lives are compared, so a life lost in the frame a new phrase
// appears is charged to that phrase. Until a life is lost, each new phrase overwrites the same
// slot.
void phrase_quiz_watch(phrase_quiz_state& s, const quiz_phrase& shown, s32 lives) {
    if (shown.question_id >= 0 && shown.question_id != s.last_question) {
        if (s.lives_lost < phrase_history_size) {
            missed_phrase& m = s.history[s.lives_lost];
            m.question_id = shown.question_id;
            m.word_count = shown.word_count < 0 ? 0 : shown.word_count > s32(phrase_words_max) ? s32(phrase_words_max) : shown.word_count;
            std::memcpy(m.marked, shown.marked, sizeof m.marked);
            std::memcpy(m.captions, shown.captions, sizeof m.captions);
            for (auto& c : m.captions) c[phrase_caption_size - 1] = 0;
        }
        s.last_question = shown.question_id;
    }
    if (lives < s.last_lives) {
        s.last_lives = lives;
        // Moving to the next slot is what fixes the phrase; after the fifth, nothing more is
        // stored.
        if (s.lives_lost < phrase_history_size) ++s.lives_lost;
    }
}

// Limits are inclusive and count 60 frames a second: 2400 frames is 40 seconds and grade 0, 2401
// is grade 1.
s32 phrase_quiz_grade(s32 frames) {
    if (frames <= 2400) return 0;
    if (frames <= 3000) return 1;
    if (frames <= 5400) return 2;
    if (frames <= 14400) return 3;
    return 4;
}

namespace {

// Bytes of the first n characters of t (two-byte characters whole), and whether more follow.
u32 take_chars(const char* t, s32 n) {
    u32 b = 0;
    // Checking the second byte keeps a lone lead byte at the end from stepping over the ending 0.
    for (s32 i = 0; i < n && t[b]; ++i) b += (u8(t[b]) >= 0x81 && t[b + 1]) ? 2 : 1;
    return b;
}

u32 line_of(const char* t, char* out) {
    // The longest line is 16 * 2 bytes, 2 for the comma and the ending 0: 35.
    u32 b = take_chars(t, phrase_meaning_line_chars);
    if (t[b] == '\x81' && t[b + 1] == '\x41') b += 2;   // the comma may close a full line
    std::memcpy(out, t, b);
    out[b] = 0;
    return b;
}

} // namespace

void phrase_meaning_lines(const char* meaning, char* line1, char* line2) {
    line1[0] = line2[0] = 0;
    if (!meaning) return;
    const u32 used = line_of(meaning, line1);
    // A meaning of 26 two-byte characters splits into 16 and 10; a shorter one that fits the first
    // line leaves this one empty.
    line_of(meaning + used, line2);
}
