// The seal's primitives in the Windows build: the system's BCrypt. BCrypt has no counter mode,
// so the seal hands it the counter blocks to encrypt in ECB mode.
#include "save_crypto.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>

namespace {

// NTSTATUS codes below zero are warnings and errors, so a warning also counts as a failure here.
bool ok(NTSTATUS status) { return status >= 0; }

// One hash or HMAC over data: a null key makes a plain hash.
bool hash_sha1(const u8* key, u32 key_size, const u8* data, u32 size, u8 out[save_sha1_size]) {
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    // The flag follows the pointer, not key_size: a non-null key of length 0 still makes an HMAC.
    const ULONG flags = key ? BCRYPT_ALG_HANDLE_HMAC_FLAG : 0;
    if (!ok(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA1_ALGORITHM, nullptr, flags))) return false;
    BCRYPT_HASH_HANDLE hash = nullptr;
    // The null object buffer leaves BCrypt to allocate the hash state, which BCryptDestroyHash
    // releases. From here each step runs only while done holds, so a failure still reaches the
    // cleanup below.
    bool done = ok(BCryptCreateHash(algorithm, &hash, nullptr, 0, const_cast<PUCHAR>(key), key ? key_size : 0, 0));
    static UCHAR empty = 0;
    if (done && size) done = ok(BCryptHashData(hash, const_cast<PUCHAR>(data), size, 0));
    // Empty input is hashed through a valid pointer with length 0, so data may be null when size
    // is 0.
    if (done && !size) done = ok(BCryptHashData(hash, &empty, 0, 0));
    if (done) done = ok(BCryptFinishHash(hash, out, save_sha1_size, 0));
    if (hash) BCryptDestroyHash(hash);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return done;
}

} // namespace

bool save_crypto_aes128_ecb(const u8 key[save_aes_key_size], const u8* in, u8* out, u32 size) {
    if (size % save_aes_block_size != 0) return false;
    if (size == 0) return true;
    BCRYPT_ALG_HANDLE algorithm = nullptr;
    if (!ok(BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_AES_ALGORITHM, nullptr, 0))) return false;
    BCRYPT_KEY_HANDLE handle = nullptr;
    // The mode is set before the key is generated, because the key takes it from the provider.
    // BCrypt's default is CBC, which would chain the blocks together. The size is in bytes with
    // the terminator: 16 wide characters, 32 bytes.
    bool done = ok(BCryptSetProperty(algorithm, BCRYPT_CHAINING_MODE, reinterpret_cast<PUCHAR>(const_cast<wchar_t*>(BCRYPT_CHAIN_MODE_ECB)),
                                     sizeof(BCRYPT_CHAIN_MODE_ECB), 0));
    if (done)
        done = ok(BCryptGenerateSymmetricKey(algorithm, &handle, nullptr, 0, const_cast<PUCHAR>(key), save_aes_key_size, 0));
    ULONG written = 0;
    // With no padding flag the output is as long as the input, so 32 bytes in must report 32
    // written.
    if (done)
        done = ok(BCryptEncrypt(handle, const_cast<PUCHAR>(in), size, nullptr, nullptr, 0, out, size, &written, 0)) &&
               written == size;
    if (handle) BCryptDestroyKey(handle);
    BCryptCloseAlgorithmProvider(algorithm, 0);
    return done;
}

bool save_crypto_sha1(const u8* data, u32 size, u8 out[save_sha1_size]) {
    return hash_sha1(nullptr, 0, data, size, out);
}

bool save_crypto_hmac_sha1(const u8* key, u32 key_size, const u8* data, u32 size, u8 out[save_sha1_size]) {
    // Stands in for the key when key_size is 0, since a null pointer would make hash_sha1 compute
    // a plain SHA-1 instead of an HMAC.
    static const u8 no_key = 0;
    return hash_sha1(key_size ? key : &no_key, key_size, data, size, out);
}

save_local_time save_crypto_local_time() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return save_local_time{ now.wYear, now.wMonth, now.wDayOfWeek, now.wDay,
                            now.wHour, now.wMinute, now.wSecond, now.wMilliseconds };
}
