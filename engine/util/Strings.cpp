/*
 * Text helpers that treat a string as UTF-8 bytes and mostly walk it one code point at a time.
 * DecodeUtf8 is the base: it takes a byte offset by reference and moves it forward by at least
 * one, so the loops built on it end even on malformed input. The two fold functions map single
 * code points and are passed into the shared compare and case-mapping loops. Plain search, split
 * and replace work on bytes without decoding. No state is kept between calls.
 */
#include "engine/util/Strings.h"

#include <algorithm>
#include <cassert>

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Latin Extended-A alternates upper and lower case letters; the parity switches at U+0139 and
// U+0179, and a few letters have no partner in the block.
bool IsLatinExtendedPair(char32_t c) {
    // U+0178 is left out because its partner U+00FF lies outside the block; the fold functions
    // handle that pair on their own lines.
    return c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x178;
}
// In these two runs the lower-case letter has the even code (U+0139 is upper, U+013A lower);
// elsewhere in the block lower case is odd.
bool IsEvenLower(char32_t c) { return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E); }

// Simple one-to-one case pairs; everything else maps to itself.
char32_t FoldUpper(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 32;  // Latin-1
    if (c == 0xFF) return 0x178;
    // The equality holds exactly for lower-case letters. U+0101 gives false == false and steps
    // back to U+0100; U+0100 gives false == true and stays.
    if (IsLatinExtendedPair(c)) return IsEvenLower(c) == (c % 2 == 0) ? c - 1 : c;
    // Must come before the Greek range, which would send U+03C2 to U+03A2, a code with no letter.
    if (c == 0x3C2) return 0x3A3;                                 // final sigma
    if (c >= 0x3B1 && c <= 0x3C9) return c - 32;                  // Greek
    if (c >= 0x430 && c <= 0x44F) return c - 32;                  // Cyrillic
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    return c;
}

char32_t FoldLower(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;
    if (c == 0x178) return 0xFF;
    if (IsLatinExtendedPair(c)) return IsEvenLower(c) == (c % 2 == 0) ? c : c + 1;
    // Final sigma U+03C2 has no upper-case source here and maps to itself, so lower-casing keeps
    // it distinct from U+03C3 while FoldUpper merges the two.
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
    if (c >= 0x410 && c <= 0x42F) return c + 32;
    if (c >= 0x400 && c <= 0x40F) return c + 80;
    return c;
}

// Compares folded code points pairwise; if one string runs out first, it sorts first. Each string
// has its own offset because equal code points can differ in byte length: a malformed byte decodes
// to U+FFFD just like that character's three-byte encoding.
template <class Fold>
int CompareFolded(std::string_view a, std::string_view b, Fold fold) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        char32_t x = fold(DecodeUtf8(a, i));
        char32_t y = fold(DecodeUtf8(b, j));
        if (x != y) return x < y ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

template <class Fold>
std::string MapCase(std::string_view s, Fold fold) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t start = i;
        char32_t c = DecodeUtf8(s, i);
        // A malformed byte decodes to U+FFFD, which both folds leave alone, so it takes the copy
        // branch with its original byte.
        char32_t mapped = fold(c);
        // Keep malformed bytes and unchanged characters exactly as they were.
        if (mapped == c) out.append(s.substr(start, i - start));
        else AppendUtf8(out, mapped);
    }
    return out;
}

// Returns the byte offset of the first character that is not white space, or the full size if
// there is none, which is what IsNullOrWhiteSpace tests for.
std::size_t TrimmedStart(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t next = i;
        if (!IsWhiteSpace(DecodeUtf8(s, next))) break;
        i = next;
    }
    return i;
}

// Index one past the last character that is not white space, scanning from `from`.
std::size_t TrimmedEnd(std::string_view s, std::size_t from) {
    // The decoder only runs forwards, so the end is pushed past each non-space character and
    // trailing space never moves it. For "a b " it goes to 1, then 3, and stays there. If all is
    // white space the result is `from`, which makes the cut empty.
    std::size_t end = from, i = from;
    while (i < s.size()) {
        char32_t c = DecodeUtf8(s, i);
        if (!IsWhiteSpace(c)) end = i;
    }
    return end;
}

std::size_t Utf16Units(char32_t c) { return c > 0xFFFF ? 2 : 1; }

}  // namespace

int CompareOrdinal(std::string_view a, std::string_view b) {
    // compare only promises a sign, so it is reduced to -1, 0 or 1. Bytes compare as unsigned,
    // which puts non-ASCII text after ASCII.
    int r = a.compare(b);
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

bool EqualsOrdinal(std::string_view a, std::string_view b) { return a == b; }

int CompareIgnoreCase(std::string_view a, std::string_view b) { return CompareFolded(a, b, FoldUpper); }
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    // Identical bytes need no decoding. Different sizes do not settle the answer, so they still go
    // through the folded comparison.
    if (a.size() == b.size() && a == b) return true;
    return CompareFolded(a, b, FoldUpper) == 0;
}

int CultureCompare(std::string_view a, std::string_view b) {
    // Lower folding puts "_" (0x5F) before "a" (0x61); upper folding would put it after "A"
    // (0x41). The ordinal tie-break leaves 0 for identical bytes only, so "A" sorts just before
    // "a".
    int r = CompareFolded(a, b, FoldLower);
    return r != 0 ? r : CompareOrdinal(a, b);
}

bool IsWhiteSpace(char32_t c) {
    return c == 0x20 || (c >= 0x09 && c <= 0x0D) || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

std::string_view TrimView(std::string_view s) {
    std::size_t start = TrimmedStart(s);
    return s.substr(start, TrimmedEnd(s, start) - start);
}
std::string Trim(std::string_view s) { return std::string(TrimView(s)); }
std::string TrimStart(std::string_view s) { return std::string(s.substr(TrimmedStart(s))); }
std::string TrimEnd(std::string_view s) { return std::string(s.substr(0, TrimmedEnd(s, 0))); }

bool IsNullOrWhiteSpace(std::string_view s) { return TrimmedStart(s) == s.size(); }
bool IsNullOrWhiteSpace(const std::optional<std::string>& s) { return !s || IsNullOrWhiteSpace(*s); }
bool IsNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }

std::string ToLowerInvariant(std::string_view s) { return MapCase(s, FoldLower); }
std::string ToUpperInvariant(std::string_view s) { return MapCase(s, FoldUpper); }

std::vector<std::string> Split(std::string_view s, std::string_view separator, SplitOptions options) {
    assert(!separator.empty());
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        // With asserts compiled out, an empty separator yields the whole text as one part instead
        // of matching forever at the same offset.
        std::size_t at = separator.empty() ? std::string_view::npos : s.find(separator, start);
        std::string_view part = s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start);
        // The part is added before the exit test, so the text after the last separator counts too:
        // "a,b," gives "a", "b" and "" with KeepEmpty, but "a" and "b" with RemoveEmpty. Empty
        // input gives one empty part or none.
        if (options == SplitOptions::KeepEmpty || !part.empty()) parts.emplace_back(part);
        if (at == std::string_view::npos) break;
        start = at + separator.size();
    }
    return parts;
}

std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to) {
    // An empty pattern would match at `start` every time and the loop would never advance.
    if (from.empty()) return std::string(s);
    std::string out;
    out.reserve(s.size());
    std::size_t start = 0;
    while (true) {
        std::size_t at = s.find(from, start);
        if (at == std::string_view::npos) break;
        out.append(s.substr(start, at - start));
        out.append(to);
        // The search goes on in the source text after the match, so inserted text is not scanned
        // again: replacing "a" with "aa" in "aa" gives "aaaa".
        start = at + from.size();
    }
    out.append(s.substr(start));
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.starts_with(prefix); }
bool EndsWith(std::string_view s, std::string_view suffix) { return s.ends_with(suffix); }

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
    // Folding keeps UTF-8 lengths for every pair except a few (e.g. U+0130), so compare by
    // code points: walk the prefix and the text together.
    std::size_t i = 0, j = 0;
    while (j < prefix.size()) {
        if (i >= s.size()) return false;
        if (FoldUpper(DecodeUtf8(s, i)) != FoldUpper(DecodeUtf8(prefix, j))) return false;
    }
    return true;
}

bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix) {
    // Code points are compared from the back: find the suffix's start in `s` by code point count.
    std::size_t suffixPoints = 0;
    for (std::size_t j = 0; j < suffix.size();) {
        DecodeUtf8(suffix, j);
        ++suffixPoints;
    }
    // Byte offset of each code point in `s`, so that the one `suffixPoints` from the end can be
    // looked up.
    std::vector<std::size_t> starts;
    for (std::size_t i = 0; i < s.size();) {
        starts.push_back(i);
        DecodeUtf8(s, i);
    }
    if (starts.size() < suffixPoints) return false;
    // For "foo.PNG" and ".png" there are 7 starts and 4 suffix points, so the cut is at starts[3]
    // = 3. An empty suffix is handled apart because its index would be one past the end.
    std::size_t from = suffixPoints == 0 ? s.size() : starts[starts.size() - suffixPoints];
    return EqualsIgnoreCase(s.substr(from), suffix);
}

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

bool ContainsIgnoreCase(std::string_view s, std::string_view part) {
    if (part.empty()) return true;
    // Tries a prefix match at each code point start, so a match cannot begin inside a character.
    // The cost can grow with the product of both lengths.
    for (std::size_t i = 0; i < s.size();) {
        if (StartsWithIgnoreCase(s.substr(i), part)) return true;
        DecodeUtf8(s, i);
    }
    return false;
}

char32_t DecodeUtf8(std::string_view s, std::size_t& pos) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    // `pos` must be below the size: this first read has no bounds check.
    unsigned char b0 = byte(pos);
    if (b0 < 0x80) {
        ++pos;
        return b0;
    }
    int length = 0;
    char32_t c = 0, min = 0;
    // 0xC0 and 0xC1 could only begin overlong ASCII, and bytes above 0xF4 would exceed U+10FFFF.
    // They keep length 0 and are rejected below, as are stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) { length = 2; c = b0 & 0x1F; min = 0x80; }
    else if (b0 >= 0xE0 && b0 <= 0xEF) { length = 3; c = b0 & 0x0F; min = 0x800; }
    else if (b0 >= 0xF0 && b0 <= 0xF4) { length = 4; c = b0 & 0x07; min = 0x10000; }
    if (length == 0 || pos + length > s.size()) {
        ++pos;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        unsigned char b = byte(pos + k);
        // A broken sequence consumes its first byte only, so valid text after it survives: E2 41
        // 42 gives U+FFFD, then "A" and "B".
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        // Each continuation byte adds six bits: E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        c = c << 6 | (b & 0x3F);
    }
    // Well-formed bits can still be invalid: overlong forms such as E0 80 80, surrogates, and
    // values past U+10FFFF such as F4 90 80 80.
    if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return c;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = kReplacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        // The shift binds tighter than the OR. U+00E9 becomes C3 A9: 0xE9 >> 6 is 3, and its low
        // six bits are 0x29.
        out.push_back(static_cast<char>(0xC0 | c >> 6));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | c >> 12));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | c >> 18));
        out.push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::size_t Utf16Length(std::string_view utf8) {
    std::size_t units = 0;
    for (std::size_t i = 0; i < utf8.size();) units += Utf16Units(DecodeUtf8(utf8, i));
    return units;
}

std::string Utf16Prefix(std::string_view utf8, std::size_t units) {
    std::size_t used = 0, end = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t cost = Utf16Units(DecodeUtf8(utf8, i));
        // Stops at the first character that does not fit, even if a later one would, since the
        // result must be contiguous. With 2 units, "a" followed by U+1F600 keeps only "a".
        if (used + cost > units) break;
        used += cost;
        end = i;
    }
    return std::string(utf8.substr(0, end));
}

std::string Utf16Suffix(std::string_view utf8, std::size_t units) {
    std::vector<std::pair<std::size_t, std::size_t>> points;  // start offset, units
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t start = i;
        points.emplace_back(start, Utf16Units(DecodeUtf8(utf8, i)));
    }
    // Starting at the end makes the result empty when not even the last character fits.
    std::size_t used = 0, start = utf8.size();
    for (auto it = points.rbegin(); it != points.rend(); ++it) {
        if (used + it->second > units) break;
        used += it->second;
        start = it->first;
    }
    return std::string(utf8.substr(start));
}

}  // namespace engine
