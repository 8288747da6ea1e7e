/*
 * Converts bytes to Base64 text and back for the standard and URL-safe alphabets. Both encoders
 * share Encode, which differs by alphabet and padding. The decoders first settle what to do with
 * "=", then hand the bare symbols to DecodeSymbols with a reverse table built once on first use;
 * bad input comes back as nullopt.
 */
#include "engine/util/Base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {

constexpr char kStandard[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kUrlSafe[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string Encode(std::string_view bytes, const char* alphabet, bool pad) {
    std::string out;
    // Four symbols per started group of three bytes: 4 bytes reserve (4 + 2) / 3 * 4 = 8. Unpadded
    // output may need less.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into the other
    // bits.
    auto byteAt = [&](std::size_t k) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[k])); };
    for (; i + 3 <= bytes.size(); i += 3) {
        std::uint32_t v = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
        out.push_back(alphabet[v >> 18 & 63]);
        out.push_back(alphabet[v >> 12 & 63]);
        out.push_back(alphabet[v >> 6 & 63]);
        out.push_back(alphabet[v & 63]);
    }
    // Zero bits fill up the last symbol. "M" gives "TQ==", and "Ma" gives 19, 22, 4, which is
    // "TWE=", or "TWE" unpadded.
    std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        std::uint32_t v = byteAt(i) << 16;
        out.push_back(alphabet[v >> 18 & 63]);
        out.push_back(alphabet[v >> 12 & 63]);
        if (pad) out.append("==");
    } else if (rest == 2) {
        std::uint32_t v = byteAt(i) << 16 | byteAt(i + 1) << 8;
        out.push_back(alphabet[v >> 18 & 63]);
        out.push_back(alphabet[v >> 12 & 63]);
        out.push_back(alphabet[v >> 6 & 63]);
        if (pad) out.push_back('=');
    }
    return out;
}

std::array<int, 256> ReverseTable(const char* alphabet) {
    std::array<int, 256> table{};
    // -1 marks a character outside the alphabet; 0 would not do, as it is the value of "A".
    table.fill(-1);
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = i;
    return table;
}

// Decodes unpadded symbols; `text` holds no "=". A canonical text leaves only zero bits over.
std::optional<std::string> DecodeSymbols(std::string_view text, const std::array<int, 256>& table,
                                         bool canonical = false) {
    // One symbol left over carries only 6 bits, too few for a byte, so no encoder produces this
    // length.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3 + 2);
    std::uint32_t acc = 0;
    int bits = 0;
    for (char c : text) {
        int v = table[static_cast<unsigned char>(c)];
        if (v < 0) return std::nullopt;
        // At most 12 bits are still needed here, 6 waiting and 6 new; the mask drops older ones
        // that were already written out.
        acc = (acc << 6 | static_cast<std::uint32_t>(v)) & 0xFFFFFF;
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>(acc >> bits & 0xFF));
        }
    }
    // "TWE" leaves two zero bits and passes. "TWF" also decodes to "Ma" but leaves 01, so only the
    // canonical mode rejects it.
    if (canonical && bits > 0 && (acc & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

}  // namespace

std::string Base64Encode(std::string_view bytes) { return Encode(bytes, kStandard, true); }
std::string Base64UrlEncode(std::string_view bytes) { return Encode(bytes, kUrlSafe, false); }

std::optional<std::string> Base64Decode(std::string_view text) {
    static const auto table = ReverseTable(kStandard);
    if (text.size() % 4 != 0) return std::nullopt;
    // Strips two "=" at most; a third stays in the text and fails the table lookup. Empty text
    // decodes to an empty string.
    std::size_t padding = 0;
    while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
    return DecodeSymbols(text.substr(0, text.size() - padding), table);
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    static const auto table = ReverseTable(kUrlSafe);
    // Padding is only removed from a full-length text: "TQ==" and "TQ" both decode, while "TQ="
    // keeps its "=" and fails.
    if (text.size() % 4 == 0) {
        std::size_t padding = 0;
        while (padding < 2 && padding < text.size() && text[text.size() - 1 - padding] == '=') ++padding;
        text = text.substr(0, text.size() - padding);
    }
    return DecodeSymbols(text, table);
}

std::optional<std::string> Base64UrlDecodeCanonical(std::string_view text) {
    static const auto table = ReverseTable(kUrlSafe);
    // Nothing is stripped, so a "=" fails as a character outside the alphabet.
    return DecodeSymbols(text, table, true);
}

}  // namespace engine
