// Passage layout: markup, wrapping, the three line spacers and the re-spacing of readings.
#include "passage_layout.h"

#include <cstring>

namespace {

bool starts_with(const char* t, const char* code) { return std::strncmp(t, code, std::strlen(code)) == 0; }

// The codes are compared as raw bytes. The build loop steps over each with a fixed count, 2 or 4,
// which must match the length given here.
const char code_paragraph[] = "\x81\x4f";
const char code_page[] = "\x81\x93\x82\x6f";
const char code_centred[] = "\x81\x93\x82\x62";
const char code_indent[] = "\x81\x90";
const char code_space[] = "\x81\x40";

// Read afresh on each call, so widths measured before a change of input mode are stale until
// minigame3_respace_readings measures them again.
bool kana_mode() { return g_typing_input_mode == 'K'; }

// Sums, targets and start points are whole screen units, truncated at every step; spacing is
// fractional.
s32 whole(f32 v) { return s32(v); }

passage_page* page_at(passage_layout& layout, s32 page) {
    return page >= 0 && page < s32(passage_pages_max) ? &layout.pages[page] : nullptr;
}

// Widths and character counts of the caption row and the reading row over the same words, first to
// last.
struct row_sum {
    s32 first;     // first indent word
    s32 last;      // last word (inclusive)
    s32 s_caption, n_caption;
    s32 s_reading, n_reading;
};

// The line's first indent word: the first with the indent flag, else word 0.
s32 first_indent_word(const passage_page& p, s32 line) {
    for (s32 j = 0; j < p.word_counts[line]; ++j)
        if (p.words[line][j].flags & passage_flag_indent) return j;
    return 0;
}

row_sum sum_line(const passage_page& p, s32 line, s32 from) {
    row_sum r{ from, p.word_counts[line] - 1, 0, 0, 0, 0 };
    for (s32 j = from; j <= r.last; ++j) {
        const passage_word& w = p.words[line][j];
        // The gap after a word belongs to the caption row only; the reading sum leaves it out,
        // just as place_row does.
        r.s_caption = whole(f32(r.s_caption) + w.caption_width + w.trailing_gap);
        r.n_caption += w.caption_chars;
        r.s_reading = whole(f32(r.s_reading) + w.reading_width);
        r.n_reading += w.reading_chars;
    }
    return r;
}

// Places one row from x with spacing e from word `first` to `last`.
void place_row(passage_page& p, s32 line, s32 first, s32 last, bool caption, s32 x, f32 e) {
    // Writes only the fields of the row asked for, so the readings can be spaced again while the
    // captions stay where they are.
    const f32 w = caption ? passage_caption_char_width : passage_reading_char_width();
    f32 pen = f32(x);
    for (s32 j = first; j <= last; ++j) {
        passage_word& word = p.words[line][j];
        if (caption) {
            word.caption_spacing = e, word.caption_x = pen;
            // Every character advances the pen by its width plus e, and the result is cut to a
            // whole unit per word: at a width of 20 and e = 1.5, three characters move it by 64,
            // not 64.5. A gap after the word takes one more e.
            pen = f32(whole(pen + (e + w) * f32(word.caption_chars)));
            if (word.trailing_gap > 0.0f) pen = f32(whole(pen + word.trailing_gap + e));
        } else {
            word.reading_spacing = e, word.reading_x = pen;
            pen = f32(whole(pen + (e + w) * f32(word.reading_chars)));
        }
    }
}

bool line_exists(passage_layout& layout, s32 page, s32 line) {
    const passage_page* p = page_at(layout, page);
    return p && line >= 0 && line < s32(passage_lines_max) && p->word_counts[line] > 0;
}

// A row of one character (N - 1 = 0) or none gets spacing 0 rather than a division by zero.
f32 spread(s32 room, s32 gaps) { return gaps > 0 ? f32(room) / f32(gaps) : 0.0f; }

f32 min_f(f32 a, f32 b) { return a < b ? a : b; }

void measure(passage_word& w, const typing_context* context) {
    // The prompt is built first because the reading's length comes out of it, and it depends on
    // the input mode. The caption's width does not, so it is left alone.
    typing_prompt_build(&w.prompt, context);
    w.reading_chars = passage_reading_chars(w.prompt);
    w.reading_width = f32(w.reading_chars) * passage_reading_char_width();
}

void space_line_readings(passage_layout& layout, s32 page, s32 line) {
    const passage_page& p = layout.pages[page];
    const s32 n = p.word_counts[line];
    if (n <= 0) return;
    // Chooses the spacer from the flags stored on the words, since the line flags of the build are
    // gone by now. The centred flag is looked for on the first word, the paragraph end on the
    // last. The 0 restricts the spacer to the reading row.
    if (p.words[line][0].flags & passage_flag_centred) passage_space_centred(layout, page, line, 0);
    else if (p.words[line][n - 1].flags & passage_flag_paragraph_end) passage_space_paragraph_end(layout, page, line, 0);
    else passage_space_justified(layout, page, line, 0);
}

} // namespace

f32 passage_reading_char_width() { return kana_mode() ? passage_kana_char_width : passage_romaji_char_width; }

s32 passage_caption_chars(const char* caption) {
    s32 n = 0;
    // A byte from 0x81 up takes the next one with it as one character. If the next is the
    // terminator it counts alone, so the walk cannot step past the end of the string.
    for (const u8* t = reinterpret_cast<const u8*>(caption); *t; ++n) t += (*t >= 0x81 && t[1]) ? 2 : 1;
    return n;
}

s32 passage_reading_chars(const typing_prompt& prompt) {
    if (!kana_mode()) return prompt.text_length;
    return passage_caption_chars(typing_prompt_text(&prompt));
}

// The first box is the top left corner and the second the bottom right, each given by its centre
// and size. With x0 = 100, w0 = 40, x39 = 500 and w39 = 40, left is 100 - 20 + 16 = 96 and the
// line width 520 - 96 - 16 = 408. The height, less 8, is shared by four line pitches.
passage_area passage_area_from_corners(s32 x0, s32 y0, s32 w0, s32 h0, s32 x39, s32 y39, s32 w39, s32 h39) {
    passage_area a{};
    a.left = x0 - w0 / 2 + 16;
    a.top = y0 - h0 / 2 + 16;
    a.line_width = x39 + w39 / 2 - a.left - 16;
    a.line_pitch = (y39 + h39 / 2 - a.top - 8) / 4;
    return a;
}

void passage_space_centred(passage_layout& layout, s32 page, s32 line, s32 rows) {
    if (!line_exists(layout, page, line)) return;
    passage_page& p = layout.pages[page];
    const row_sum r = sum_line(p, line, 0);
    const passage_area& a = layout.area;
    // Row 0 is the captions and row 1 the readings; with rows 0 the loop starts at 1 and leaves
    // the captions untouched. The other two spacers do the same.
    for (s32 row = rows ? 0 : 1; row < 2; ++row) {
        const bool caption = row == 0;
        const s32 s = caption ? r.s_caption : r.s_reading;
        const s32 n = caption ? r.n_caption : r.n_reading;
        const f32 w = caption ? passage_caption_char_width : passage_reading_char_width();
        // Each row is stretched to 1.2 times its natural width, but not past the line less 46, and
        // never below its own sum. Ten characters of width 20 on a line of 600 aim for 240: the 40
        // to spare goes over 9 gaps, and the row starts 180 in.
        s32 t = whole(min_f(f32(n) * w * 1.2f, f32(a.line_width - 46)));
        if (t < s) t = s;
        place_row(p, line, 0, r.last, caption, a.left + (a.line_width - t) / 2, spread(t - s, n - 1));
    }
}

void passage_space_justified(passage_layout& layout, s32 page, s32 line, s32 rows) {
    if (!line_exists(layout, page, line)) return;
    passage_page& p = layout.pages[page];
    // Words before the indent word keep the places the build gave them; only the rest is
    // stretched. The row starts at that word's stored x, so the x must be set before this runs.
    const s32 fi = first_indent_word(p, line);
    const row_sum r = sum_line(p, line, fi);
    const passage_area& a = layout.area;
    for (s32 row = rows ? 0 : 1; row < 2; ++row) {
        const bool caption = row == 0;
        const s32 x0 = whole(caption ? p.words[line][fi].caption_x : p.words[line][fi].reading_x);
        const s32 s = caption ? r.s_caption : r.s_reading;
        const s32 n = caption ? r.n_caption : r.n_reading;
        // The room is what remains from x0 to the right margin. It turns negative when a row is
        // wider than that, as with one overlong word on its own line, and the negative spacing
        // then draws the characters together.
        place_row(p, line, fi, r.last, caption, x0, spread(a.line_width - (x0 - a.left) - s, n - 1));
    }
}

void passage_space_paragraph_end(passage_layout& layout, s32 page, s32 line, s32 rows) {
    if (!line_exists(layout, page, line)) return;
    passage_page& p = layout.pages[page];
    const s32 fi = first_indent_word(p, line);
    const row_sum r = sum_line(p, line, fi);
    const passage_area& a = layout.area;
    // Both rows aim for one width, taken from the wider of them, so that caption and reading end
    // close together. Sums of 100 and 150 with no gaps aim for 180 if the line has room: the
    // caption row spreads 80 and the reading row 30.
    const bool by_reading = r.s_reading > r.s_caption;
    const s32 s_by = by_reading ? r.s_reading : r.s_caption;
    const f32 natural = by_reading ? f32(r.n_reading) * passage_reading_char_width() : f32(r.n_caption) * passage_caption_char_width;
    const s32 x0 = whole(p.words[line][fi].caption_x);
    s32 t = whole(min_f(natural * 1.2f, f32(a.line_width - (x0 - a.left))));
    // The target is never below the wider sum, so t - s below cannot be negative and a last line
    // is not squeezed.
    if (t < s_by) t = s_by;
    for (s32 row = rows ? 0 : 1; row < 2; ++row) {
        const bool caption = row == 0;
        const s32 s = caption ? r.s_caption : r.s_reading;
        const s32 n = caption ? r.n_caption : r.n_reading;
        const s32 start = whole(caption ? p.words[line][fi].caption_x : p.words[line][fi].reading_x);
        // Divided by N, not N - 1: the last character keeps a gap after it too.
        place_row(p, line, fi, r.last, caption, start, spread(t - s, n));
    }
}

s32 passage_layout_build(passage_layout& layout, const passage_area& area, passage_entry_fn entry, s32 entry_limit,
                         const typing_context* context) {
    std::memset(&layout, 0, sizeof layout);
    layout.area = area;
    // After the clearing every slot would name entry 0; -1 marks the ones that hold no placed
    // word.
    for (passage_page& pg : layout.pages)
        for (auto& line : pg.words)
            for (passage_word& w : line) w.index = -1;
    if (!entry) return 0;

    const f32 left = f32(area.left);
    const f32 right = f32(area.left + area.line_width);
    // line_flags describe the line being filled, while word_flags wait for the next word placed
    // and are then cleared. k counts the words on the line, c its characters with leading spaces,
    // and p is the page.
    u16 line_flags = 0, word_flags = 0;
    s32 k = 0, c = 0, p = 0;
    f32 pen_x = left, pen_y = f32(area.top), indent = 0.0f;
    bool nl = false, np = false;
    passage_word* previous = nullptr;

    // Spaces the line at index line_count, so it must run before that count moves on. An empty
    // line is ignored by the spacers.
    auto close_line = [&](bool at_end) {
        passage_page& pg = layout.pages[p];
        const s32 line = pg.line_count;
        if (line_flags & passage_flag_centred) passage_space_centred(layout, p, line, 1);
        else if (at_end || (line_flags & (passage_flag_paragraph | passage_flag_page))) passage_space_paragraph_end(layout, p, line, 1);
        else passage_space_justified(layout, p, line, 1);
    };

    bool ended = false;
    // The passage ends at the limit, or earlier at the first entry that is null or has no text.
    for (s32 i = 0; i < entry_limit && !ended; ++i) {
        const word_entry* e = entry(i);
        if (!e || !e->text) break;
        const char* t = e->text;
        f32 gap = 0.0f;
        // Each pass carries out a pending break, then handles one markup code or the word itself.
        // A continue stays with the same entry, with t already past the codes read; placing the
        // word leaves the loop for the next entry.
        for (u32 guard = 0;; ++guard) {
            if (guard > 64) { ended = true; break; }   // markup cannot repeat forever; a bound all the same
            if (nl || np) {
                close_line(false);
                // Only a paragraph or page break clears the flags and the indent. A plain wrap
                // keeps them, so the lines that follow start under the indent.
                if (line_flags & (passage_flag_paragraph | passage_flag_page)) line_flags = 0, pen_x = left, indent = 0.0f;
            }
            if (nl) {
                passage_page& pg = layout.pages[p];
                // A full page turns straight into a page break in the same pass, before any word
                // could be written past the last line.
                if (++pg.line_count >= s32(passage_lines_max)) np = true;
                k = 0, c = 0, nl = false;
                pen_x = left + indent;
                pen_y += f32(area.line_pitch);
            }
            if (np) {
                // A page code can interrupt a line that holds words and is not counted yet. After
                // a line break k is 0 and the line has been counted above.
                if (k > 0) ++layout.pages[p].line_count;
                if (++p >= s32(passage_pages_max)) { ended = true; break; }
                k = 0, c = 0, np = false;
                pen_x = left + indent;
                pen_y = f32(area.top);
            }
            passage_page& pg = layout.pages[p];
            if (starts_with(t, code_paragraph)) {
                line_flags |= passage_flag_paragraph, word_flags |= passage_flag_paragraph, t += 2;
                // The word before the code closes its paragraph. The flag is kept on the word so
                // that later re-spacing knows its line as a last line.
                if (previous) previous->flags |= passage_flag_paragraph_end;
                // Without words on the line there is nothing to break, so a code at the start of a
                // line leaves no blank line. The page code below likewise skips no page while the
                // current one is empty.
                if (k > 0) nl = true;
                continue;
            }
            if (starts_with(t, code_page)) {
                line_flags |= passage_flag_page, word_flags |= passage_flag_page, t += 4;
                nl = false;
                if (previous) previous->flags |= passage_flag_paragraph_end;
                if (pg.line_count > 0 || k > 0) np = true;
                continue;
            }
            if (starts_with(t, code_centred)) {
                line_flags |= passage_flag_centred, word_flags |= passage_flag_centred, t += 4;
                continue;
            }
            if (starts_with(t, code_indent)) {
                line_flags |= passage_flag_indent, word_flags |= passage_flag_indent, t += 2;
                // The indent is the width of the characters so far on this line: after two, later
                // lines start two character widths in. The pen itself does not move here.
                indent = f32(c) * passage_caption_char_width;
                continue;
            }
            if (starts_with(t, code_space)) {
                // Leading spaces shift the word and count as characters, so an indent code after
                // them includes them.
                pen_x += passage_caption_char_width, ++c, t += 2;
                continue;
            }

            // The word itself: trailing full-width spaces widen the gap after it.
            size_t length = std::strlen(t);
            if (length > passage_caption_size - 1) length = passage_caption_size - 1;
            while (length >= 2 && std::memcmp(t + length - 2, code_space, 2) == 0) length -= 2, gap += passage_trailing_space_gap;
            const s32 line = pg.line_count;
            // The slot is filled before it is known whether the word fits. If it does not,
            // word_counts is not raised and index stays -1, so the leftover is not part of the
            // line, and the next pass fills a new slot.
            passage_word& w = pg.words[line][k];
            w = passage_word{};
            w.index = -1;
            std::memcpy(w.caption, t, length);
            for (u32 u = 0; u + 1 < word_reading_size && e->reading[u]; ++u) w.reading[u] = e->reading[u];
            typing_prompt_reset(&w.prompt);
            typing_prompt_set_word(&w.prompt, w.caption, w.reading);
            w.caption_chars = passage_caption_chars(w.caption);
            w.caption_width = f32(w.caption_chars) * passage_caption_char_width;
            measure(w, context);

            // The wider of caption and reading decides the word's room, so neither row runs into
            // the next word.
            f32 box = w.caption_width > w.reading_width ? w.caption_width : w.reading_width;
            // A word wider than the whole line goes on an empty line of its own.
            if (pen_x + box > right && k > 0) {
                nl = true;
                gap = 0.0f;
                // Trailing spaces are measured again on the next pass.
                continue;
            }
            // A gap that would cross the right margin is dropped rather than wrapping the word.
            // Otherwise it widens the box and so moves the next word.
            if (pen_x + box + gap > right) gap = 0.0f;
            else box += gap;
            c += w.caption_chars;
            ++pg.word_counts[line];
            w.caption_x = w.reading_x = pen_x;
            w.caption_y = pen_y;
            w.reading_y = pen_y + (kana_mode() ? passage_kana_reading_drop : passage_romaji_reading_drop);
            w.flags = word_flags;
            w.trailing_gap = gap;
            w.index = i;
            word_flags = 0;
            previous = &w;
            ++k;
            pen_x += box;
            // The break is only noted here and carried out when another entry follows, so a
            // passage ending on a full line gets no empty line after it.
            if (k >= s32(passage_words_max)) nl = true;
            break;
        }
    }

    if (previous) previous->flags |= passage_flag_paragraph_end;
    // Here p is one past the last page, reached when the text did not fit. The pages are already
    // closed, and going on would index outside the array.
    if (p >= s32(passage_pages_max)) {
        layout.page_count = s32(passage_pages_max);
        return layout.page_count;
    }
    // Spaced before it is counted, as line_count is still this line's index. A break left pending
    // by the last word is not carried out.
    close_line(true);
    if (k > 0) ++layout.pages[p].line_count;
    layout.page_count = (layout.pages[p].line_count > 0 || k > 0) ? p + 1 : p;
    return layout.page_count;
}

void minigame3_respace_readings(passage_layout& layout, s32 page, s32 line, s32 word, const typing_context* context) {
    passage_page* p = page_at(layout, page);
    if (!p || line < 0) return;
    for (s32 l = line; l < p->line_count && l < s32(passage_lines_max); ++l) {
        // Words before the given one keep their prompt and measure on the first line; later lines
        // are measured from word 0. Other pages are not touched.
        for (s32 j = l == line ? word : 0; j < p->word_counts[l]; ++j) measure(p->words[l][j], context);
        // Runs once the line's words are all measured, because the spacing depends on their sum.
        // It moves every reading from the line's starting word on, also those not measured again.
        space_line_readings(layout, page, l);
    }
}
