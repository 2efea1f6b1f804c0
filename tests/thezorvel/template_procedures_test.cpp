// The template procedures where they compute or touch files: table sine
// wrapping at the template's turn, the menu cursor, bearings by quadrant,
// positional sound, and game files kept to the program folder.
#include "thezorvel/engine/template_procedures.h"

#include <cmath>

#include "platform/api/keys.h"
#include "zorvel_fixture.h"

using namespace thezorvel;
using namespace platform::keys;

namespace {

class Template : public zorvel_test::ZorvelFixture {
  protected:
    Template() {
        // quicksin and quickcos look their values up, so the tables must be filled before a test
        // calls them.
        launcher.tables.fill();
        launcher.speech.setupsapi();
        launcher.effects.soundready = kDeviceReady;
        folder.write("sounds/menu/arrows.wav");
    }
    // The callback counts requests to hide, which a test reads from hidden.
    TemplateProcedures t{launcher, [this] { ++hidden; }};
    int hidden = 0;
};

}  // namespace

TEST_F(Template, QuicksinWrapsAtTheTemplatesTurn) {
    // The table has steps of 0.01, so the expected values are sines of the angle cut to two
    // decimals: 5.283186 gives sin(5.28), and 1.574 gives cos(1.57).
    EXPECT_DOUBLE_EQ(t.quicksin(1.0), std::sin(1.0));
    EXPECT_DOUBLE_EQ(t.quicksin(kTableTurn + 1.0), std::sin(1.0));
    EXPECT_DOUBLE_EQ(t.quicksin(-1.0), std::sin(5.28)) << "-1 + 6.283186 is 5.283186";
    EXPECT_DOUBLE_EQ(t.quicksin(kTableTurn), std::sin(6.28)) << "not above the turn: kept";
    // Several turns are taken off, not just one: three turns and 0.5 come down to 0.5, and minus
    // four turns come up to 0.
    EXPECT_DOUBLE_EQ(t.quicksin(3 * kTableTurn + 0.5), std::sin(0.5));
    EXPECT_DOUBLE_EQ(t.quickcos(1.574), std::cos(1.57));
    EXPECT_DOUBLE_EQ(t.quickcos(-4 * kTableTurn), 1.0);
    // No number of turns brings infinity into the table's range, so the result is 0 and the error
    // is logged.
    EXPECT_EQ(t.quicksin(INFINITY), 0);
    EXPECT_NE(folder.read("debuglog.txt").find("error in quicksin: "), std::string::npos);
}

TEST_F(Template, CyclemeWrapsOrClampsTheCursor) {
    struct Case {
        int from, key, flock, to;
    };
    // With flock 0 the cursor wraps, so 1 goes left to 4; with flock 1 it stops at the ends. A
    // cursor out of range is put right whatever the key: from 0, key 13 gives 4 when wrapping and
    // 1 when clamping, and 99 is clamped to 4.
    for (const Case& c : {Case{1, 37, 0, 4}, Case{4, 39, 0, 1}, Case{2, 40, 0, 3},
                          Case{1, 38, 1, 1}, Case{4, 40, 1, 4}, Case{0, 13, 0, 4},
                          Case{0, 13, 1, 1}, Case{99, 65, 1, 4}, Case{3, 65, 0, 3}}) {
        t.menuitem = c.from;
        t.cycleme(c.key, 0, 4, c.flock);
        EXPECT_EQ(t.menuitem, c.to) << c.from << " key " << c.key << " flock " << c.flock;
    }
    // The first five cases use keys 37 to 40. Two of them are held at an end of the menu and still
    // sound, so the sound marks the key and not a move.
    EXPECT_EQ(std::count_if(sound.log.begin(), sound.log.end(),
                            [](const std::string& l) { return l.ends_with("arrows.wav"); }),
              5)
        << "only the arrow keys sound";
}

TEST_F(Template, GetthedaByQuadrant) {
    struct Case {
        double x2, y2, degrees;
    };
    // Degrees run from the positive x axis towards positive y, between -180 and 180: (0, 5) is 90
    // and (0, -5) is -90. The four diagonals check that the signs of both differences choose the
    // quadrant.
    for (const Case& c : {Case{5, 0, 0}, Case{-5, 0, 180}, Case{0, -5, -90}, Case{0, 5, 90},
                          Case{1, -1, -45}, Case{-1, 1, 135}, Case{1, 1, 45}, Case{-1, -1, -135}}) {
        EXPECT_NEAR(TemplateProcedures::gettheda(0, 0, c.x2, c.y2), c.degrees, 0.1)
            << c.x2 << "," << c.y2;
    }
    // Two equal points have no direction, so -1 is returned instead of an angle.
    EXPECT_EQ(TemplateProcedures::gettheda(3, 3, 3, 3), -1);
}

TEST_F(Template, Sound2DPansBySideAndFadesWithDistance) {
    double volume = 1, pan = 1, spread = 8;
    t.sound2D(0, 0, 2, 0, volume, pan, spread);
    EXPECT_EQ(spread, 4);
    EXPECT_NEAR(pan, 3000, 5) << "two steps to the right";
    // At distance 2 the power is about 4.757, which times -50 gives a volume near -238.
    EXPECT_NEAR(volume, -50 * std::pow(2, 2.25), 0.01);
    t.sound2D(0, 0, 0, 3, volume, pan, spread);
    EXPECT_NEAR(pan, 0, 10) << "straight below: centred";
    // At distance 20 the same curve would give about -42295, far below what a volume can be, so
    // the fixed -9999 is used and the pan is centred.
    t.sound2D(0, 0, -20, 0, volume, pan, spread);
    EXPECT_EQ(volume, -9999) << "out of hearing";
    EXPECT_EQ(pan, 0);
}

TEST_F(Template, SaycoordsNamesColumnsAToZ) {
    EXPECT_EQ(TemplateProcedures::saycoords(1), "A");
    EXPECT_EQ(TemplateProcedures::saycoords(26), "Z");
    // Columns count from 1, so 0 and 27 lie just outside the alphabet and give an empty text.
    EXPECT_EQ(TemplateProcedures::saycoords(0), "");
    EXPECT_EQ(TemplateProcedures::saycoords(27), "");
}

TEST_F(Template, FixfileEndsEveryLineWithCrLfAndDropsEmptyOnes) {
    // Mixes bare line feeds, full line ends and blank lines, and leaves the last line without an
    // end, which fixfile adds.
    const std::string file = folder.write("save1", "one\ntwo\r\n\r\nthree\nfour\n\r\nfive");
    t.fixfile(file);
    EXPECT_EQ(folder.read("save1"), "one\r\ntwo\r\nthree\r\nfour\r\nfive\r\n");
}

TEST_F(Template, GamesAreSavedAndLoadedOnlyByPlainNamesInTheProgramFolder) {
    t.savegame("slot1");
    EXPECT_TRUE(folder.exists("slot1"));
    EXPECT_EQ(events("speak"),
              (std::vector<std::string>{"0 voice speak \"Game saved.\" async purge"}));
    // This name is saved without a spoken message, unlike slot1.
    t.savegame("lastsave");
    EXPECT_TRUE(events("speak").empty());
    // Names that would leave the program folder, point into a subfolder or name no file are
    // refused before saving or loading, each with its own spoken error.
    for (const char* name : {"../escape", "a/b", "", ".."}) {
        t.savegame(name);
        EXPECT_EQ(events("speak"),
                  (std::vector<std::string>{"0 voice speak \"Error saving game.\" async purge"}))
            << name;
        t.loadgame(name);
        EXPECT_EQ(events("speak"),
                  (std::vector<std::string>{"0 voice speak \"File not found.\" async purge"}));
    }
    // The comma inside the quotes must not split the second value, which ends up in progress3. The
    // bare line feeds let the test see that loading also rewrites the file with full line ends.
    folder.write("game2", "1\n\"kept, with a comma\"\n3\n");
    t.loadgame("game2");
    EXPECT_EQ(launcher.speech.state().progress3, "kept, with a comma");
    EXPECT_EQ(folder.read("game2"), "1\r\n\"kept, with a comma\"\r\n3\r\n") << "repaired";
    EXPECT_EQ(t.menustate, 5);
    t.loadgame("slot1");
    EXPECT_EQ(events("speak").back(), "0 voice speak \"Error loading game.\" async purge")
        << "a saved game is empty";
}

TEST_F(Template, TheMainMenuSpeaksItsItemsAndExitEnds) {
    t.menustate = 1;
    t.menus(kEnter, 0);
    // Left from the first item wraps to the last, and Escape then stays on that exit item without
    // ending the program.
    t.menus(kLeft, 0);
    t.menus(kEscape, 0);
    EXPECT_EQ(events("speak"),
              (std::vector<std::string>{"0 voice speak \"New game\" async purge",
                                        "0 voice speak \"Exit the game\" async purge",
                                        "0 voice speak \"Exit the game\" async purge"}));
    // The answer has to be set before Enter opens the dialog.
    dialogs.answerCancel();
    t.menuitem = 3;
    t.menus(kEnter, 0);
    EXPECT_EQ(events("speak").back(), "0 voice speak \"Canceled.\" async purge");
    t.orphankeydown(kEscape, 0);
    // A count of 1 also shows that none of the menu keys before this asked to hide.
    EXPECT_EQ(hidden, 1);
    t.menuitem = 4;
    // Choosing exit ends the program through the scheduler, so the key press runs as one of its
    // handlers, as a real event would.
    scheduler.runHandler([&] { t.menus(kEnter, 0); });
    EXPECT_TRUE(scheduler.ended());
}
