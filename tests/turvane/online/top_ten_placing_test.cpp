// Where a score stands in a list, and how the list makes room for it.
#include "turvane/shell/top_ten_placing.h"

#include <gtest/gtest.h>

#include "tests/turvane/online/online_fixture.h"
#include "turvane/shell/top_ten_file.h"

namespace turvane {
namespace {

// A fatal assertion cannot be used in a function that returns a value, so a reply that is no list
// is reported here and the test goes on with the list as it is.
TopTenList listOf(const std::string& reply) {
    TopTenList list;
    EXPECT_EQ(readTopTenList(reply, list), 1);
    return list;
}

TEST(TopTenPlacing, FindsThePlaceOfAScore) {
    // Place 0 means not placed. For 550 the five scores from 1000 to 600 stand higher, which gives
    // 6. Empty entries count as score 0 and a tie goes above, so 0 enters an empty list at 1 while
    // -5 finds no place.
    const TopTenList ten = listOf(online_test::tenEntryList());  // 1000, 900, ..., 100
    const TopTenList empty = listOf("*");
    const TopTenList three = listOf("*\r\n1\r\n300\r\nA\r\n2\r\n200\r\nB\r\n3\r\n100\r\nC\r\n");
    struct Case {
        const char* what;
        const TopTenList& list;
        double score;
        int place;
    } cases[] = {
        {"above the first", ten, 5000, 1},
        {"a tie with the first goes above it", ten, 1000, 1},
        {"in the middle", ten, 550, 6},
        {"a tie with the tenth goes above it", ten, 100, 10},
        {"below all ten", ten, 99, 0},
        {"an empty list takes any score that is not negative", empty, 0, 1},
        {"a negative score stays below the empty entries", empty, -5, 0},
        {"a short list places below its last entry", three, 50, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(placeOf(c.list, c.score), c.place) << c.what;
}

TEST(TopTenPlacing, AGameIsListedByItsIdAsText) {
    const TopTenList ten = listOf(online_test::tenEntryList());
    EXPECT_TRUE(alreadyListed(ten, "107"));
    // "107" is the beginning of "1070", so this fails if ids are matched by a part of their text.
    EXPECT_FALSE(alreadyListed(ten, "1070"));
    EXPECT_FALSE(alreadyListed(listOf("*"), "4242"));
}

TEST(TopTenPlacing, MakesRoomBelowThePlace) {
    TopTenList first = listOf(online_test::tenEntryList());
    enterPlace(first, 1, "4242", 5000);
    EXPECT_EQ(first.hsids[1], "4242");
    EXPECT_EQ(first.hsscores[1], 5000);
    // The name stays empty until the player has typed one.
    EXPECT_EQ(first.hsnames[1], "");
    for (int place = 2; place <= 10; ++place) {
        // Old entries move down by one: place 2 now holds P1 with 1000, place 10 holds P9 with
        // 200, and P10 has dropped out.
        EXPECT_EQ(first.hsnames[place], "P" + std::to_string(place - 1));
        EXPECT_EQ(first.hsscores[place], 1100 - 100 * (place - 1));
    }

    TopTenList tenth = listOf(online_test::tenEntryList());
    // At the last place nothing moves; the new entry simply replaces P10.
    enterPlace(tenth, 10, "4242", 150);
    EXPECT_EQ(tenth.hsnames[9], "P9");
    EXPECT_EQ(tenth.hsids[10], "4242");
    EXPECT_EQ(tenth.hsscores[10], 150);
}

}  // namespace
}  // namespace turvane
