// The hidden test panel and its spoken numbers.
#include <gtest/gtest.h>

#include "ombrisa/engine/spoken_numbers.h"
#include "tests/ombrisa/game_fixture.h"

namespace ombrisa_test {
namespace {

using Words = std::vector<std::string>;

// Checks how numbers and coordinates are broken into words, and how those words reach the
// speakers. The number function is tested alone as a table, then through the game, where words
// become sound files at the end of the phrase queue. The button tests follow the result further,
// to the timed log of the sound device and to the calls made on a voice object.
TEST(SpokenNumbers, Words) {
    // Values up to 19 are one word, and larger ones split into tens and units, so 12019 ends in 19
    // but 42 is 40 and 2. One decimal is spoken, rounded without a carry: 5.97 gives 5, point, 10.
    // A zero whole part is left out, and negative numbers give no words.
    const std::pair<double, Words> cases[] = {
        {0, {"0"}},
        {7, {"7"}},
        {15, {"15"}},
        {42, {"40", "2"}},
        {123, {"1", "hundred", "20", "3"}},
        {1000, {"1", "thousand"}},
        {2345, {"2", "thousand", "3", "hundred", "40", "5"}},
        {12019, {"12", "thousand", "19"}},
        {150000, {"1", "hundred", "50", "thousand"}},
        {1100000, {"1", "million", "1", "hundred", "thousand"}},
        {19000001, {"19", "million", "1"}},
        {25000000, {"million"}},  // no word for twenty-five millions
        {2.5, {"2", "point", "5"}},
        {10.5, {"10", "point", "5"}},
        {0.5, {"point", "5"}},
        {3.04, {"3", "point", "0"}},
        {5.97, {"5", "point", "10"}},
        {-4, {}},
    };
    for (const auto& [n, words] : cases) EXPECT_EQ(ombrisa::numberWords(n), words) << n;
}

class TestPanelTest : public GameTest {};

TEST_F(TestPanelTest, SaynumberAppendsBehindTheQueue) {
    g().phrases.List1 = {"first"};
    g().saynumber(42);
    EXPECT_EQ(g().phrases.List1,
              (std::deque<std::string>{"first", file("sounds/40.wav"), file("sounds/2.wav")}));
}

TEST_F(TestPanelTest, Command4StringsPhrasesThenPlaysOnTheMusicChannel) {
    loop.events.emplace(0, [&] { g().Command4_Click(); });
    // The last sound is due at 4000 ms, which is tick 80, so 81 ticks leave one to spare.
    runTicks(81);
    std::vector<std::string> loads;
    // Keeps the time and the bare file name and drops the channel and folder, so the list does not
    // depend on where the sounds are stored.
    for (const std::string& entry : device.log)
        if (entry.find(" load ") != std::string::npos)
            loads.push_back(entry.substr(0, entry.find(' ')) + " " +
                            entry.substr(entry.rfind('/') + 1));
    EXPECT_EQ(loads, (std::vector<std::string>{"50 yourscoreis.wav", "100 1.wav", "150 hundred.wav",
                                               "200 20.wav", "250 3.wav", "300 points.wav",
                                               "4000 undead1.wav"}));
    EXPECT_EQ(device.log.back(), "4000 1 play once");
}

TEST_F(TestPanelTest, Command1SpeaksWithANewVoice) {
    g().Command1_Click();
    EXPECT_EQ(voices.log, (std::vector<std::string>{"new voice", "rate 0", "volume 75",
                                                    "speak \"Hello there, Dorrin\" flags 0"}));
}

// Column 3 becomes the letter c. Column 20 queues no letter, yet its row is still spoken, so the
// second call adds only 2.wav.
TEST_F(TestPanelTest, SaycoordsSpeaksTheLetterAndTheRow) {
    g().saycoords(3, 7);
    g().saycoords(20, 2);
    EXPECT_EQ(g().phrases.List1,
              (std::deque<std::string>{file("sounds/c.wav"), file("sounds/7.wav"),
                                       file("sounds/2.wav")}));
}

}  // namespace
}  // namespace ombrisa_test
