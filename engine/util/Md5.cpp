#include "engine/util/Md5.h"

#include <openssl/evp.h>

#include <cassert>
#include <cstdlib>

#include "engine/util/HexText.h"

namespace engine {

std::string Md5Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    int ok = EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
    // MD5 is always available in the default provider; a failure here is a broken installation.
    if (ok != 1 || length != 16) std::abort();
    return HexLower(digest, length);
}

}  // namespace engine
