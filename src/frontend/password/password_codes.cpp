#include "password_codes.h"

#include <cstring>

#include "vs_result.h"

namespace {

constexpr char shift_e = 18, shift_z = 19;

// Seven capital letters each; the table's checks below keep it so.
constexpr const char* codes[password_code_count] = {
    "LANTERN", "MOONLIT", "HOLLOWS", "BRAMBLE", "CRYPTIC",   //  0..4
    "SHAMBLE", "RIVALRY", "CHAPTER", "PLAYFUL", "GATEWAY",   //  5..9
    "ROADMAP", "SUNRISE", "EVENING", "HAUNTED", "GHOSTLY",   // 10..14
    "FOGBANK", "DRIZZLE", "WARPATH", "VOYAGER", "FEATHER",   // 15..19
    "EXPERTS", "JUGGLER", "QUARTET", "ENDGAME", "ZEALOUS",   // 20..24
};

constexpr bool seven_capitals(const char* code) {
    u32 n = 0;
    for (; code[n]; ++n)
        if (code[n] < 'A' || code[n] > 'Z') return false;
    return n == password_code_length;
}
constexpr bool codes_differ(const char* a, const char* b) {
    for (u32 i = 0; i < password_code_length; ++i)
        if (a[i] != b[i]) return true;
    return false;
}
constexpr bool codes_well_formed() {
    for (u32 i = 0; i < password_code_count; ++i) {
        if (!seven_capitals(codes[i])) return false;
        for (u32 j = 0; j < i; ++j)
            if (!codes_differ(codes[i], codes[j])) return false;   // a second copy could never match
    }
    return true;
}
static_assert(codes_well_formed());

// The code as the line holds it when every E and Z was typed with Shift.
void shifted_form(const char* code, char (&out)[password_code_length + 1]) {
    for (u32 i = 0; i <= password_code_length; ++i)
        out[i] = code[i] == 'E' ? shift_e : code[i] == 'Z' ? shift_z : code[i];
}

} // namespace

const char* const unlock_code_table[password_code_count + 1] = {
    codes[0],  codes[1],  codes[2],  codes[3],  codes[4],  codes[5],  codes[6],  codes[7],  codes[8],
    codes[9],  codes[10], codes[11], codes[12], codes[13], codes[14], codes[15], codes[16], codes[17],
    codes[18], codes[19], codes[20], codes[21], codes[22], codes[23], codes[24], nullptr,
};

s32 password_check_text(const char* text) {
    if (!text) return -1;
    // The entry line keeps letters typed without Shift as small letters; the codes are shown in
    // capitals, and a player types them either way: small letters count as their capitals.
    char typed[password_code_length + 1] = {};
    u32 n = 0;
    for (; text[n]; ++n) {
        if (n == password_code_length) return -1;   // longer than every code
        typed[n] = text[n] >= 'a' && text[n] <= 'z' ? char(text[n] - 'a' + 'A') : text[n];
    }
    for (u32 i = 0; unlock_code_table[i]; ++i) {
        if (std::strcmp(typed, unlock_code_table[i]) == 0) return s32(i);
        char shifted[password_code_length + 1];
        shifted_form(unlock_code_table[i], shifted);
        if (std::strcmp(typed, shifted) == 0) return s32(i);
    }
    return -1;
}

s32 password_check() {
    // The line's text is always terminated inside its array (kana_input_line keeps it so).
    return password_check_text(g_name_input_line.text);
}
