// Word entries of our passages, converted from their romaji once and kept.
#include <cstring>

#include "passage_texts.h"
#include "romaji_reading.h"
#include "wq_kernel.h"

namespace {

struct converted {
    word_entry entries[passage_chunks_max];
    u8 state[passage_chunks_max];   // 0 not yet, 1 ready, 2 refused
};
converted cache[passage_text_count];

} // namespace

s32 passage_word_count(s32 passage) {
    if (passage < 0 || passage >= s32(passage_text_count)) return 0;
    const u32 n = passage_texts[passage].count;
    return s32(n < passage_chunks_max ? n : passage_chunks_max);
}

const word_entry* passage_word_entry(s32 passage, s32 index) {
    if (index < 0 || index >= passage_word_count(passage)) return nullptr;
    converted& c = cache[passage];
    if (c.state[index] == 0) {
        const passage_chunk& chunk = passage_texts[passage].chunks[index];
        word_entry& e = c.entries[index];
        e.text = chunk.text;
        e.flags = 0;
        const u32 ok = romaji_reading(chunk.romaji, e.reading, word_reading_size);
        // A weight that grows with the letters to type, as the deck's words have.
        e.value = u16(6 * std::strlen(chunk.romaji));
        c.state[index] = ok ? 1 : 2;
        if (!ok) wqTrace("passage %d, chunk %d: the reading \"%s\" does not convert\n", passage, index, chunk.romaji);
    }
    return c.state[index] == 1 ? &c.entries[index] : nullptr;
}
