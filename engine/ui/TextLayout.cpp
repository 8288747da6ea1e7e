/*
 * Turns a string and its settings into positioned text runs. The text becomes spans, the spans
 * become words, the words become lines, and the lines become runs with an x, a width and a
 * baseline. Pieces carry the index of their span all the way, so font, colour and underline are
 * looked up only when they are needed. Nothing is kept between calls: best fit repeats the whole
 * pass at several sizes and then lays out once more at the size it chose.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>

#include "engine/ui/RichText.h"
#include "engine/util/Strings.h"

namespace engine {
namespace {

float MeasureWidth(TextRasterizer& fonts, const FontKey& key, std::string_view text) {
    return static_cast<float>(fonts.Measure(text, key.size, key.style()).width);
}

struct Metrics {
    float ascent = 0, descent = 0, lineSkip = 0;
};

Metrics MetricsOf(TextRasterizer& fonts, const FontKey& key) {
    FontMetrics m = fonts.Metrics(key.size, key.style());
    if (m.lineHeight <= 0) {
        // Without fonts, a plausible box keeps layouts sensible.
        float s = static_cast<float>(key.size);
        // At size 20 this gives an ascent of 18, a descent of 4 and a line skip of 23.
        return {s * 0.9f, s * 0.2f, s * 1.15f};
    }
    return {static_cast<float>(m.ascent), static_cast<float>(m.descent), static_cast<float>(m.lineHeight)};
}

// Text from a single span; span is an index into the span list the layout was started with.
struct Piece {
    std::string text;
    int span = 0;
};

// A word has several pieces when its style changes midway, as in a half-bold word. It may also
// have none: that is how trailing spaces and empty lines are carried to BreakLines.
struct Word {
    std::vector<Piece> spacesBefore;
    std::vector<Piece> pieces;
    bool lineBreakBefore = false;
};

struct Line {
    std::vector<Piece> pieces;
};

// Holds references only, so the spans, settings and rasterizer must outlive it.
struct Measurer {
    const std::vector<RichTextSpan>& spans;
    const TextSettings& settings;
    TextRasterizer& backend;
    int baseSize;

    // A span can add bold or italic to the base style but cannot take it away. A span with its own
    // size ignores baseSize, so best fit does not scale it.
    FontKey Key(int span) const {
        const RichTextSpan& s = spans[static_cast<std::size_t>(span)];
        bool bold = settings.fontStyle == FontStyle::Bold || settings.fontStyle == FontStyle::BoldItalic;
        bool italic = settings.fontStyle == FontStyle::Italic || settings.fontStyle == FontStyle::BoldItalic;
        return FontKey{settings.font.name, s.size.value_or(baseSize), bold || s.bold, italic || s.italic};
    }
    float Width(const Piece& p) const { return p.text.empty() ? 0 : MeasureWidth(backend, Key(p.span), p.text); }
    float Width(const std::vector<Piece>& ps) const {
        float w = 0;
        for (auto& p : ps) w += Width(p);
        return w;
    }
};

// Starts with one empty word, so even empty text ends up as one line. Spaces belong to the word
// after them: "a  b", a newline and "c" give a, then b with two spaces before it, then c with
// lineBreakBefore set.
std::vector<Word> SplitWords(const std::vector<RichTextSpan>& spans) {
    std::vector<Word> words(1);
    bool inWord = false;
    auto append = [](std::vector<Piece>& list, int span, char c) {
        if (list.empty() || list.back().span != span) list.push_back({{}, span});
        list.back().text += c;
    };
    for (std::size_t si = 0; si < spans.size(); ++si) {
        int span = static_cast<int>(si);
        for (char c : spans[si].text) {
            if (c == '\n') {
                words.push_back({});
                words.back().lineBreakBefore = true;
                inWord = false;
            } else if (c == ' ' || c == '\t') {
                // Only the first space after a word opens a new one; the next spaces join the same
                // spacesBefore.
                if (inWord) {
                    words.push_back({});
                    inWord = false;
                }
                // A tab is stored as one space. Carriage returns match no branch and vanish, so a
                // CR LF pair makes one line break.
                append(words.back().spacesBefore, span, ' ');
            } else if (c != '\r') {
                inWord = true;
                append(words.back().pieces, span, c);
            }
        }
    }
    return words;
}

// Breaks a word that is wider than a whole line at code point boundaries.
std::vector<std::vector<Piece>> BreakLongWord(const std::vector<Piece>& pieces, float maxWidth, const Measurer& m) {
    std::vector<std::vector<Piece>> parts(1);
    float x = 0;
    for (const Piece& p : pieces) {
        std::size_t pos = 0;
        while (pos < p.text.size()) {
            std::size_t start = pos;
            DecodeUtf8(p.text, pos);
            Piece ch{p.text.substr(start, pos - start), p.span};
            float w = m.Width(ch);
            // Without the x > 0 test, a first character wider than the line would leave an empty
            // part before it. With a width of 25 and characters 10 wide, "abcde" becomes "ab",
            // "cd" and "e".
            if (x + w > maxWidth && x > 0) {
                parts.push_back({});
                x = 0;
            }
            auto& cur = parts.back();
            if (cur.empty() || cur.back().span != ch.span) cur.push_back(ch);
            else cur.back().text += ch.text;
            x += w;
        }
    }
    return parts;
}

// Fills each line greedily; x is the width used so far on the last line. It always returns at
// least one line.
std::vector<Line> BreakLines(const std::vector<Word>& words, const Measurer& m) {
    std::vector<Line> lines(1);
    float x = 0;
    bool wrap = m.settings.wrap;
    float maxWidth = m.settings.extents.x;
    auto add = [](Line& line, const std::vector<Piece>& ps) {
        for (auto& p : ps) {
            if (!line.pieces.empty() && line.pieces.back().span == p.span) line.pieces.back().text += p.text;
            else line.pieces.push_back(p);
        }
    };
    for (const Word& w : words) {
        if (w.lineBreakBefore) {
            lines.push_back({});
            x = 0;
        }
        float spaces = m.Width(w.spacesBefore);
        float width = m.Width(w.pieces);
        bool lineEmpty = lines.back().pieces.empty();
        // Words without characters never cause a wrap, so trailing spaces cannot open a line. The
        // 0.01 absorbs rounding in the summed widths. With a width of 100, x at 60, spaces of 5
        // and a word of 40, the sum of 105 wraps the word and drops the spaces before it.
        if (wrap && !lineEmpty && !w.pieces.empty() && x + spaces + width > maxWidth + 0.01f) {
            lines.push_back({});
            x = 0;
            spaces = 0;
        } else {
            add(lines.back(), w.spacesBefore);
            x += spaces;
        }
        // The line break and the spaces of such a word have already been applied above.
        if (w.pieces.empty()) continue;
        if (wrap && x == 0 && width > maxWidth + 0.01f) {
            auto parts = BreakLongWord(w.pieces, maxWidth, m);
            for (std::size_t i = 0; i < parts.size(); ++i) {
                if (i > 0) lines.push_back({});
                add(lines.back(), parts[i]);
            }
            // The last part stays open, so the next word can follow it on the same line.
            x = m.Width(parts.back());
            continue;
        }
        add(lines.back(), w.pieces);
        x += width;
    }
    // Spaces at the end of a wrapped line take no room.
    for (Line& line : lines) {
        // Removing emptied pieces lets the loop reach spaces in an earlier span. A line of nothing
        // but spaces ends up without pieces and is then treated as an empty line.
        while (!line.pieces.empty()) {
            std::string& t = line.pieces.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) break;
            line.pieces.pop_back();
        }
    }
    return lines;
}

// Works in three passes: measure the lines, stack their tops, then align and cut. Alignment has to
// come last because it needs each line's width and the height of the whole block; until then a
// run's x is relative to its own line.
TextLayoutResult LayoutAtSize(const std::vector<RichTextSpan>& spans, const TextSettings& settings, TextRasterizer& backend,
                              int size) {
    Measurer m{spans, settings, backend, size};
    std::vector<Line> lines = BreakLines(SplitWords(spans), m);
    TextLayoutResult result;
    result.fontSize = size;
    result.lineCount = static_cast<int>(lines.size());

    // The runs of a line are result.runs from firstRun up to, but not including, endRun.
    struct LineBox {
        float ascent = 0, descent = 0, skip = 0, width = 0;
        std::size_t firstRun = 0, endRun = 0;
    };
    std::vector<LineBox> boxes;
    // Empty lines have no run to take their metrics from, so they use the base font at this size,
    // without bold or italic.
    Metrics baseMetrics = MetricsOf(backend, FontKey{settings.font.name, size, false, false});
    for (const Line& line : lines) {
        LineBox box;
        box.firstRun = result.runs.size();
        float x = 0;
        for (const Piece& p : line.pieces) {
            FontKey key = m.Key(p.span);
            Metrics fm = MetricsOf(backend, key);
            TextRunLayout run;
            run.text = p.text;
            run.key = key;
            run.x = x;
            run.width = MeasureWidth(backend, key, p.text);
            run.ascent = fm.ascent;
            run.descent = fm.descent;
            run.color = spans[static_cast<std::size_t>(p.span)].color;
            run.underline = spans[static_cast<std::size_t>(p.span)].underline;
            x += run.width;
            box.ascent = std::max(box.ascent, fm.ascent);
            box.descent = std::max(box.descent, fm.descent);
            box.skip = std::max(box.skip, fm.lineSkip);
            result.runs.push_back(std::move(run));
        }
        if (line.pieces.empty()) {
            box.ascent = baseMetrics.ascent;
            box.descent = baseMetrics.descent;
            box.skip = baseMetrics.lineSkip;
        }
        box.width = x;
        box.endRun = result.runs.size();
        boxes.push_back(box);
        result.width = std::max(result.width, x);
    }

    // Baselines: each line advances by its line skip times the spacing; the last line takes
    // its plain height.
    float y = 0;
    std::vector<float> tops;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        tops.push_back(y);
        bool last = i + 1 == boxes.size();
        // With three lines of skip 20 and a spacing of 1.5, the tops are 0, 30 and 60, and the
        // height is at least 80. The spacing adds nothing below the last line.
        y += last ? std::max(boxes[i].skip, boxes[i].ascent + boxes[i].descent) : boxes[i].skip * settings.lineSpacing;
    }
    result.height = y;

    // Relies on TextAnchor counting across each row and then down. A value of 5 has remainder 2,
    // so hAlign is 1, and quotient 1, so vAlign is 0.5.
    int a = static_cast<int>(settings.alignment);
    float hAlign = static_cast<float>(a % 3) * 0.5f, vAlign = static_cast<float>(a / 3) * 0.5f;
    float blockOffset = (settings.extents.y - result.height) * vAlign;
    std::vector<TextRunLayout> kept;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const LineBox& box = boxes[i];
        float bottom = tops[i] + box.ascent + box.descent;
        // Lines that do not fit are dropped, but the first line always shows.
        if (!settings.overflowVertical && i > 0 && bottom > settings.extents.y + 0.5f) break;
        float dx = (settings.extents.x - box.width) * hAlign;
        for (std::size_t r = box.firstRun; r < box.endRun; ++r) {
            TextRunLayout run = result.runs[r];
            run.x += dx;
            run.baseline = blockOffset + tops[i] + box.ascent;
            kept.push_back(std::move(run));
        }
    }
    result.runs = std::move(kept);
    return result;
}

// Width matters only without wrapping, as wrapped lines are already broken to the width. The slack
// of 0.5 is the same as in the vertical cut.
bool Fits(const TextLayoutResult& r, const TextSettings& s) {
    return r.height <= s.extents.y + 0.5f && (s.wrap || r.width <= s.extents.x + 0.5f);
}

}  // namespace

// Sizes are raised to at least 1, and a maxSize below minSize is treated as equal to it. With best
// fit, fontSize is not used.
TextLayoutResult LayoutText(std::string_view text, const TextSettings& settings, TextRasterizer& backend) {
    std::vector<RichTextSpan> spans;
    if (settings.richText) spans = ParseRichText(text);
    else if (!text.empty()) {
        RichTextSpan plain;
        plain.text = std::string(text);
        spans.push_back(std::move(plain));
    }
    if (!settings.bestFit) return LayoutAtSize(spans, settings, backend, std::max(1, settings.fontSize));

    // The largest size in [min, max] that fits, by bisection (fit shrinks as the size grows).
    int lo = std::max(1, settings.minSize), hi = std::max(lo, settings.maxSize);
    TextSettings all = settings;
    all.overflowVertical = true;
    while (lo < hi) {
        // Rounding up guarantees progress: with lo at 13 and hi at 14, rounding down would try 13
        // forever. The default range of 10 to 40 tries 25 first, then 33 if it fits or 17 if not.
        int mid = (lo + hi + 1) / 2;
        TextLayoutResult r = LayoutAtSize(spans, all, backend, mid);
        if (Fits(r, settings)) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    // The trials ran with overflowVertical set, so the final layout is made with the caller's
    // settings. If no size fits, lo is still the minimum and the usual cut applies.
    return LayoutAtSize(spans, settings, backend, lo);
}

}  // namespace engine
