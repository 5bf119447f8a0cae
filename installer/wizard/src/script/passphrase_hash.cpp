#include "passphrase_hash.h"

#include <crypt.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

constexpr std::size_t hash_buffer_size = 128;
constexpr int salt_bytes = 8;

// Standard Base64 without the trailing padding: 8 bytes give 11 characters.
std::string base64_unpadded(const unsigned char* bytes, int count)
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    unsigned bits = 0;
    int pending = 0;
    for (int i = 0; i < count; ++i) {
        bits = (bits << 8) | bytes[i];
        pending += 8;
        while (pending >= 6) {
            pending -= 6;
            text += alphabet[(bits >> pending) & 0x3f];
        }
    }
    if (pending > 0)
        text += alphabet[(bits << (6 - pending)) & 0x3f];
    return text;
}

}  // namespace

char* hash_passphrase(const char* passphrase)
{
    unsigned char salt[salt_bytes];
    if (RAND_bytes(salt, salt_bytes) != 1)
        return nullptr;
    const std::string setting = "$6$" + base64_unpadded(salt, salt_bytes) + "$";

    // The work area holds passphrase material: it is wiped before it goes.
    auto* work = static_cast<crypt_data*>(std::calloc(1, sizeof(crypt_data)));
    if (!work)
        return nullptr;
    char* result = nullptr;
    const char* hashed = crypt_r(passphrase, setting.c_str(), work);
    // A failed crypt gives null or a failure token starting with '*'.
    if (hashed && hashed[0] == '$' && std::strlen(hashed) < hash_buffer_size) {
        result = static_cast<char*>(std::calloc(1, hash_buffer_size));
        if (result)
            std::strcpy(result, hashed);
    }
    explicit_bzero(work, sizeof(crypt_data));
    std::free(work);
    return result;
}
