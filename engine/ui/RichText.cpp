/*
 * Turns marked-up text into styled runs in one left-to-right pass. The parser keeps a list of open
 * tags; each accepted tag first flushes the text collected so far, then changes the list, and the
 * style of the following text is derived from that list. Reading a tag only recognises and
 * validates it, while the parser decides whether a closing tag has a partner. Whatever fails
 * either check stays in the output as ordinary characters.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace engine {
namespace {

enum class TagKind { Bold, Italic, Underline, Size, Color };

struct OpenTag {
    TagKind kind;
    int size = 0;
    Color color;
};

struct NamedColor {
    const char* name;
    Color color;
};

// Names must be lower case, because ParseColor lowers its input before comparing.
constexpr NamedColor kNamedColors[] = {
    {"black", {0, 0, 0, 1}},        {"blue", {0, 0, 1, 1}},        {"brown", {0.647f, 0.165f, 0.165f, 1}},
    {"cyan", {0, 1, 1, 1}},         {"green", {0, 0.502f, 0, 1}},  {"grey", {0.502f, 0.502f, 0.502f, 1}},
    {"lime", {0, 1, 0, 1}},         {"magenta", {1, 0, 1, 1}},     {"orange", {1, 0.647f, 0, 1}},
    {"purple", {0.502f, 0, 0.502f, 1}}, {"red", {1, 0, 0, 1}},     {"white", {1, 1, 1, 1}},
    {"yellow", {1, 1, 0, 1}},
};

std::string Lower(std::string_view s) {
    std::string out(s);
    // The unsigned char cast is needed because std::tolower is undefined for negative values other
    // than EOF, and non-ASCII bytes are negative where char is signed.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Unquote(std::string_view v) {
    // Only a matching pair is removed; the length test keeps a lone quote from counting as both
    // ends.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

std::optional<Color> ParseColor(std::string_view v) {
    v = Unquote(v);
    if (!v.empty() && v[0] == '#') {
        // One '#' plus six or eight digits, each checked below before FromHex sees the string.
        if (v.size() != 7 && v.size() != 9) return std::nullopt;
        for (char c : v.substr(1))
            if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        return Color::FromHex(std::string(v).c_str());
    }
    std::string name = Lower(v);
    for (const auto& n : kNamedColors)
        if (name == n.name) return n.color;
    return std::nullopt;
}

std::optional<int> ParseSize(std::string_view v) {
    v = Unquote(v);
    int n = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    // The whole value must be one positive int: "12px" leaves characters unread, "0" fails the
    // last test, and a number too large for int sets ec.
    if (ec != std::errc() || ptr != v.data() + v.size() || n <= 0) return std::nullopt;
    return n;
}

// Reads a tag starting at text[pos] == '<'. Returns its length, or 0 when it is not one.
std::size_t ReadTag(std::string_view text, std::size_t pos, bool& closing, OpenTag& tag) {
    std::size_t end = text.find('>', pos + 1);
    if (end == std::string_view::npos) return 0;
    std::string_view body = text.substr(pos + 1, end - pos - 1);
    // In "a < b <b>" the first '<' finds the '>' of the real tag; rejecting a body with another
    // '<' leaves that later tag to be read by itself.
    if (body.find('<') != std::string_view::npos) return 0;
    closing = !body.empty() && body[0] == '/';
    if (closing) body.remove_prefix(1);
    std::string_view name = body, value;
    if (auto eq = body.find('='); eq != std::string_view::npos) {
        name = body.substr(0, eq);
        value = body.substr(eq + 1);
    }
    std::string lname = Lower(name);
    // Kept apart from `value`, which is empty both for "b" and for "b=", although only the first
    // is a valid tag.
    bool hasValue = body.find('=') != std::string_view::npos;
    if (lname == "b" && !hasValue) tag.kind = TagKind::Bold;
    else if (lname == "i" && !hasValue) tag.kind = TagKind::Italic;
    else if (lname == "u" && !hasValue) tag.kind = TagKind::Underline;
    else if (lname == "size" && (closing ? !hasValue : hasValue)) {
        tag.kind = TagKind::Size;
        if (!closing) {
            auto size = ParseSize(value);
            if (!size) return 0;
            tag.size = *size;
        }
    } else if (lname == "color" && (closing ? !hasValue : hasValue)) {
        tag.kind = TagKind::Color;
        if (!closing) {
            auto color = ParseColor(value);
            if (!color) return 0;
            tag.color = *color;
        }
    } else {
        return 0;
    }
    // Counts both brackets: "<b>" at position 4 ends at 6 and gives 3.
    return end - pos + 1;
}

// Replays the open tags from outermost to innermost, so an inner size or colour overrides an outer
// one. Closing the inner tag brings the outer value back without any undo step.
RichTextSpan StyleOf(const std::vector<OpenTag>& open) {
    RichTextSpan s;
    for (const OpenTag& t : open) {
        switch (t.kind) {
            case TagKind::Bold: s.bold = true; break;
            case TagKind::Italic: s.italic = true; break;
            case TagKind::Underline: s.underline = true; break;
            case TagKind::Size: s.size = t.size; break;
            case TagKind::Color: s.color = t.color; break;
        }
    }
    return s;
}

bool SameStyle(const RichTextSpan& a, const RichTextSpan& b) {
    return a.bold == b.bold && a.italic == b.italic && a.underline == b.underline && a.size == b.size && a.color == b.color;
}

}  // namespace

std::vector<RichTextSpan> ParseRichText(std::string_view text) {
    std::vector<RichTextSpan> spans;
    std::vector<OpenTag> open;
    RichTextSpan current;
    auto flush = [&] {
        if (current.text.empty()) return;
        // Merging here makes "a<b></b>b" a single run "ab", since the empty bold run was never
        // stored.
        if (!spans.empty() && SameStyle(spans.back(), current)) spans.back().text += current.text;
        else spans.push_back(current);
        current.text.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '<') {
            bool closing = false;
            OpenTag tag{};
            std::size_t len = ReadTag(text, i, closing, tag);
            if (len > 0 && closing) {
                // Closes the innermost open tag of that kind; with none open it is plain text.
                auto it = open.rbegin();
                while (it != open.rend() && it->kind != tag.kind) ++it;
                if (it == open.rend()) len = 0;
                else {
                    flush();
                    // A reverse iterator's base() is one past its element, so the step forward
                    // makes it point at the tag itself. Only that tag goes: in "<b><i>x</b>y" the
                    // y is still italic.
                    open.erase(std::next(it).base());
                }
            } else if (len > 0) {
                flush();
                open.push_back(tag);
            }
            if (len > 0) {
                RichTextSpan style = StyleOf(open);
                style.text = std::move(current.text);
                current = std::move(style);
                i += len;
                continue;
            }
        } else if (c == '&') {
            if (text.compare(i, 4, "&lt;") == 0) {
                current.text += '<';
                i += 4;
                continue;
            }
            if (text.compare(i, 4, "&gt;") == 0) {
                current.text += '>';
                i += 4;
                continue;
            }
        }
        // A rejected '<' adds just itself, and scanning resumes at the next character.
        current.text += c;
        ++i;
    }
    flush();
    return spans;
}

// Uses the full parser so that rejected tags remain here just as they do in the runs.
std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& s : ParseRichText(text)) out += s.text;
    return out;
}

}  // namespace engine
