/*
 * Turns legal documents and titles that come as HTML into the plain text the sign-in screen draws.
 * A body is decoded and trimmed, then goes through a chain of whole-string passes: line break,
 * list item and block end tags become text, the remaining tags are dropped, and line ends, spaces
 * and blank lines are tidied. A title takes the other order, with tags removed first and
 * references decoded after. The matchers share one contract: they get the index of a "<" and
 * return the position just past the tag, or NoMatch. No state is kept between calls.
 */
#include "src/account/LegalText.h"

#include <array>

#include "engine/util/Strings.h"
#include "src/account/HtmlCharacterReferences.h"

namespace Kelvado::OnlineSdk {

namespace {

// Hand-written scanners rather than std::regex: legal documents can be long, and the library's
// matcher recurses per character.
constexpr std::size_t NoMatch = std::string_view::npos;

// Works on decoded characters, since white space outside ASCII takes several bytes. `pos` moves
// only once a character has proved to be white space, so the result points at the first byte of
// the next other character or at the end.
std::size_t SkipWhiteSpace(std::string_view s, std::size_t pos) {
    while (pos < s.size()) {
        std::size_t next = pos;
        if (!engine::IsWhiteSpace(engine::DecodeUtf8(s, next))) break;
        pos = next;
    }
    return pos;
}

// `word` (ASCII, lower case) at `pos`, ignoring case; the position after it or NoMatch.
std::size_t MatchWord(std::string_view s, std::size_t pos, std::string_view word) {
    // The check on `pos` comes first because the subtraction is unsigned and would wrap round for
    // a position past the end.
    if (pos > s.size() || s.size() - pos < word.size()) return NoMatch;
    for (std::size_t k = 0; k < word.size(); ++k) {
        char c = s[pos + k];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[k]) return NoMatch;
    }
    return pos + word.size();
}

std::size_t MatchClose(std::string_view s, std::size_t pos) {
    pos = SkipWhiteSpace(s, pos);
    return pos < s.size() && s[pos] == '>' ? pos + 1 : NoMatch;
}

// "<\s*br\s*/?\s*>"
std::size_t MatchLineBreakTag(std::string_view s, std::size_t i) {
    std::size_t pos = MatchWord(s, SkipWhiteSpace(s, i + 1), "br");
    if (pos == NoMatch) return NoMatch;
    pos = SkipWhiteSpace(s, pos);
    if (pos < s.size() && s[pos] == '/') ++pos;
    return MatchClose(s, pos);
}

// "<\s*li\s*>"
std::size_t MatchListItemTag(std::string_view s, std::size_t i) {
    std::size_t pos = MatchWord(s, SkipWhiteSpace(s, i + 1), "li");
    return pos == NoMatch ? NoMatch : MatchClose(s, pos);
}

// "<\s*/\s*(p|div|section|article|ul|ol|li|h1|...|h6)\s*>"
std::size_t MatchBlockEndTag(std::string_view s, std::size_t i) {
    static constexpr std::array<std::string_view, 13> names{"p",  "div", "section", "article", "ul", "ol", "li",
                                                            "h1", "h2",  "h3",      "h4",      "h5", "h6"};
    std::size_t pos = SkipWhiteSpace(s, i + 1);
    if (pos >= s.size() || s[pos] != '/') return NoMatch;
    pos = SkipWhiteSpace(s, pos + 1);
    for (std::string_view name : names) {
        // A name can match just the start of a longer one, as "p" does in "</pre>". MatchClose
        // then finds "r" instead of ">", and the loop goes on to the next name.
        std::size_t after = MatchWord(s, pos, name);
        if (after == NoMatch) continue;
        if (std::size_t end = MatchClose(s, after); end != NoMatch) return end;
    }
    return NoMatch;
}

// "<[^>]+>"
std::size_t MatchAnyTag(std::string_view s, std::size_t i) {
    std::size_t close = s.find('>', i + 1);
    // "<>" and a "<" with no later ">" are no tags and stay in the text.
    return close == NoMatch || close == i + 1 ? NoMatch : close + 1;
}

// Replaces every match of `matcher` (tried at each "<", left to right) with `replacement`.
template <class Matcher>
std::string ReplaceTags(std::string_view s, Matcher matcher, std::string_view replacement) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        if (s[i] == '<') {
            if (std::size_t end = matcher(s, i); end != NoMatch) {
                out += replacement;
                // Scanning resumes behind the tag, so the replacement itself is never searched for
                // tags.
                i = end;
                continue;
            }
        }
        out.push_back(s[i++]);
    }
    return out;
}

std::string UnifyLineEnds(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\r') out.push_back(s[i]);
        else {
            // A lone "\r" gives a line break of its own; "\r\n" gives a single one because the
            // "\n" is skipped.
            out.push_back('\n');
            if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
        }
    }
    return out;
}

bool IsSpaceOrTab(char c) { return c == ' ' || c == '\t'; }

// "[ \t]+\n" -> "\n", then "\n[ \t]+" -> "\n".
std::string DropSpacesAroundLineBreaks(std::string_view s) {
    // "a \n b" becomes "a\n b" in the first pass and "a\nb" in the second. Spaces between words
    // are copied unchanged.
    std::string before;
    before.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        if (IsSpaceOrTab(s[i])) {
            std::size_t end = i;
            while (end < s.size() && IsSpaceOrTab(s[end])) ++end;
            if (end < s.size() && s[end] == '\n') i = end;
            else before.append(s.substr(i, end - i)), i = end;
            continue;
        }
        before.push_back(s[i++]);
    }
    std::string out;
    out.reserve(before.size());
    for (std::size_t i = 0; i < before.size();) {
        out.push_back(before[i]);
        if (before[i++] == '\n')
            while (i < before.size() && IsSpaceOrTab(before[i])) ++i;
    }
    return out;
}

// "\n{3,}" -> "\n\n"
std::string LimitBlankLines(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    int run = 0;
    for (char c : s) {
        run = c == '\n' ? run + 1 : 0;
        if (run <= 2) out.push_back(c);
    }
    return out;
}

}  // namespace

std::string LegalText::NormalizeInlineText(std::string_view text) {
    return engine::ReplaceAll(HtmlCharacterReferences::Decode(text), "\u00A0", " ");
}

// References are decoded before tags are matched, so "&lt;br&gt;" also ends up as a line break.
// "<p>A</p> <li>B</li>" passes through "A\n \n- B\n" and comes out as "A\n\n- B".
std::string LegalText::NormalizeLegalText(std::string_view text) {
    std::string s = engine::Trim(NormalizeInlineText(text));
    if (s.empty()) return {};
    s = ReplaceTags(s, MatchLineBreakTag, "\n");
    s = ReplaceTags(s, MatchListItemTag, "\n- ");
    s = ReplaceTags(s, MatchBlockEndTag, "\n");
    // Has to follow the three specific passes, because it matches their tags too and would erase
    // the line structure.
    s = ReplaceTags(s, MatchAnyTag, "");
    s = UnifyLineEnds(s);
    s = DropSpacesAroundLineBreaks(s);
    // Runs after the spaces are gone: the breaks in "\n \n \n" only count as one run once nothing
    // stands between them.
    s = LimitBlankLines(s);
    return engine::Trim(s);
}

std::string LegalText::EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else out.push_back(c);
    }
    return out;
}

std::string LegalText::SanitizeDisplayText(std::string_view text) {
    if (text.empty()) return {};
    std::string untagged;
    untagged.reserve(text.size());
    bool insideTag = false;
    for (char c : text) {
        // A "<" that is never closed drops the rest of the text: "a < b" leaves "a".
        if (c == '<') insideTag = true;
        else if (insideTag) insideTag = c != '>';
        else untagged.push_back(c);
    }
    std::string decoded = HtmlCharacterReferences::Decode(untagged);
    // Done before runs are collapsed. A single white-space character is kept as it is, so a lone
    // line break would otherwise survive in the title.
    for (char& c : decoded)
        if (c == '\r' || c == '\n') c = ' ';
    // "\s{2,}" -> " ": a single white-space character stays as it is.
    std::string out;
    out.reserve(decoded.size());
    for (std::size_t i = 0; i < decoded.size();) {
        std::size_t next = i;
        if (!engine::IsWhiteSpace(engine::DecodeUtf8(decoded, next))) {
            out.append(decoded, i, next - i);
            i = next;
            continue;
        }
        std::size_t end = i;
        // Counts characters, not bytes, so one multi-byte space counts as one and is copied
        // unchanged.
        int count = 0;
        while (end < decoded.size()) {
            std::size_t after = end;
            if (!engine::IsWhiteSpace(engine::DecodeUtf8(decoded, after))) break;
            end = after;
            ++count;
        }
        if (count >= 2) out.push_back(' ');
        else out.append(decoded, i, end - i);
        i = end;
    }
    return engine::Trim(out);
}

}  // namespace Kelvado::OnlineSdk
