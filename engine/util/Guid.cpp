/*
 * Draws sixteen secure random bytes, overwrites the version and variant bits, and writes them as
 * hex, leaving 122 bits random.
 */
#include "engine/util/Guid.h"

#include "engine/util/HexText.h"
#include "engine/util/SecureRandom.h"

namespace engine {

std::string NewGuidN() {
    unsigned char bytes[16];
    FillSecureRandom(bytes, sizeof bytes);
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
    return HexLower(bytes, sizeof bytes);
}

}  // namespace engine
