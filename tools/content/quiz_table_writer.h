// Writes "quiz.bin" (src/minigames/quiz_table_format.h) from quiz_content.h: the text goes
// from UTF-8 to code page 932 by iconv (by the system's code pages where a Windows test writes
// the pack), the readings from hiragana to kana-unit codes (a kana
// with a small ゃ ゅ ょ after it becomes its compound). Content that does not fit its fields or
// has a character without a unit is refused with an exception naming it.
#pragma once
#include "content_linkage.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "../fixtures/hab_writer.h"
#include "quiz_content.h"
#include "quiz_table_format.h"
#include "typing_kana_table.h"

namespace wqcontent {

#ifdef _WIN32
// Turns the quiz content into the bytes of one pack item. quizTablePackItem takes them from
// quizTableFile, which lays out the tables built by quizTables; each word record there comes from
// quizRecord, which converts the text with utf8ToCp932 and passes the converted reading to
// quizReading for its unit codes. The platform decides which utf8ToCp932 is built, and both throw
// when a conversion fails. An exception at any step leaves no partial file behind.
WQ_CONTENT std::string utf8ToCp932(const std::string& utf8) {
    // Question records have an empty reading, and MultiByteToWideChar fails on a length of zero.
    if (utf8.empty()) return std::string();
    const int n = int(utf8.size());
    // UTF-8 spends at least one byte on each UTF-16 unit, so n units are enough.
    std::wstring wide(std::size_t(n), L'\0');
    const int chars = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), n, wide.data(), n);
    std::string out(std::size_t(chars) * 2 + 4, '\0');
    BOOL lossy = FALSE;
    // Invalid UTF-8 leaves chars at 0 and skips this call. WC_NO_BEST_FIT_CHARS makes a character
    // missing from the code page set lossy, where a look-alike could otherwise slip in.
    const int bytes = chars > 0 ? WideCharToMultiByte(932, WC_NO_BEST_FIT_CHARS, wide.data(), chars, out.data(),
                                                      int(out.size()), nullptr, &lossy)
                                : 0;
    if (bytes <= 0 || lossy) throw std::runtime_error("quiz: cannot convert \"" + utf8 + "\"");
    out.resize(std::size_t(bytes));
    return out;
}
#else
WQ_CONTENT std::string utf8ToCp932(const std::string& utf8) {
    const iconv_t converter = iconv_open("CP932", "UTF-8");
    if (converter == iconv_t(-1)) throw std::runtime_error("quiz: no UTF-8 to CP932 converter");
    std::string out(utf8.size() * 2 + 4, '\0');
    char* in_at = const_cast<char*>(utf8.data());
    std::size_t in_left = utf8.size();
    char* out_at = out.data();
    std::size_t out_left = out.size();
    const std::size_t r = iconv(converter, &in_at, &in_left, &out_at, &out_left);
    // Closed before the result is checked, so that the throw below does not leak the converter.
    iconv_close(converter);
    if (r == std::size_t(-1) || in_left != 0) throw std::runtime_error("quiz: cannot convert \"" + utf8 + "\"");
    // Cuts the unused tail: one kana of three bytes gets a buffer of 10, fills 2, and leaves 8.
    out.resize(out.size() - out_left);
    return out;
}
#endif

// Kana-unit codes of a code page 932 reading, ended by 0.
WQ_CONTENT std::vector<std::uint16_t> quizReading(const std::string& sjis, const std::string& what) {
    std::vector<std::uint16_t> codes;
    // Takes the bytes in pairs, so every character must be two bytes long; an odd byte at the end
    // is left for the check after the loop.
    for (std::size_t i = 0; i + 1 < sjis.size(); i += 2) {
        const std::uint16_t glyph = kana_glyph_from_sjis(sjis.c_str() + i, nullptr);
        if (glyph == kana_not_found) throw std::runtime_error("quiz: a reading character has no unit in \"" + what + "\"");
        // The kana before and this small kana make a compound when the table has one.
        bool joined = false;
        // A compound replaces the code before it, so two characters become one unit: with a
        // compound for きょ in the table, きょう gives two codes. A small kana without a match stays a
        // unit of its own.
        for (std::uint16_t c = 1; !codes.empty() && !joined && c <= kana_compound_last; ++c) {
            if (kana_unit_part(c, 0) != codes.back() || kana_unit_part(c, 1) != glyph) continue;
            codes.back() = c;
            joined = true;
        }
        if (!joined) codes.push_back(glyph);
    }
    if (sjis.size() % 2) throw std::runtime_error("quiz: a reading holds a one-byte character in \"" + what + "\"");
    // The 1 keeps room for the closing 0.
    if (codes.size() + 1 > quiz_record_reading_size) throw std::runtime_error("quiz: reading too long in \"" + what + "\"");
    codes.push_back(0);
    return codes;
}

// The record starts zeroed and the text must leave at least one byte free, so the stored text
// always ends in a zero.
WQ_CONTENT quiz_word_record quizRecord(const char* text, const char* reading) {
    quiz_word_record r{};
    const std::string t = utf8ToCp932(text);
    if (t.size() + 1 > quiz_record_text_size) throw std::runtime_error(std::string("quiz: text too long: ") + text);
    std::memcpy(r.text, t.data(), t.size());
    const std::vector<std::uint16_t> codes = quizReading(utf8ToCp932(reading), text);
    std::memcpy(r.reading, codes.data(), codes.size() * 2);
    // codes includes the closing 0, so the value is 10 plus 9 per unit: three units give 37, an
    // empty reading 10.
    r.value = std::uint16_t(10 + 9 * (codes.size() - 1));
    return r;
}

// kind decides which vector is filled: words for quiz_kind_words, values for quiz_kind_values. The
// other stays empty.
struct QuizTable {
    std::uint32_t id, kind;
    std::vector<quiz_word_record> words;
    std::vector<std::uint16_t> values;
};

WQ_CONTENT std::vector<QuizTable> quizTables() {
    std::vector<QuizTable> tables;
    QuizTable words{ quiz_table_picture_words, quiz_kind_words, {}, {} };
    QuizTable pictures{ quiz_table_picture_index, quiz_kind_values, {}, {} };
    const auto& questions = quiz::pictureQuestions();
    for (std::size_t g = 0; g < questions.size(); ++g) {
        const quiz::Question& q = questions[g];
        if (q.answers.empty()) throw std::runtime_error(std::string("quiz: no answers for ") + q.text);
        // Each question takes nine records, itself and then eight answers, so question g starts at
        // record 9 * g.
        words.words.push_back(quizRecord(q.text, ""));
        for (std::size_t i = 0; i < 8; ++i) {
            // Fewer than eight answers repeat from the first: three give 0 1 2 0 1 2 0 1. Any
            // beyond the eighth are not written.
            const quiz::Answer& a = q.answers[i % q.answers.size()];
            words.words.push_back(quizRecord(a.text, a.reading));
        }
        pictures.values.push_back(std::uint16_t(g));
    }
    tables.push_back(words);
    tables.push_back(pictures);
    for (int n = 1; n <= 4; ++n) {
        QuizTable cards{ std::uint32_t(quiz_table_cards_1 + n - 1), quiz_kind_words, {}, {} };
        for (const quiz::CardAnswer& answer : quiz::cardAnswers(n)) {
            if (answer.pieces.empty() || answer.pieces.size() > std::size_t(n * n))
                throw std::runtime_error("quiz: a card answer does not fit its grid");
            // Each answer fills exactly n * n records, padded with question marks: seven pieces on
            // the 3 x 3 grid get two.
            for (int k = 0; k < n * n; ++k) {
                if (std::size_t(k) < answer.pieces.size()) cards.words.push_back(quizRecord(answer.pieces[k].text, answer.pieces[k].reading));
                else cards.words.push_back(quizRecord("？", ""));
            }
        }
        tables.push_back(cards);
    }
    return tables;
}

WQ_CONTENT std::vector<std::uint8_t> quizTableFile() {
    const std::vector<QuizTable> tables = quizTables();
    // Room for the header and all entries is reserved first, so the records appended below start
    // right after them.
    std::vector<std::uint8_t> out(sizeof(quiz_file_header) + tables.size() * sizeof(quiz_table_entry));
    quiz_file_header header{ quiz_file_magic, quiz_file_version, std::uint32_t(tables.size()), 0 };
    std::memcpy(out.data(), &header, sizeof header);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const QuizTable& t = tables[i];
        const std::uint32_t count = std::uint32_t(t.kind == quiz_kind_words ? t.words.size() : t.values.size());
        // The offset is the file's size before this table's records are added, so the entry has to
        // be made before the insert.
        const quiz_table_entry e{ t.id, t.kind, count, std::uint32_t(out.size()) };
        std::memcpy(out.data() + sizeof header + i * sizeof e, &e, sizeof e);
        const std::uint8_t* bytes = t.kind == quiz_kind_words ? reinterpret_cast<const std::uint8_t*>(t.words.data())
                                                              : reinterpret_cast<const std::uint8_t*>(t.values.data());
        // quiz_record_size must equal the size of the vector's element for this kind, or the copy
        // would run short or past the end.
        out.insert(out.end(), bytes, bytes + std::size_t(count) * quiz_record_size(t.kind));
    }
    return out;
}

WQ_CONTENT wqfix::HabItemInput quizTablePackItem() { return { quiz_file_name, quizTableFile() }; }

}  // namespace wqcontent
