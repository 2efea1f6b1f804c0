/*
 * Reads text from memory and files from disk, writes one in the temporary directory, and checks
 * what comes back. In the first test a single reader moves forward with each call, so the order of
 * the calls is part of what is expected.
 */
#include "platform/core/textfile.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform;

namespace {
std::string tempPath(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}
}  // namespace

TEST(TextFile, FreeFormFieldsAcrossLineEnds) {
    // Blanks round 12 are skipped, the comma inside the quotes stays in its field, and x ends at
    // the first line end; the second line end then closes a line with nothing on it.
    auto reader = TextFileReader::fromText(" 12 ,\"a, b\" ,x\r\n\r\n.5\n-3\r\n");
    EXPECT_DOUBLE_EQ(reader.number(), 12);
    EXPECT_EQ(reader.field(), "a, b");
    EXPECT_EQ(reader.field(), "x");
    EXPECT_DOUBLE_EQ(reader.number(), 0);  // an empty line reads 0
    EXPECT_DOUBLE_EQ(reader.number(), 0.5);
    EXPECT_DOUBLE_EQ(reader.number(), -3);
    EXPECT_TRUE(reader.eof());
    EXPECT_THROW(reader.field(), FileError);
}

TEST(TextFile, LinesAcceptBothLineEnds) {
    auto reader = TextFileReader::fromText("one\r\ntwo\nthree");
    EXPECT_EQ(reader.lines(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST(TextFile, SaveReplacesTheOldFileOnlyOnCommit) {
    const std::string path = tempPath("textfile_test_save.txt");
    {
        TextFileWriter w(path);
        w.number(250);
        w.line("name");
        w.commit();
    }
    EXPECT_EQ(readWholeFile(path), " 250 \r\nname\r\n");
    {
        // Same path again, but this writer leaves its scope without commit().
        TextFileWriter w(path);
        w.line("half-written");
    }  // abandoned: the old file stays whole and no temporary is left
    EXPECT_EQ(readWholeFile(path), " 250 \r\nname\r\n");
    EXPECT_FALSE(fileExists(path + ".tmp"));
    std::filesystem::remove(path);
}

TEST(TextFile, MissingFileIsAnErrorNamingThePath) {
    try {
        TextFileReader reader("/nonexistent/x.txt");
        FAIL();
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent/x.txt"), std::string::npos);
    }
}
