/*
 * Checks the text form of the entry store in both directions, then the loading and saving of the
 * file that holds it. The string tests build a file as one count line followed by ten lines per
 * entry, pass it to readShelfText and look at the filled store and at the ShelfRead flags. The
 * file tests run loadShelfFile and saveShelfFile in a temporary folder and also look at the
 * numbered copies left beside shelf.ini. The last test covers splitLines, which bounds how many
 * lines are kept however long the text is.
 */
#include "thezorvel/engine/shelf_file.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/textfile.h"
#include "temp_folder.h"
#include "thezorvel/engine/settings_text.h"

using namespace thezorvel;
using zorvel_test::TempFolder;

namespace {

// One entry's ten lines as the program writes them.
std::string entryLines(const std::string& name, const std::string& shelf,
                       const std::string& readname = " 1 ", const std::string& playonce = " 0 ") {
    // Name, path, three empty texts, shelf, two empty lines, then the two flags: ten lines. The
    // number fields come in as strings so that a test can pass badly formed ones.
    return name + "\r\n/bin/" + name + "\r\n\r\n\r\n\r\n" + shelf + "\r\n\r\n\r\n" + readname +
           "\r\n" + playonce + "\r\n";
}

}  // namespace

// The slots are chosen for what could go wrong: a comma and quotes inside a name, a wholly empty
// slot in the middle, and flags opposite to the defaults.
TEST(ShelfFile, WritesAndReadsBackEverySlot) {
    EntryStore store;
    store.setEntry(1,
                   Entry{"Space, \"Race\"", "/games/space race", "", "music/a.mp3", "", 3, 1, 0});
    // An empty slot still takes its ten lines; without them the third entry would be read into
    // slot 2.
    store.setEntry(2, Entry{"", "", "", "", "", 1, 1, 0});  // a free slot
    store.setEntry(3, Entry{"Emu", "/emu/run", "-rom game.bin", "", "go.wav", 10, 0, 1});
    store.entrycount = 3;

    const std::string text = shelfText(store);
    EXPECT_EQ(text.substr(0, 5), " 3 \r\n");
    // One count line and three entries of ten lines give 31 line ends.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 10 * 3);
    // Slot 3 pins the order of the tail: shelf 10, two empty lines, readname 0, playonce 1.
    EXPECT_NE(text.find("\r\n 10 \r\n\r\n\r\n 0 \r\n 1 \r\n"), std::string::npos);

    EntryStore back;
    const ShelfRead read = readShelfText(text, back);
    EXPECT_TRUE(read.found);
    EXPECT_FALSE(read.damaged);
    ASSERT_EQ(back.entrycount, 3);
    for (int i = 1; i <= 3; ++i) {
        const Entry a = store.entry(i), b = back.entry(i);
        EXPECT_EQ(std::tie(a.name, a.path, a.args, a.mp3, a.wav, a.shelf, a.readname, a.playonce),
                  std::tie(b.name, b.path, b.args, b.mp3, b.wav, b.shelf, b.readname, b.playonce))
            << "slot " << i;
    }
}

TEST(ShelfFile, NumbersAreTheFieldBeforeACommaRoundedDown) {
    EntryStore store;
    // "3.9" gives 3, and " 1 , 5" gives 1 because the comma ends the number. Blanks around a
    // number do not matter, and none of this counts as damage.
    const std::string text =
        " 2 \r\n" + entryLines("a", "3.9", " 1 ", "0") + entryLines("b", " 7 ", "  0", " 1 , 5");
    EXPECT_FALSE(readShelfText(text, store).damaged);
    EXPECT_EQ(store.entryshelf[1], 3);
    EXPECT_EQ(store.entryreadname[1], 1);
    EXPECT_EQ(store.entryplayonce[1], 0);
    EXPECT_EQ(store.entryshelf[2], 7);
    EXPECT_EQ(store.entryreadname[2], 0);
    EXPECT_EQ(store.entryplayonce[2], 1);
}

TEST(ShelfFile, LineEndsOfEveryKindAndAByteOrderMarkReadAlike) {
    EntryStore store;
    const std::string text = " 1 \r\n" + entryLines("a", " 2 ");
    std::string lf, cr;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Dropping each CR leaves LF endings for one variant; turning the remaining LF into CR
        // gives the other, so both hold the same lines as the original.
        if (text[i] == '\r') continue;
        lf += text[i];
        cr += text[i] == '\n' ? '\r' : text[i];
    }
    // An editor's byte-order mark before the count is no part of it.
    for (const std::string& variant : {lf, cr, "\xEF\xBB\xBF" + text}) {
        // A new store for each variant, so that values left by the one before cannot make a check
        // pass.
        EntryStore s;
        EXPECT_FALSE(readShelfText(variant, s).damaged);
        EXPECT_EQ(s.entrycount, 1);
        EXPECT_EQ(s.entryname[1], "a");
        EXPECT_EQ(s.entrypath[1], "/bin/a");
        EXPECT_EQ(s.entryshelf[1], 2);
    }
}

TEST(ShelfFile, DamageTakesDefaultsAndKeepsCompleteEntries) {
    struct Case {
        const char* what;
        std::string text;
        int count;
    };
    // Two whole entries follow the bad count lines, so the expected 2 comes from the entries
    // present and not from the count. Cutting twelve characters takes the end of the second
    // entry's eighth line and both flag lines: seven full lines remain, and the entry is dropped
    // whole.
    const std::string two = entryLines("a", " 1 ") + entryLines("b", " 2 ");
    for (const Case& c : {
             Case{"count above the entries", " 5 \r\n" + two, 2},
             Case{"count above 999", " 1500 \r\n" + two, 2},
             Case{"negative count, read as no number", "-4 \r\n" + two, 2},
             Case{"count beyond a double", "1e400\r\n" + two, 2},
             Case{"count not a number", "many\r\n" + two, 2},
             Case{"truncated in the second entry", " 2 \r\n" + two.substr(0, two.size() - 12), 1},
             Case{"empty file", "", 0},
             Case{"garbage", "\x01\xff\r\r\n,,,\"", 0},
         }) {
        EntryStore store;
        const ShelfRead read = readShelfText(c.text, store);
        EXPECT_TRUE(read.damaged) << c.what;
        EXPECT_EQ(store.entrycount, c.count) << c.what;
    }

    EntryStore store;
    // Here the entries are complete and single numbers are bad. Shelves out of range go to the
    // nearest end, -2 to 1 and 14 to 10, while a shelf that is no number becomes 1. The entry
    // itself is kept in each case.
    const std::string bad = " 3 \r\n" + entryLines("a", "-2", "x", "") + entryLines("b", " 14 ") +
                            entryLines("c", "shelf");
    EXPECT_TRUE(readShelfText(bad, store).damaged);
    EXPECT_EQ(store.entryshelf[1], 1) << "held to 1..10";
    EXPECT_EQ(store.entryreadname[1], 1) << "default: the name is read";
    EXPECT_EQ(store.entryplayonce[1], 0) << "default: the preview loops";
    EXPECT_EQ(store.entryshelf[2], 10);
    EXPECT_EQ(store.entryshelf[3], 1);
}

TEST(ShelfFile, ReadsAtMost999EntriesAndCountsTheRest) {
    std::string entries;
    // Three entries more than the store can hold.
    for (int i = 1; i <= 1002; ++i) entries += entryLines("e" + std::to_string(i), " 1 ");
    const struct {
        const char* count;
        int leftOut;
    } cases[] = {{" 1000 ", 1}, {" 1002 ", 3}, {" 5000 ", 3}, {"many", 3}, {"-1", 3}};
    // What is left out is the smaller of the count and the entries present, less 999: a count of
    // 1000 gives 1, and 5000 gives 1002 - 999 = 3. An unusable count falls back on the entries
    // present.
    for (const auto& c : cases) {
        EntryStore store;
        const ShelfRead read = readShelfText(std::string(c.count) + "\r\n" + entries, store);
        EXPECT_TRUE(read.damaged) << c.count;
        EXPECT_EQ(read.leftOut, c.leftOut) << c.count;
        EXPECT_EQ(store.entrycount, kMaxEntries) << c.count;
        EXPECT_EQ(store.entryname[kMaxEntries], "e999") << c.count;
    }
    EntryStore store;
    // A count of exactly 999 leaves nothing out, even though more lines follow it.
    EXPECT_EQ(readShelfText(" 999 \r\n" + entries, store).leftOut, 0);

    ShelfRead read;
    read.leftOut = 3;
    // The notice names the copy without its folder, and an empty copy path selects the wording for
    // a failed copy.
    read.copy = "/games/shelf.ini.damaged2";
    EXPECT_EQ(leftOutNotice(read),
              "Your Zorvel holds 999 entries at most, so the last 3 entries were left out.  The "
              "whole file is kept as shelf.ini.damaged2.");
    read.copy.clear();
    EXPECT_EQ(leftOutNotice(read),
              "Your Zorvel holds 999 entries at most, so the last 3 entries were left out.  A "
              "copy of the whole file could not be made.");
    EXPECT_EQ(leftOutNotice(ShelfRead{}), "");
}

TEST(ShelfFile, ADamagedCopyNeverReplacesAnEarlierOne) {
    TempFolder folder;
    EntryStore store;
    // The damage is a count higher than the single entry that follows.
    const std::string first = " 4 \r\n" + entryLines("a", " 2 ");
    const std::string second = " 5 \r\n" + entryLines("b", " 2 ");
    for (const auto& [content, copy] :
         {std::pair{first, "shelf.ini.damaged"},
          std::pair{first, "shelf.ini.damaged"},  // kept already
          std::pair{second, "shelf.ini.damaged2"}, std::pair{first, "shelf.ini.damaged3"}}) {
        folder.write("shelf.ini", content);
        // Loading the same damaged file twice returns the copy already there. In the last round
        // the first content comes back after a different one and gets a third copy, although
        // .damaged holds the same bytes.
        EXPECT_EQ(loadShelfFile(folder.file("shelf.ini"), store).copy, folder.file(copy));
        EXPECT_EQ(folder.read(copy), content);
    }
    EXPECT_EQ(folder.read("shelf.ini.damaged"), first);
    EXPECT_EQ(folder.read("shelf.ini.damaged2"), second);
    EXPECT_FALSE(folder.exists("shelf.ini.damaged4"));
}

TEST(ShelfFile, LoadKeepsACopyOfADamagedFileAndSaveReplacesIt) {
    TempFolder folder;
    EntryStore store;
    // A missing file is reported as not found and leaves an empty store.
    EXPECT_FALSE(loadShelfFile(folder.file("shelf.ini"), store).found);
    EXPECT_EQ(store.entrycount, 0);

    const std::string damaged = " 4 \r\n" + entryLines("a", " 2 ");
    folder.write("shelf.ini", damaged);
    const ShelfRead read = loadShelfFile(folder.file("shelf.ini"), store);
    EXPECT_TRUE(read.found && read.damaged);
    EXPECT_EQ(store.entrycount, 1);
    EXPECT_EQ(folder.read("shelf.ini.damaged"), damaged);

    // The save writes the count of what was recovered, 1 in place of 4, so the damaged text
    // survives only in its copy.
    saveShelfFile(folder.file("shelf.ini"), store);
    EXPECT_EQ(folder.read("shelf.ini"), " 1 \r\n" + entryLines("a", " 2 "));
    EXPECT_EQ(folder.read("shelf.ini.damaged"), damaged) << "the copy stays";
    EXPECT_FALSE(folder.exists("shelf.ini.tmp"));
}

TEST(ShelfFile, ALineBreakInATextCannotSplitTheFile) {
    EntryStore store;
    // CR and LF each become one blank, which is why the name reads back with two. Left as they
    // are, they would add lines and shift the fields after them.
    store.setEntry(1, Entry{"two\r\nlines", "/bin/x", "a\nb", "", "", 1, 1, 0});
    store.entrycount = 1;
    EntryStore back;
    EXPECT_FALSE(readShelfText(shelfText(store), back).damaged);
    EXPECT_EQ(back.entryname[1], "two  lines");
    EXPECT_EQ(back.entryargs[1], "a b");
}

TEST(ShelfFile, SaveFailsCleanlyWhenTheFolderIsGone) {
    EntryStore store;
    EXPECT_THROW(saveShelfFile("/nonexistent-folder/shelf.ini", store), platform::FileError);
}

TEST(ShelfFile, OnlyTheLinesAReaderCanUseBecomeStrings) {
    const struct {
        const char* text;
        std::size_t count;
    } cases[] = {{"", 0},        {"a", 1},        {"a\r\n", 1},         {"a\r\nb", 2},
                 {"a\rb\nc", 3}, {"\r\n\r\n", 2}, {"a\r\n\r\nb\r\n", 3}};
    for (const auto& c : cases) {
        // The limit restricts what is kept, not what is counted. A line end closes a line and
        // opens no further one, so "a" and "a\r\n" both count 1.
        const SplitLines all = splitLines(c.text, 1000);
        EXPECT_EQ(all.count, c.count) << c.text;
        EXPECT_EQ(all.kept.size(), c.count) << c.text;
        const SplitLines one = splitLines(c.text, 1);
        EXPECT_EQ(one.count, c.count) << c.text;
        EXPECT_EQ(one.kept.size(), std::min<std::size_t>(1, c.count)) << c.text;
    }
    EXPECT_EQ(splitLines("a\rb\nc", 2).kept, (std::vector<std::string>{"a", "b"}));

    // Millions of blank lines: counted, and only the store's lines kept.
    const std::string blank(2 * 1'000'000, '\n');
    // The limit is the count line plus the lines of a full store; the two million blank lines are
    // still counted in full.
    const SplitLines lines = splitLines(blank, 1 + kLinesPerEntry * kMaxEntries);
    EXPECT_EQ(lines.count, 2'000'000u);
    EXPECT_EQ(lines.kept.size(), std::size_t{1 + kLinesPerEntry * kMaxEntries});
}
