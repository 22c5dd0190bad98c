// The seal's primitives in the native build: the system's libcrypto, the same algorithms the
// Windows build takes from BCrypt, so a file sealed by one opens in the other.
#include "save_crypto.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <chrono>
#include <ctime>

bool save_crypto_aes128_ecb(const u8 key[save_aes_key_size], const u8* in, u8* out, u32 size) {
    if (size % save_aes_block_size != 0) return false;
    if (size == 0) return true;
    EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
    if (!context) return false;
    int written = 0;
    int tail = 0;
    // The steps run in order and stop at the first failure. Padding must be off before the update:
    // with it on, 16 bytes in would give 32 out and overrun a buffer of the input's size. Without
    // it the final call adds nothing, so written + tail must equal size.
    const bool ok = EVP_EncryptInit_ex(context, EVP_aes_128_ecb(), nullptr, key, nullptr) == 1 &&
                    EVP_CIPHER_CTX_set_padding(context, 0) == 1 &&
                    EVP_EncryptUpdate(context, out, &written, in, static_cast<int>(size)) == 1 &&
                    EVP_EncryptFinal_ex(context, out + written, &tail) == 1 &&
                    static_cast<u32>(written + tail) == size;
    EVP_CIPHER_CTX_free(context);
    return ok;
}

bool save_crypto_sha1(const u8* data, u32 size, u8 out[save_sha1_size]) {
    unsigned int length = 0;
    static const u8 empty = 0;
    // An empty input goes in as a valid pointer with length 0, so data may be null then.
    return EVP_Digest(size ? data : &empty, size, out, &length, EVP_sha1(), nullptr) == 1 &&
           length == save_sha1_size;
}

bool save_crypto_hmac_sha1(const u8* key, u32 key_size, const u8* data, u32 size, u8 out[save_sha1_size]) {
    unsigned int length = 0;
    static const u8 empty = 0;
    // HMAC returns null on failure; the length check also confirms that a full 20-byte digest was
    // written.
    return HMAC(EVP_sha1(), key, static_cast<int>(key_size), size ? data : &empty, size, out, &length) != nullptr &&
           length == save_sha1_size;
}

save_local_time save_crypto_local_time() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // Taken from the same clock reading as the seconds, so the two belong to one moment; a count
    // ending in 5123 ms leaves 123.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // The tm fields are shifted to SYSTEMTIME's ranges: the year counts from 1900 (124 becomes
    // 2024) and the month from 0 (0 becomes 1, January). The weekday needs no shift, as both count
    // from Sunday as 0.
    return save_local_time{ static_cast<u16>(local.tm_year + 1900), static_cast<u16>(local.tm_mon + 1),
                            static_cast<u16>(local.tm_wday),        static_cast<u16>(local.tm_mday),
                            static_cast<u16>(local.tm_hour),        static_cast<u16>(local.tm_min),
                            static_cast<u16>(local.tm_sec),         static_cast<u16>(ms) };
}
