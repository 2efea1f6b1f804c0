// The character, word, sentence or line of a text that lies before, at or
// after an offset, as screen readers ask for them over AT-SPI. Offsets are
// UTF-16 code units (QString indexes), as Qt's accessibility bridge sends
// them. Every lookup walks the text once, position by position, so it always
// ends: no boundary search that could fail to find its next boundary.
//
// An item runs from where it begins to where the next one begins, so the
// items of a text cover it without gaps:
// - a character is a grapheme cluster (a letter with its accents, a surrogate
//   pair); the end of the text is an empty character of its own;
// - a word runs from the start of a word to the start of the next one, taking
//   the blanks and punctuation after it (AT-SPI's WORD_START, which Qt's bridge
//   answers for WORD_END too, and what Orca asks for); blanks or punctuation
//   before the first word are an item of their own;
// - a sentence runs from a sentence start to the next (SENTENCE_START);
// - a line (or paragraph) runs from a line start to the next, with its line
//   feed; a text ending in a line feed has an empty last line;
// - "no boundary" is the whole text.
// No item of any kind begins or ends between the two halves of a surrogate
// pair, whatever Qt's boundary finder says there.
// An offset at the end of the text is in the last item (or the empty one
// there). Nothing before the first item or after the last is an empty span
// where the first begins or the last ends; an offset outside the text is
// {-1, -1}.
#pragma once

#include <QAccessible>
#include <QString>

namespace platform {

// The text from start up to (not including) end; {-1, -1} for none.
struct TextSpan {
    int start = -1;
    int end = -1;
    bool operator==(const TextSpan&) const = default;
};

enum class TextSide { Before, At, After };

// The item of the given kind before, at or after offset (0 to the text's
// length; anything else gives {-1, -1}).
TextSpan textSpan(const QString& text, QAccessible::TextBoundaryType boundary, TextSide side,
                  int offset);

}  // namespace platform
