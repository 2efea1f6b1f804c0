#include "platform/qt/text_boundaries.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// Between the two halves of a surrogate pair: never an item's edge.
bool insidePair(const QString& text, int at) {
    return at > 0 && at < text.size() && text[at - 1].isHighSurrogate() &&
           text[at].isLowSurrogate();
}

// Where each item begins, ascending, the first at 0. Qt's boundary finder
// only says what each position is (one look per position, in one pass over
// the text); it is never asked to search for a next boundary. Its answers
// inside a surrogate pair are dropped: Qt 6.4 tailors the graphemes after a
// letter of Devanagari, Bengali, Oriya, Tamil, Thai, Khmer or Myanmar unit by
// unit, so it would cut an emoji that follows in half (the break before the
// pair, which it gives too, is kept).
std::vector<int> itemStarts(const QString& text, QAccessible::TextBoundaryType boundary) {
    const int length = static_cast<int>(text.size());
    std::vector<int> starts{0};
    switch (boundary) {
        case QAccessible::CharBoundary: {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
            // The end counts as the start of an empty character.
            for (int at = 1; at <= length; ++at) {
                finder.setPosition(at);
                if (finder.isAtBoundary()) starts.push_back(at);
            }
            break;
        }
        case QAccessible::WordBoundary: {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
            for (int at = 1; at < length; ++at) {
                finder.setPosition(at);
                if (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem) {
                    starts.push_back(at);
                }
            }
            break;
        }
        case QAccessible::SentenceBoundary: {
            QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
            for (int at = 1; at < length; ++at) {
                finder.setPosition(at);
                if (finder.isAtBoundary()) starts.push_back(at);
            }
            break;
        }
        case QAccessible::LineBoundary:
        case QAccessible::ParagraphBoundary:
            // A line feed at the very end begins an empty last line.
            for (int at = 0; at < length; ++at) {
                if (text[at] == QChar::LineFeed) starts.push_back(at + 1);
            }
            break;
        case QAccessible::NoBoundary:
            break;
    }
    std::erase_if(starts, [&](int at) { return insidePair(text, at); });
    return starts;
}

}  // namespace

TextSpan textSpan(const QString& text, QAccessible::TextBoundaryType boundary, TextSide side,
                  int offset) {
    const int length = static_cast<int>(text.size());
    if (offset < 0 || offset > length) return {};
    if (length == 0) return {0, 0};

    const std::vector<int> starts = itemStarts(text, boundary);
    const auto item = [&](std::size_t i) {
        return TextSpan{starts[i], i + 1 < starts.size() ? starts[i + 1] : length};
    };
    // The last item beginning at or before the offset (starts[0] is 0); an
    // offset at the end falls in the last item unless one begins there.
    const auto after = std::upper_bound(starts.begin(), starts.end(), offset);
    const std::size_t at = static_cast<std::size_t>(after - starts.begin()) - 1;
    const TextSpan here = item(at);
    switch (side) {
        case TextSide::Before:
            return at > 0 ? item(at - 1) : TextSpan{here.start, here.start};
        case TextSide::At:
            return here;
        case TextSide::After:
            return at + 1 < starts.size() ? item(at + 1) : TextSpan{here.end, here.end};
    }
    return {};
}

}  // namespace platform
