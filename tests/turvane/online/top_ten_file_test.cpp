// The list file: what the reader makes of replies from servers and older
// clients, and the exact form the writer gives the file it uploads.
#include "turvane/shell/top_ten_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/textfile.h"
#include "tests/turvane/online/online_fixture.h"

namespace turvane {
namespace {

using online_test::tenEntryList;

// Every CR goes, wherever it stands, so the CR LF test list turns into the same list with bare LF
// line ends.
std::string withLf(std::string text) {
    std::string out;
    for (char c : text) {
        if (c != '\r') out += c;
    }
    return out;
}

// A list the reader must not touch when the reply is no list.
TopTenList earlierList() {
    // Place 4 is filled because the cases that expect an empty place look there: a read that
    // succeeds has to wipe "Earlier" and 77, and a read that fails has to keep them.
    TopTenList list;
    list.hsfile = "hs2-3.txt";
    list.hsids[4] = "9";
    list.hsscores[4] = 77;
    list.hsnames[4] = "Earlier";
    return list;
}

// With place 0 the id, score and name of a case are not looked at; the list is compared with
// earlierList() instead.
struct ReplyCase {
    const char* what;
    std::string reply;
    int ok2;
    int place;  // the entry checked (0: the list as before)
    std::string id;
    double score;
    std::string name;
};

TEST(TopTenFile, ReadsRepliesAsTheFormatAllows) {
    const std::string ten = tenEntryList();
    // The two fractions together fix the rounding: 1234.9 gives 1234 and -3.5 gives -4, so the cut
    // goes down and not towards zero. In the code page case the single bytes EB and 80 come back
    // as the UTF-8 sequences C3 AB and E2 82 AC.
    const ReplyCase cases[] = {
        {"CR LF, ten entries", ten, 1, 10, "110", 100, "P10"},
        {"LF only", withLf(ten), 1, 7, "107", 400, "P7"},
        {"a UTF-8 byte-order mark first", "\xEF\xBB\xBF" + ten, 1, 1, "101", 1000, "P1"},
        {"no final line end", ten.substr(0, ten.size() - 2), 1, 10, "110", 100, "P10"},
        {"only the first character of line 1 counts", "*junk\r\n5\r\n10\r\nAl\r\n", 1, 1, "5", 10,
         "Al"},
        {"an HTML page", "<!DOCTYPE html>\r\n<html></html>", 0, 0, "", 0, ""},
        {"an empty reply", "", 0, 0, "", 0, ""},
        {"no star first", "1\r\n 500 \r\nAl\r\n", 0, 0, "", 0, ""},
        {"a star alone is a list of empty entries", "*", 1, 4, "", 0, ""},
        {"a score between blanks", "*\r\n1\r\n 1234 \r\nAl\r\n", 1, 1, "1", 1234, "Al"},
        {"a fraction cut down", "*\r\n1\r\n1234.9\r\nAl\r\n", 1, 1, "1", 1234, "Al"},
        {"a negative fraction cut down", "*\r\n1\r\n-3.5\r\nAl\r\n", 1, 1, "1", -4, "Al"},
        {"a CR inside a name is dropped", "*\r\n1\r\n5\r\nAnn\re\r\n", 1, 1, "1", 5, "Anne"},
        {"a short list empties the places it does not reach", "*\r\n1\r\n5\r\nAl\r\n", 1, 4, "", 0,
         ""},
        {"a score that is no number", "*\r\n1\r\nlots\r\nAl\r\n", 0, 0, "", 0, ""},
        {"a score too large for a number", "*\r\n1\r\n1e999\r\nAl\r\n", 0, 0, "", 0, ""},
        {"a name in the code page", "*\r\n1\r\n5\r\nZo\xEB \x80\r\n", 1, 1, "1", 5,
         "Zo\xC3\xAB \xE2\x82\xAC"},
        {"lines after the tenth name are ignored", ten + "999\r\nlots\r\nIntruder\r\n", 1, 10,
         "110", 100, "P10"},
    };
    for (const ReplyCase& c : cases) {
        // Each case starts from a fresh list, so nothing read by one case can make the next one
        // pass.
        TopTenList list = earlierList();
        EXPECT_EQ(readTopTenList(c.reply, list), c.ok2) << c.what;
        // The file name is not part of a reply, so it has to survive both a good read and a failed
        // one.
        EXPECT_EQ(list.hsfile, "hs2-3.txt") << c.what;
        if (c.place == 0) {
            EXPECT_EQ(list.hsnames, earlierList().hsnames) << c.what;
            EXPECT_EQ(list.hsscores, earlierList().hsscores) << c.what;
            continue;
        }
        EXPECT_EQ(list.hsids[c.place], c.id) << c.what;
        EXPECT_EQ(list.hsscores[c.place], c.score) << c.what;
        EXPECT_EQ(list.hsnames[c.place], c.name) << c.what;
    }
}

class TopTenFileWriting : public ::testing::Test {
  protected:
    // The members below are initialised before this body runs, so folder already has its value
    // here.
    TopTenFileWriting() { std::filesystem::create_directories(folder); }
    ~TopTenFileWriting() override { std::filesystem::remove_all(folder); }

    // The list goes through a real file and is read in binary mode, so the CR LF pairs are
    // compared byte for byte. Each call writes to the same path again.
    std::string written(const TopTenList& list) const {
        writeTopTenFile(path, list);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // The process id keeps test processes that run side by side out of each other's folder. This
    // member must stay above path, which is built from it.
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("turvane-top10-" + std::to_string(::getpid())))
            .string();
    const std::string path = folder + "/temp.t";
};

TEST_F(TopTenFileWriting, WritesThirtyOneLinesWithScoresBetweenBlanks) {
    TopTenList list;
    list.hsids[1] = "4242";
    list.hsscores[1] = 250;
    list.hsnames[1] = "Zo\xC3\xAB";  // typed in UTF-8, kept in the code page
    list.hsids[2] = "7";
    list.hsscores[2] = 0;  // a real entry with no points keeps its score
    list.hsnames[2] = "Nil";
    std::string expected = "*\r\n4242\r\n 250 \r\nZo\xEB\r\n7\r\n 0 \r\nNil\r\n";
    // An empty place still takes three lines, and its score line is blank, not " 0 ". One star
    // line, six lines for two entries and 8 * 3 blank ones make the 31.
    for (int place = 3; place <= 10; ++place) expected += "\r\n\r\n\r\n";
    EXPECT_EQ(written(list), expected);
}

TEST_F(TopTenFileWriting, AWrittenListReadsBackTheSame) {
    TopTenList list;
    ASSERT_EQ(readTopTenList(tenEntryList(), list), 1);
    // The accented letter and the dash both exist in the code page, so the way to single bytes and
    // back loses nothing. A character outside it would not come back the same.
    list.hsnames[3] = "Ren\xC3\xA9 \xE2\x80\x94 the 3rd";
    const std::string file = written(list);
    TopTenList back;
    ASSERT_EQ(readTopTenList(file, back), 1);
    EXPECT_EQ(back.hsids, list.hsids);
    EXPECT_EQ(back.hsscores, list.hsscores);
    EXPECT_EQ(back.hsnames, list.hsnames);
    // Writing what was read gives the same bytes again, so repeated downloads and uploads do not
    // change a list.
    EXPECT_EQ(written(back), file);
}

TEST_F(TopTenFileWriting, AFolderThatCannotBeWrittenIsAFileError) {
    EXPECT_THROW(writeTopTenFile(folder + "/missing/temp.t", TopTenList{}), platform::FileError);
}

// The script that seeds a score server's folder writes what Turvane writes,
// under every name Turvane asks for.
TEST_F(TopTenFileWriting, TheSeededServerFolderHoldsAnEmptyListPerGame) {
    const std::string seeded = folder + "/raviviroru";
    const std::string command =
        std::string("/usr/bin/python3 ") + SEED_SCRIPT + " '" + seeded + "' >/dev/null";
    // A script that fails stops the test here, before missing files could raise errors in the
    // loop.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string empty = written(TopTenList{});
    int lists = 0;
    for (int mode = 1; mode <= modes::kCount; ++mode) {
        for (int map = 1; map <= kMapCount; ++map) {
            for (int difficulty = 1; difficulty <= difficulties::kCount; ++difficulty) {
                const std::string name = topTenFileName(mode, map, difficulty);
                EXPECT_EQ(platform::readWholeFile(seeded + "/" + name), empty) << name;
                ++lists;
            }
        }
    }
    EXPECT_EQ(lists, 72);
    // The loop shows that each name asked for exists; this count also catches files the script
    // leaves beyond those 72.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(seeded),
                            std::filesystem::directory_iterator()),
              72);
}

TEST(TopTenFile, TypedNamesStayOnOneLineInTheCodePage) {
    // An entry is exactly three lines, so a line break left in a name would shift all that follows
    // it. Blanks stay, and a character the code page lacks becomes one question mark, however many
    // bytes it had. The result is still UTF-8; the single bytes come with the writing.
    EXPECT_EQ(listName("Ann\r\nDELE hs1-1.txt\n"), "AnnDELE hs1-1.txt");
    EXPECT_EQ(listName("  "), "  ");
    EXPECT_EQ(listName("\r\n"), "");
    EXPECT_EQ(listName("Zo\xC3\xAB"), "Zo\xC3\xAB");
    EXPECT_EQ(listName("\xE6\x97\xA5 Sun"), "? Sun");
    EXPECT_EQ(listName("bad \xFF byte"), "bad ? byte");
}

}  // namespace
}  // namespace turvane
