#include "sjis_text.h"

#include <cstring>

namespace {

// Full-width forms of 0xA1..0xDF in byte order: the punctuation 。「」、・, then ヲ, the small
// kana, ー, the kana ア..ン and the two sound marks.
const u16 halfwidth_kana_fullwidth[0xDF - 0xA1 + 1] = {
    0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340, 0x8342, 0x8344, 0x8346, 0x8348,
    0x8383, 0x8385, 0x8387, 0x8362, 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A,
    0x834C, 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C, 0x835E, 0x8360,
    0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B, 0x836C, 0x836D, 0x836E, 0x8371, 0x8374,
    0x8377, 0x837A, 0x837D, 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};

} // namespace

u32 sjis_char_size(const char* text, u64 available) {
    if (!text || available == 0 || text[0] == 0) return 0;
    if (sjis_is_lead_byte(static_cast<u8>(text[0])) && available >= 2 && text[1] != 0) return 2;
    return 1;
}

u32 sjis_char_size(const char* text) {
    if (!text || text[0] == 0) return 0;
    // The trail byte is read only after a lead byte, which is not the terminator.
    return sjis_is_lead_byte(static_cast<u8>(text[0])) && text[1] != 0 ? 2 : 1;
}

u16 sjis_code_at(const char* text, u64 available) {
    if (sjis_char_size(text, available) != 2) return 0;
    return static_cast<u16>(static_cast<u8>(text[0]) << 8 | static_cast<u8>(text[1]));
}

u16 sjis_halfwidth_kana_to_fullwidth(u8 b) {
    return sjis_is_halfwidth_kana(b) ? halfwidth_kana_fullwidth[b - 0xA1] : 0;
}

u64 sjis_copy_chars(char* destination, u64 destination_size, const char* source, u64 source_size, u64 max_chars) {
    if (!destination || destination_size == 0) return 0;
    u64 out = 0;
    for (u64 c = 0; c < max_chars; ++c) {
        const u32 size = sjis_char_size(source ? source + out : nullptr, source_size - out);
        if (size == 0 || out + size >= destination_size) break;
        std::memcpy(destination + out, source + out, size);
        out += size;
    }
    destination[out] = 0;
    return out;
}
