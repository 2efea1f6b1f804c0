// Where an entry's program is found, what it is given and where it runs.
#include "thezorvel/engine/program_launch.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "temp_folder.h"

using namespace thezorvel;

TEST(ProgramLaunch, FindsTheProgramAsWrittenOrUnderTheProgramFolder) {
    zorvel_test::TempFolder folder;
    const std::string racer = folder.write("games/Space Race/racer");
    // As written (absolute), with its arguments and its own folder.
    EXPECT_EQ(planLaunch("/nowhere", racer, "-rom game.bin"),
              (LaunchPlan{racer, {"-rom", "game.bin"}, folder.file("games/Space Race")}));
    // Relative names are looked for under the program folder, with or without a slash between.
    EXPECT_EQ(planLaunch(folder.path(), "/games/Space Race/racer", "").program, racer);
    EXPECT_EQ(planLaunch(folder.path(), "games/Space Race/racer", "").program, racer);
    EXPECT_EQ(planLaunch(folder.path() + "/games", "Space Race/../Space Race/racer", "").program,
              racer);
}

TEST(ProgramLaunch, ARelativePathFoundFromTheCurrentFolderIsMadeAbsolute) {
    zorvel_test::TempFolder folder;
    const std::string tool = folder.write("tools/run");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const LaunchPlan plan = planLaunch("/nowhere", "tools/run", "");
    std::filesystem::current_path(before);
    EXPECT_EQ(plan.program, tool);
    EXPECT_EQ(plan.folder, folder.file("tools"));
}

TEST(ProgramLaunch, NoFileMeansNothingToStart) {
    zorvel_test::TempFolder folder;
    folder.write("games/racer/readme");
    for (const char* path : {"", "games/gone", "games/racer", "gone\\run.exe", "."}) {
        EXPECT_THROW(planLaunch(folder.path(), path, ""), LaunchError) << path;
    }
}

TEST(ProgramLaunch, ABareNameNamingNoFileIsLeftToTheSearchPath) {
    zorvel_test::TempFolder folder;
    EXPECT_EQ(planLaunch(folder.path(), "true", "-x \"a b\""),
              (LaunchPlan{"true", {"-x", "a b"}, ""}));
    // A file of that name under the program folder wins.
    const std::string own = folder.write("true");
    EXPECT_EQ(planLaunch(folder.path(), "true", ""), (LaunchPlan{own, {}, folder.path()}));
}
