// The two keys of the save seal. Every file a player has saved opens only with the keys that
// sealed it: the built-in pair must never change (tests/src/framework/save_seal_abi_test.cpp holds
// a golden image that fails when it does). Another edition can bring its own pair through the
// environment, both keys at once.
#include "save_seal.h"
#include "wq_kernel.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr u8 built_in_cipher[save_cipher_key_size] = {
    0x41, 0x42, 0x0B, 0xD0, 0x47, 0x26, 0xE7, 0xF8, 0x38, 0x91, 0x5F, 0xB0, 0xA9, 0xC1, 0xBC, 0xEB,
};
constexpr u8 built_in_auth[save_auth_key_size] = {
    0xDB, 0x75, 0xA8, 0x51, 0xFF, 0xDC, 0x86, 0x1F, 0xD4, 0x1C,
    0x12, 0xE4, 0xFE, 0xAE, 0x10, 0x5D, 0xD6, 0x5C, 0x89, 0x4C,
};

u8 cipher[save_cipher_key_size];
u8 auth[save_auth_key_size];
bool chosen = false;

// Exactly 2 * size hex digits, nothing else.
bool parse_hex(const char* text, u8* out, u32 size) {
    if (!text || std::strlen(text) != 2 * size) return false;
    for (u32 i = 0; i < 2 * size; ++i) {
        const char c = text[i];
        u32 v;
        if (c >= '0' && c <= '9') v = u32(c - '0');
        else if (c >= 'a' && c <= 'f') v = u32(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') v = u32(c - 'A' + 10);
        else return false;
        out[i / 2] = static_cast<u8>(i % 2 ? (out[i / 2] | v) : v << 4);
    }
    return true;
}

void choose() {
    if (chosen) return;
    chosen = true;
    std::memcpy(cipher, built_in_cipher, sizeof cipher);
    std::memcpy(auth, built_in_auth, sizeof auth);
    const char* cipher_text = std::getenv("KAVXJ_SAVE_CIPHER_KEY");
    const char* auth_text = std::getenv("KAVXJ_SAVE_AUTH_KEY");
    if (!cipher_text && !auth_text) return;
    u8 c[save_cipher_key_size];
    u8 a[save_auth_key_size];
    // Half a pair would seal files that neither this edition nor the built-in one could open.
    if (parse_hex(cipher_text, c, sizeof c) && parse_hex(auth_text, a, sizeof a)) {
        std::memcpy(cipher, c, sizeof cipher);
        std::memcpy(auth, a, sizeof auth);
        wqTrace("save keys: taken from the environment\n");
    } else {
        wqTrace("save keys: the environment's keys are not 32 and 40 hex digits: the built-in keys are used\n");
    }
}

} // namespace

const u8* save_key_cipher() {
    choose();
    return cipher;
}

const u8* save_key_auth() {
    choose();
    return auth;
}

void save_keys_override(const u8* new_cipher, const u8* new_auth) {
    chosen = true;
    std::memcpy(cipher, new_cipher && new_auth ? new_cipher : built_in_cipher, sizeof cipher);
    std::memcpy(auth, new_cipher && new_auth ? new_auth : built_in_auth, sizeof auth);
}
