// What an error quotes of another program's words: one short printable line,
// never cut inside a character.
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
    };
    for (const Case& c : cases)
        EXPECT_EQ(peerExcerpt(c.sent, c.max), c.quoted) << c.sent.substr(0, 40);
}

}  // namespace
