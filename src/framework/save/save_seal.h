// Sealed data: the form in which the system data and the clone files are stored. A 48-byte
// header in front of the payload, the payload encrypted with AES-128 in counter mode whose
// initial counter is HMAC-SHA1 of a per-file nonce, and the first 16 bytes of SHA-1 of the
// plain payload as its check.
//
// The format is fixed for good: every saved file must stay readable by later versions. That
// includes the counter step, which adds 1 to the counter's first byte only (modulo 256, no
// carry), so the keystream repeats every 256 blocks (4,096 bytes).
//
// Pure code over the primitives of save_crypto.h.
#pragma once

#include "save_crypto.h"
#include "wq_types.h"

#include <cstddef>

// On disk, little-endian, in front of the payload.
struct save_seal_header {
    u32 reserved[3];        // 0
    u32 payload_size;
    u8 nonce[16];           // SHA-1 of the sealing time's 16-byte record, first 16 bytes
    u8 check[16];           // SHA-1 of the plain payload, first 16 bytes
};
static_assert(sizeof(save_seal_header) == 48);
static_assert(offsetof(save_seal_header, payload_size) == 12);
static_assert(offsetof(save_seal_header, nonce) == 16);
static_assert(offsetof(save_seal_header, check) == 32);
constexpr u32 save_seal_header_size = sizeof(save_seal_header);

// Writes the header and the encrypted payload to out (48 + size bytes); the payload is left
// as it is. 1, or 0 (out undefined) when a primitive fails.
u32 save_seal(u8* out, const u8* payload, u32 size);
// The same at a given time (the nonce's source).
u32 save_seal_at(u8* out, const u8* payload, u32 size, const save_local_time& time);

// Opens a file image of image_size bytes: 1 when the header's size is exactly what the image
// holds behind it and fits out_capacity, and the decrypted payload matches the check. A size
// that disagrees with the image is refused with nothing written and nothing read past the
// image; a failed check leaves the (wrong) decrypted bytes in payload_out and returns 0.
u32 save_seal_open(u8* payload_out, u32 out_capacity, const u8* image, u32 image_size);

// The payload behind a header in a file image, and the size the header gives.
const u8* save_seal_payload(const u8* image);
u32 save_seal_size(const u8* image);

// The two keys (save_keys.cpp): 16 bytes for the cipher, 20 for the counter's HMAC. Built in,
// unless KAVXJ_SAVE_CIPHER_KEY (32 hex digits) and KAVXJ_SAVE_AUTH_KEY (40 hex digits) are
// both set in the environment at the first seal; sealed files open only with the keys that
// wrote them.
constexpr u32 save_cipher_key_size = 16;
constexpr u32 save_auth_key_size = 20;
const u8* save_key_cipher();
const u8* save_key_auth();
// Replaces both keys for the rest of the run; null for either goes back to the built-in pair.
void save_keys_override(const u8* cipher, const u8* auth);
