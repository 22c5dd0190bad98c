// The three published primitives the save seal stands on (AES-128 block encryption, SHA-1 and
// HMAC-SHA1) and the local clock it takes its nonce from. None of them is written here: the
// Windows build calls the system's BCrypt (save_crypto_bcrypt_win32.cpp), the native build
// the system's libcrypto (save_crypto_native.cpp), so that both read and write the same files.
//
// Every call returns false when the provider fails; the seal then fails too, and the caller
// writes nothing (a save that silently wrote garbage would be worse than none).
#pragma once

#include "wq_types.h"

constexpr u32 save_aes_key_size = 16;
constexpr u32 save_aes_block_size = 16;
constexpr u32 save_sha1_size = 20;

// Encrypts whole blocks with the key (ECB: each block on its own); size is a multiple of 16.
bool save_crypto_aes128_ecb(const u8 key[save_aes_key_size], const u8* in, u8* out, u32 size);
bool save_crypto_sha1(const u8* data, u32 size, u8 out[save_sha1_size]);
bool save_crypto_hmac_sha1(const u8* key, u32 key_size, const u8* data, u32 size, u8 out[save_sha1_size]);

// The local time as the Win32 SYSTEMTIME record: year, month, day of week, day, hour,
// minute, second, milliseconds.
struct save_local_time {
    u16 year;
    u16 month;
    u16 day_of_week;
    u16 day;
    u16 hour;
    u16 minute;
    u16 second;
    u16 milliseconds;
};
static_assert(sizeof(save_local_time) == 16);
save_local_time save_crypto_local_time();
