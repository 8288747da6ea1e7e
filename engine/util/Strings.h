#pragma once
// String helpers over UTF-8 text with fixed, locale-free rules: ordinal (code point) comparison,
// a simple case folding (ASCII, Latin-1, Greek and Cyrillic letters), Unicode white space for
// trimming, and lengths/cuts counted in UTF-16 code units that never split a code point.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Byte-wise comparison, which for valid UTF-8 is code point order. Returns <0, 0 or >0.
int CompareOrdinal(std::string_view a, std::string_view b);
bool EqualsOrdinal(std::string_view a, std::string_view b);

// Compares after folding each code point to upper case (as an ordinal ignore-case comparison).
int CompareIgnoreCase(std::string_view a, std::string_view b);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// The fixed collation that stands in for the culture-aware default: compare case-insensitively
// (folding to lower case, so "_" sorts before letters), then ordinally to break ties.
int CultureCompare(std::string_view a, std::string_view b);

// Comparator objects, e.g. for std::sort or OrderedMap's key equality.
struct CultureLess {
    bool operator()(std::string_view a, std::string_view b) const { return CultureCompare(a, b) < 0; }
};
struct IgnoreCaseEqual {
    bool operator()(std::string_view a, std::string_view b) const { return EqualsIgnoreCase(a, b); }
};

// Unicode white space (U+0009-U+000D, U+0020, U+0085, U+00A0, U+1680, U+2000-U+200A, U+2028,
// U+2029, U+202F, U+205F, U+3000).
bool IsWhiteSpace(char32_t c);
std::string Trim(std::string_view s);
std::string TrimStart(std::string_view s);
std::string TrimEnd(std::string_view s);
// The same cuts as views into `s` (which must outlive the result).
std::string_view TrimView(std::string_view s);
bool IsNullOrWhiteSpace(std::string_view s);
bool IsNullOrWhiteSpace(const std::optional<std::string>& s);  // nullopt counts as null
inline bool IsNullOrWhiteSpace(const std::string& s) { return IsNullOrWhiteSpace(std::string_view(s)); }
inline bool IsNullOrWhiteSpace(const char* s) { return IsNullOrWhiteSpace(std::string_view(s)); }
bool IsNullOrEmpty(const std::optional<std::string>& s);

// Invariant case mapping with the same letter set as the ignore-case comparison.
std::string ToLowerInvariant(std::string_view s);
std::string ToUpperInvariant(std::string_view s);

enum class SplitOptions { KeepEmpty, RemoveEmpty };
// Splits at every occurrence of `separator` (which must not be empty).
std::vector<std::string> Split(std::string_view s, std::string_view separator,
                               SplitOptions options = SplitOptions::KeepEmpty);
// Replaces every non-overlapping occurrence, left to right; an empty `from` changes nothing.
std::string ReplaceAll(std::string_view s, std::string_view from, std::string_view to);

bool StartsWith(std::string_view s, std::string_view prefix);
bool EndsWith(std::string_view s, std::string_view suffix);
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view s, std::string_view suffix);
bool Contains(std::string_view s, std::string_view part);
bool ContainsIgnoreCase(std::string_view s, std::string_view part);

// UTF-8 helpers. Malformed bytes count as one code point (U+FFFD) each.
// Decodes the code point at `pos` and advances `pos` past it.
char32_t DecodeUtf8(std::string_view s, std::size_t& pos);
void AppendUtf8(std::string& out, char32_t c);
// Number of UTF-16 code units the text would take (code points above U+FFFF count 2).
std::size_t Utf16Length(std::string_view utf8);
// The longest prefix / suffix that takes at most `units` UTF-16 code units, without cutting
// a code point (so a pair that does not fit is left out whole).
std::string Utf16Prefix(std::string_view utf8, std::size_t units);
std::string Utf16Suffix(std::string_view utf8, std::size_t units);

}  // namespace engine
