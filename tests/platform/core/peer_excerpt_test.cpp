// What an error quotes of another program's words: one short printable line
// of valid UTF-8 in the order it was sent, never cut inside a character.
#include "platform/core/peer_excerpt.h"

#include <gtest/gtest.h>

namespace {

using platform::peerExcerpt;

TEST(PeerExcerptTest, QuotesOneShortLine) {
    struct Case {
        std::string sent;
        std::size_t max;
        std::string quoted;
    };
    const Case cases[] = {
        {"300 ERR", 160, "300 ERR"},
        {"bad\r\nnext\x1b[2J\x7f", 160, "bad  next [2J "},
        {std::string(5000, 'x'), 8, "xxxxxxxx..."},
        // "é" is two bytes: a cut between them drops the whole character.
        {"abcdefg\xc3\xa9z", 8, "abcdefg..."},
        {"abcdef\xc3\xa9z", 8, "abcdef\xc3\xa9..."},
        {"", 8, ""},
        // C1 controls, NEL among them, and the line and paragraph separators
        // would start a new line; direction controls would reorder the text
        // around the quote.
        {"a\xc2\x85"
         "b\xc2\x9b"
         "c\xc2\x80"
         "d",
         160, "a b c d"},
        {"a\xe2\x80\xa8"
         "b\xe2\x80\xa9"
         "c",
         160, "a b c"},
        {"x\xe2\x80\xaa\xe2\x80\xab\xe2\x80\xac\xe2\x80\xad\xe2\x80\xae"
         "y",
         160, "x     y"},
        {"x\xe2\x81\xa6\xe2\x81\xa7\xe2\x81\xa8\xe2\x81\xa9"
         "y",
         160, "x    y"},
        // The direction marks: left-to-right, right-to-left, Arabic letter.
        {"1\xe2\x80\x8e"
         "2\xe2\x80\x8f"
         "3\xd8\x9c"
         "4",
         160, "1 2 3 4"},
        // Neighbours of those ranges and marks are ordinary text.
        {"\xc2\xa0\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa", 160,
         "\xc2\xa0\xe2\x80\xa7\xe2\x80\xaf\xe2\x81\xa5\xe2\x81\xaa"},
        {"\xe2\x80\x8d\xe2\x80\x90\xd8\x9b\xd8\x9d", 160,
         "\xe2\x80\x8d\xe2\x80\x90\xd8\x9b\xd8\x9d"},
        // Bytes that are not UTF-8: a stray continuation, a lone lead at the
        // end, an overlong form, an encoded surrogate.
        {"a\x80"
         "b\xc3",
         160,
         "a\xef\xbf\xbd"
         "b\xef\xbf\xbd"},
        {"\xc0\xaf"
         "\xed\xa0\x80",
         160, "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},
        // The limit counts what is shown: a replacement takes three bytes.
        {"ab\xff"
         "c",
         4, "ab..."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(peerExcerpt(c.sent, c.max), c.quoted) << c.sent.substr(0, 40);
}

}  // namespace
