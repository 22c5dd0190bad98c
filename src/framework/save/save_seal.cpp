/*
 * Builds and opens sealed images. Sealing hashes the time into the nonce and the plain payload
 * into the check, then encrypts; opening compares the sizes, decrypts with the same routine and
 * compares the check. The counter and keystream buffers are static and shared by both directions,
 * so two calls must not run at the same time.
 */
#include "save_seal.h"

#include <cstring>

namespace {

// Byte by byte, so the image is the same on any host and out needs no alignment: 0x1234 is stored
// as 34 12 00 00.
void put_le32(u8* at, u32 value) {
    at[0] = static_cast<u8>(value);
    at[1] = static_cast<u8>(value >> 8);
    at[2] = static_cast<u8>(value >> 16);
    at[3] = static_cast<u8>(value >> 24);
}

u32 get_le32(const u8* at) {
    return u32(at[0]) | u32(at[1]) << 8 | u32(at[2]) << 16 | u32(at[3]) << 24;
}

constexpr u32 nonce_at = offsetof(save_seal_header, nonce);
constexpr u32 check_at = offsetof(save_seal_header, check);
constexpr u32 size_at = offsetof(save_seal_header, payload_size);

// The keystream repeats after 256 blocks, because only the counter's first byte steps.
constexpr u32 keystream_blocks = 256;

// Counter mode both ways: destination = source XOR AES(counter), the counter's first byte + 1
// after each block. The distinct counter blocks are encrypted in one call.
bool seal_ctr(const u8 nonce[16], const u8* source, u8* destination, u32 size) {
    if (size == 0) return true;
    u8 mac[save_sha1_size];
    if (!save_crypto_hmac_sha1(save_key_auth(), save_auth_key_size, nonce, 16, mac)) return false;
    // Rounded up: 100 bytes need 7 blocks. 5,000 bytes need 313, of which only 256 are distinct.
    const u32 blocks = (size + save_aes_block_size - 1) / save_aes_block_size;
    const u32 distinct = blocks < keystream_blocks ? blocks : keystream_blocks;
    static u8 counters[keystream_blocks * save_aes_block_size];
    static u8 keystream[keystream_blocks * save_aes_block_size];
    for (u32 b = 0; b < distinct; ++b) {
        u8* counter = counters + b * save_aes_block_size;
        std::memcpy(counter, mac, save_aes_block_size);
        // The cast wraps without a carry: from 0xFE the first byte goes to 0xFF, then 0x00, and
        // the other 15 stay.
        counter[0] = static_cast<u8>(mac[0] + b);
    }
    if (!save_crypto_aes128_ecb(save_key_cipher(), counters, keystream, distinct * save_aes_block_size)) return false;
    for (u32 i = 0; i < size; ++i)
        destination[i] = source[i] ^ keystream[i % (keystream_blocks * save_aes_block_size)];
    return true;
}

} // namespace

// out must not overlap payload, since the header is cleared before the payload is hashed. The same
// time, payload and keys give the same image.
u32 save_seal_at(u8* out, const u8* payload, u32 size, const save_local_time& time) {
    if (!out || (!payload && size)) return 0;
    u8 time_record[16];
    const u16 fields[8] = { time.year, time.month, time.day_of_week, time.day,
                            time.hour, time.minute, time.second, time.milliseconds };
    for (u32 i = 0; i < 8; ++i) {
        time_record[2 * i] = static_cast<u8>(fields[i]);
        time_record[2 * i + 1] = static_cast<u8>(fields[i] >> 8);
    }
    u8 digest[save_sha1_size];
    std::memset(out, 0, save_seal_header_size);
    put_le32(out + size_at, size);
    if (!save_crypto_sha1(time_record, sizeof time_record, digest)) return 0;
    std::memcpy(out + nonce_at, digest, 16);
    if (!save_crypto_sha1(payload, size, digest)) return 0;
    std::memcpy(out + check_at, digest, 16);
    // Reads the nonce from out, so it must already be in place.
    return seal_ctr(out + nonce_at, payload, out + save_seal_header_size, size) ? 1 : 0;
}

u32 save_seal(u8* out, const u8* payload, u32 size) {
    return save_seal_at(out, payload, size, save_crypto_local_time());
}

u32 save_seal_open(u8* payload_out, u32 out_capacity, const u8* image, u32 image_size) {
    if (!image || image_size < save_seal_header_size) return 0;
    const u32 size = get_le32(image + size_at);
    // The subtraction cannot wrap after the check above. An image of 148 bytes must state exactly
    // 100.
    if (size != image_size - save_seal_header_size || size > out_capacity || (!payload_out && size)) return 0;
    if (!seal_ctr(image + nonce_at, image + save_seal_header_size, payload_out, size)) return 0;
    u8 digest[save_sha1_size];
    if (!save_crypto_sha1(payload_out, size, digest)) return 0;
    // Wrong keys or changed payload bytes show up here, after payload_out has been written.
    return std::memcmp(digest, image + check_at, 16) == 0 ? 1 : 0;
}

const u8* save_seal_payload(const u8* image) { return image ? image + save_seal_header_size : nullptr; }

// The number as stored, not compared with the image's real length; image must hold at least 16
// bytes.
u32 save_seal_size(const u8* image) { return image ? get_le32(image + size_at) : 0; }
