/*
 * Feeds short script texts to the parser and compares the resulting commands, or the message of
 * the ScriptError it throws. Most cases go through parse(), which fixes the script's name and
 * folder; errorOf() builds on it to turn a failure into text. The serve test calls parseScript
 * itself, because it needs a folder with a real file in it.
 */
#include "tools/scenario/script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace scenario {
namespace {

// The name given here is the prefix that the expected error messages carry.
Script parse(const std::string& text) {
    return parseScript(text, "t.script", ".");
}

// A script that is wrongly accepted yields "no error", which matches no expected message, so the
// failing case shows up by itself.
std::string errorOf(const std::string& text) {
    try {
        parse(text);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "no error";
}

TEST(ScriptParse, ReadsEveryCommandWithItsNumbers) {
    const Script s = parse(
        "# a comment\n"
        "\n"
        "key 65\r\n"
        "key 9 1\n"
        "keydown 16\n"
        "keyup 16 1\n"
        "move -5 800\n"
        "down 1\n"
        "up 4\n"
        "dblclick\n"
        "wait 250\n"
        "answer-cancel\n"
        "focus-out\n"
        "focus-in\n"
        "minimize\n"
        "restore\n"
        "resize 640 480\n"
        "serve-fail http://x/y\n");
    // Eighteen lines give 16 commands, because the comment and the blank line produce none.
    ASSERT_EQ(s.commands.size(), 16u);
    EXPECT_FALSE(s.hasArgs);
    EXPECT_EQ(s.commands[0].op, Op::Key);
    // The second number was left out and is filled in as 0; the carriage return is not taken as
    // part of 65.
    EXPECT_EQ(s.commands[0].numbers, (std::vector<long long>{65, 0}));
    EXPECT_EQ(s.commands[0].line, 3);
    EXPECT_EQ(s.commands[1].numbers, (std::vector<long long>{9, 1}));
    EXPECT_EQ(s.commands[4].numbers, (std::vector<long long>{-5, 800}));
    EXPECT_EQ(s.commands[8].op, Op::Wait);
    EXPECT_EQ(s.commands[8].numbers, (std::vector<long long>{250}));
    EXPECT_EQ(s.commands[14].numbers, (std::vector<long long>{640, 480}));
    EXPECT_EQ(s.commands[15].op, Op::ServeFail);
    EXPECT_EQ(s.commands[15].text, "http://x/y");
}

TEST(ScriptParse, AnswerKeepsTheRestOfTheLineAsItStands) {
    const Script s = parse("answer  two  blanks \"and a quote\r\nanswer\n");
    ASSERT_EQ(s.commands.size(), 2u);
    // Only the one blank after the command word is removed, so the second stays in front of "two".
    // The lone quote is ordinary text here, while the carriage return is dropped.
    EXPECT_EQ(s.commands[0].text, " two  blanks \"and a quote");
    EXPECT_EQ(s.commands[1].text, "");
}

TEST(ScriptParse, ArgsOnTheFirstLineGroupQuotedWords) {
    // A comment may come before args: "first line" means the first that is not skipped. The empty
    // quotes give an empty argument.
    const Script s = parse("# start\nargs one \"two words\" \"\"\nkey 13\n");
    EXPECT_TRUE(s.hasArgs);
    EXPECT_EQ(s.args, (std::vector<std::string>{"one", "two words", ""}));
}

TEST(ScriptParse, DropTellsAControlFromAPath) {
    const Script s = parse("drop Text2 a.wav \"b c.mp3\"\ndrop a.wav\ndrop List1\n");
    // Text2 is followed by paths and so names the control.
    EXPECT_EQ(s.commands[0].text, "Text2");
    EXPECT_EQ(s.commands[0].words, (std::vector<std::string>{"a.wav", "b c.mp3"}));
    EXPECT_EQ(s.commands[1].text, "");
    EXPECT_EQ(s.commands[1].words, (std::vector<std::string>{"a.wav"}));
    // A lone word is the file, whatever it looks like.
    EXPECT_EQ(s.commands[2].text, "");
    EXPECT_EQ(s.commands[2].words, (std::vector<std::string>{"List1"}));
}

TEST(ScriptParse, ServeReadsTheFileFromTheScriptsFolder) {
    const auto folder = std::filesystem::temp_directory_path() / "scenario_script_test";
    std::filesystem::create_directories(folder);
    // Written in binary so the line ending reaches the disk unchanged; the body must match it byte
    // for byte.
    std::ofstream(folder / "page.txt", std::ios::binary) << "1.2\r\n";
    // page.txt is looked up in the folder passed here, not in the current one.
    const Script s = parseScript("serve http://h/v.txt page.txt\n", "t", folder.string());
    EXPECT_EQ(s.commands[0].text, "http://h/v.txt");
    EXPECT_EQ(s.commands[0].body, "1.2\r\n");
    std::filesystem::remove_all(folder);
}

TEST(ScriptParse, ErrorsNameTheLine) {
    const struct {
        const char* script;
        const char* error;
    } cases[] = {
        {"key 65\n\njump 3\n", "t.script:3: unknown command \"jump\""},
        {"wait 1.5\n", "t.script:1: bad number \"1.5\""},
        {"wait -1\n", "t.script:1: number -1 out of range"},
        {"key\n", "t.script:1: key takes 1 or 2 numbers"},
        {"key 65 8\n", "t.script:1: number 8 out of range 0..7"},
        {"key 0\n", "t.script:1: number 0 out of range 1..254"},
        {"down 3\n", "t.script:1: button must be 1, 2 or 4"},
        {"move 1\n", "t.script:1: move takes 2 numbers"},
        {"dblclick 2\n", "t.script:1: dblclick takes no arguments"},
        {"key 13\nargs a\n", "t.script:2: args only on the first line"},
        {"drop \"open\n", "t.script:1: unterminated quote"},
        {"drop\n", "t.script:1: drop takes at least one path"},
        {"serve http://h/x\n", "t.script:1: serve takes a URL and a file"},
        {"serve http://h/x /no/such/file\n", "t.script:1: cannot read /no/such/file"},
        {"resize 0 10\n", "t.script:1: number 0 out of range"},
    };
    for (const auto& c : cases) {
        // Searches for the expected text inside the message, so a case may give just its
        // beginning, as "number -1 out of range" does without the limits.
        EXPECT_NE(errorOf(c.script).find(c.error), std::string::npos)
            << c.script << " gave " << errorOf(c.script);
    }
}

}  // namespace
}  // namespace scenario
