// The cross-fades, slides and focus handling of the 10 ms preview timer, on
// the virtual clock.
#include "thezorvel/engine/preview_fader.h"

#include "zorvel_fixture.h"

using namespace thezorvel;

namespace {

class Fades : public zorvel_test::ZorvelFixture {
  protected:
    Fades() {
        for (const char* mp3 : {"a.mp3", "b.mp3", "c.mp3"}) folder.write(mp3);
        launcher.speech.setupsapi();
        launcher.fader.setWindowShown();
    }

    // Entries Alpha, Beta and Gamma on shelf 1, each with its own preview.
    void loadThree(int betaReadsName = 1, const std::string& gammaMp3 = "c.mp3") {
        folder.write("shelf.ini", " 3 \r\n" + entryLines("Alpha", 1, "a.mp3") +
                                      entryLines("Beta", 1, "b.mp3", betaReadsName) +
                                      entryLines("Gamma", 1, gammaMp3));
        loop.now = 600;  // so the test itself starts at 1000, its first tick at 1010
        launcher.loadshelf(0);
        ticks(40);
        events();
    }

    FadeState& fade = launcher.fader.state();
    zorvel_test::FakePreview& player(int channel) { return *sound.players.at(channel); }
};

}  // namespace

TEST_F(Fades, StartWithoutAShelfFadesInTheSilentFile) {
    launcher.loadshelf(0);
    EXPECT_EQ(launcher.store.entrycount, 0);
    EXPECT_EQ(launcher.store.selected, 0);
    EXPECT_EQ(events(), (std::vector<std::string>{"0 mp3 1 open sounds/menu/blank.mp3",
                                                  "0 mp3 1 volume -5000", "0 mp3 1 position 0",
                                                  "0 mp3 1 run"}));
    ticks(34);
    EXPECT_EQ(events("volume").back(), "340 mp3 1 volume 0");
    EXPECT_EQ(fade.fading, 0);
}

TEST_F(Fades, TheFadeInTakes34TicksAndSpeaksTheNameOnThe16th) {
    folder.write("shelf.ini",
                 " 2 \r\n" + entryLines("Zeta", 2, "b.mp3") + entryLines("Alpha", 1, "a.mp3"));
    launcher.loadshelf(0);
    EXPECT_EQ(launcher.store.selected, 2);
    events();
    ticks(15);
    EXPECT_TRUE(events("voice").empty());
    ticks(1);
    EXPECT_EQ(events(), (std::vector<std::string>{"160 mp3 1 volume -2600",
                                                  "160 voice speak \"Alpha\" async purge"}));
    ticks(17);
    EXPECT_EQ(fade.fading, 1);
    ticks(1);
    EXPECT_EQ(events("volume").back(), "340 mp3 1 volume 0");
    EXPECT_EQ(fade.fading, 0);
    ticks(5);
    EXPECT_TRUE(events().empty()) << "nothing left to do";
}

TEST_F(Fades, ASilentStartOpensTheBlankFileWithoutAFade) {
    folder.write("shelf.ini", " 1 \r\n" + entryLines("Alpha", 1, "a.mp3"));
    launcher.loadshelf(1);
    EXPECT_EQ(launcher.store.selected, 1);
    EXPECT_EQ(events("open"), std::vector<std::string>{"0 mp3 1 open sounds/menu/blank.mp3"});
    ticks(50);
    EXPECT_TRUE(events().empty());
    EXPECT_TRUE(launcher.Timer1.enabled());
}

TEST_F(Fades, RightCrossFadesAndSlidesBothPreviews) {
    loadThree();
    launcher.fader.switchpreview(2, 1);
    EXPECT_EQ(launcher.store.selected, 2);
    EXPECT_EQ(events("open"), std::vector<std::string>{"1000 mp3 0 open b.mp3"});
    ticks(25);
    const std::vector<std::string> e = events();
    std::vector<std::string> oldBalance, newBalance;
    for (const std::string& line : e) {
        if (line.find("mp3 1 balance") != std::string::npos) oldBalance.push_back(line);
        if (line.find("mp3 0 balance") != std::string::npos) newBalance.push_back(line);
    }
    ASSERT_EQ(oldBalance.size(), 25u);
    EXPECT_EQ(oldBalance.front(), "1010 mp3 1 balance -200");
    EXPECT_EQ(oldBalance.back(), "1250 mp3 1 balance -5000");
    ASSERT_EQ(newBalance.size(), 25u);
    EXPECT_EQ(newBalance.front(), "1010 mp3 0 balance 4800");
    EXPECT_EQ(newBalance.back(), "1250 mp3 0 balance 0");
    ticks(9);
    EXPECT_EQ(events("stop"), std::vector<std::string>{"1340 mp3 1 stop"});
    EXPECT_FALSE(player(1).running);
    EXPECT_EQ(player(0).volume(), 0);
}

TEST_F(Fades, AnEntryWhoseNameIsNotReadFadesInSilently) {
    loadThree(0);
    launcher.fader.switchpreview(2, 0);
    ticks(40);
    EXPECT_TRUE(events("voice").empty());
    EXPECT_TRUE(events("balance").empty()) << "a switch without a slide moves no balance";
}

TEST_F(Fades, ASecondSwitchRestartsTheFadeOutOfTheFirstNewPreview) {
    loadThree();
    launcher.fader.switchpreview(2, 0);
    ticks(10);
    events();
    launcher.fader.switchpreview(3, 0);
    EXPECT_EQ(events("open"), std::vector<std::string>{"1100 mp3 1 open c.mp3"});
    ticks(1);
    EXPECT_EQ(events("mp3 0 volume"), std::vector<std::string>{"1110 mp3 0 volume -150"});
    ticks(33);
    EXPECT_EQ(events("stop"), std::vector<std::string>{"1440 mp3 0 stop"});
}

// Leaving changes nothing a screen reader would read in the player's new
// window; the title rests as the window is activated again, and the name
// follows part-way into the fade-in.
TEST_F(Fades, FocusLossFadesOutAndTheReturnStartsAgain) {
    loadThree();
    launcher.speech.state().speechmode = kModeNvda;
    launcher.speech.sayit("Canceled.");
    events();
    window.active = false;
    launcher.wakePreviewTick();  // as the window's deactivation does
    ticks(1);
    EXPECT_EQ(events(), (std::vector<std::string>{"1010 mp3 1 volume -150"}));
    ticks(33);
    EXPECT_EQ(events("stop"), std::vector<std::string>{"1340 mp3 1 stop"});
    window.active = true;
    launcher.fader.windowActivated();
    EXPECT_EQ(events(), (std::vector<std::string>{"1340 caption \"The Zorvel\""}));
    launcher.wakePreviewTick();
    ticks(1);
    EXPECT_EQ(events("open"), std::vector<std::string>{"1350 mp3 1 open a.mp3"});
    ticks(16);
    EXPECT_EQ(events("Alpha"), (std::vector<std::string>{"1500 caption \"Alpha\"",
                                                         "1500 screenreader nvda \"Alpha\""}));
}

// Alt+Tab away, mid-fade or at rest, with a screen reader or without: the
// title stays as it is while the player is elsewhere, in every mode.
TEST_F(Fades, LeavingPutsNothingInTheTitle) {
    loadThree();
    for (const int mode : {kModeSapi, kModeNvda, kModeWindowEyes, kModeJaws}) {
        for (const bool readerRuns : {false, true}) {
            for (const bool midFade : {false, true}) {
                launcher.speech.state().speechmode = mode;
                readerPresence.setRunning(readerRuns);
                if (midFade) launcher.fader.switchpreview(launcher.store.selected == 1 ? 2 : 1, 0);
                ticks(midFade ? 5 : 40);
                events();
                window.active = false;
                launcher.wakePreviewTick();
                ticks(40);
                EXPECT_TRUE(events("caption").empty())
                    << "mode " << mode << ", reader " << readerRuns << ", mid-fade " << midFade;
                window.active = true;
                launcher.fader.windowActivated();
                launcher.wakePreviewTick();
                ticks(40);
            }
        }
    }
}

// With the X focus at PointerRoot the keys still reach the program: Qt's
// word that it is inactive takes no one away, and the names are said.
TEST_F(Fades, AtPointerRootThePlayerStaysAndHearsTheNames) {
    loadThree();
    launcher.speech.state().speechmode = kModeNvda;
    window.active = false;
    window.pointerRoot = true;
    launcher.wakePreviewTick();  // as the window's deactivation does
    ticks(40);
    EXPECT_TRUE(events().empty()) << "no fade-out, no resting title";
    EXPECT_EQ(fade.appactive, 1);
    launcher.fader.switchpreview(2, 0);
    ticks(20);
    EXPECT_EQ(events("Beta"), (std::vector<std::string>{"1560 caption \"Beta\"",
                                                        "1560 screenreader nvda \"Beta\""}));
}

// The program's own dialogs and boxes are no other application: the
// preview plays on under them, and their closing is no return.
TEST_F(Fades, TheProgramsOwnDialogsKeepThePlayerHere) {
    loadThree();
    launcher.speech.state().speechmode = kModeNvda;
    window.ownDialog = true;
    ticks(40);
    window.ownDialog = false;
    launcher.fader.windowActivated();
    ticks(40);
    EXPECT_TRUE(events().empty());
    EXPECT_EQ(fade.appactive, 1);
    EXPECT_TRUE(player(1).running);
}

// Leaving while a fade-in is under way, whether the window knows it yet or
// not: its name would be said in another window's turn.
TEST_F(Fades, LeavingMidFadeSaysNothingThere) {
    loadThree();
    for (const bool windowTold : {true, false}) {
        launcher.fader.switchpreview(windowTold ? 2 : 3, 0);
        ticks(5);
        if (windowTold) {
            window.active = false;
        } else {
            window.keyboardGone = true;  // and Qt has not said so yet
        }
        ticks(40);
        EXPECT_TRUE(events("speak").empty()) << "told " << windowTold;
        window.active = true;
        window.keyboardGone = false;
        launcher.fader.windowActivated();
        ticks(40);
        events();
    }
}

// Back before the window ever learnt of the visit: the name held back is
// said then.
TEST_F(Fades, AQuickVisitElsewhereStillGivesTheName) {
    loadThree();
    launcher.fader.switchpreview(2, 0);
    window.keyboardGone = true;
    ticks(30);
    EXPECT_TRUE(events("speak").empty());
    window.keyboardGone = false;
    ticks(1);
    EXPECT_EQ(events("speak"), std::vector<std::string>{"1310 voice speak \"Beta\" async purge"});
    ticks(40);
    EXPECT_TRUE(events("speak").empty());
}

struct ReturnCase {
    int speechmode;
    bool readerRuns;
    std::vector<std::string> atOnce;  // as the window is activated
    std::vector<std::string> later;   // part-way into the fade-in
};

// A running screen reader reads the title as the window is activated: in
// the caption modes the name goes there then, and only there. Mode 3 has no
// title, and the voice no reader: they say it part-way, as without one.
// A title that held an older text rests as the window is activated, before
// the name comes part-way.
TEST_F(Fades, AReturnGivesTheNameOnceByTheRouteThatIsHeard) {
    const ReturnCase cases[] = {
        {kModeNvda, true, {"caption \"Alpha\"", "screenreader silence"}, {}},
        {kModeWindowEyes, true, {"caption \"Alpha\"", "screenreader silence"}, {}},
        {kModeNvda,
         false,
         {"caption \"The Zorvel\""},
         {"caption \"Alpha\"", "screenreader nvda \"Alpha\""}},
        {kModeJaws, true, {"caption \"The Zorvel\""}, {"screenreader jaws \"Alpha\""}},
        {kModeSapi, true, {}, {"voice speak \"Alpha\" async purge"}},
    };
    const auto heard = [this] {
        std::vector<std::string> lines;
        for (const std::string& line : events()) {
            const std::string event = line.substr(line.find(' ') + 1);
            for (const char* kind : {"caption ", "screenreader ", "voice speak "})
                if (event.rfind(kind, 0) == 0) lines.push_back(event);
        }
        return lines;
    };
    loadThree();
    for (const ReturnCase& c : cases) {
        launcher.speech.state().speechmode = c.speechmode;
        readerPresence.setRunning(c.readerRuns);
        launcher.speech.sayit("Canceled.");
        window.active = false;
        ticks(40);
        events();
        window.active = true;
        launcher.fader.windowActivated();
        EXPECT_EQ(heard(), c.atOnce) << "mode " << c.speechmode << ", reader " << c.readerRuns;
        ticks(40);
        EXPECT_EQ(heard(), c.later) << "mode " << c.speechmode << ", reader " << c.readerRuns;
    }
}

// Back with nothing for the title (a name kept silent, the editor up), a
// reader reading it hears the resting caption, not the last outcome.
TEST_F(Fades, AReturnWithNoNameForTheTitleRestsIt) {
    loadThree(0);
    launcher.speech.state().speechmode = kModeNvda;
    readerPresence.setRunning(true);
    for (const bool editorUp : {false, true}) {
        launcher.fader.switchpreview(editorUp ? 1 : 2, 0);  // Beta keeps its name silent
        ticks(40);
        launcher.speech.sayit("Canceled.");
        window.active = false;
        ticks(40);
        editorShown = editorUp;
        window.active = true;
        launcher.fader.windowActivated();
        EXPECT_EQ(window.caption(), kRestingCaption) << "editor " << editorUp;
        editorShown = false;
        ticks(40);
    }
}

TEST_F(Fades, AQuickReturnKeepsTheReopenedPreviewPlaying) {
    loadThree();
    window.active = false;
    ticks(5);
    window.active = true;
    ticks(60);
    EXPECT_TRUE(player(1).running);
    EXPECT_EQ(player(1).volume(), 0);
}

TEST_F(Fades, TheReturnWaitsWhileTheEditorIsShown) {
    loadThree();
    window.active = false;
    ticks(40);
    events();
    editorShown = true;
    window.active = true;
    player(1).position = player(1).length;
    ticks(20);
    EXPECT_TRUE(events().empty()) << "no reopening, no looping while the editor is up";
    editorShown = false;
    ticks(1);
    EXPECT_EQ(events("open"), std::vector<std::string>{"1610 mp3 1 open a.mp3"});
}

TEST_F(Fades, AMinimisedWindowFadesThePreviewOutFromWhereItStands) {
    loadThree();
    window.minimized = true;
    launcher.wakePreviewTick();  // as the window's resize on minimising does
    ticks(1);
    EXPECT_EQ(events("volume"), std::vector<std::string>{"1010 mp3 1 volume -150"});
    ticks(33);
    EXPECT_EQ(events("stop"), std::vector<std::string>{"1340 mp3 1 stop"});
    EXPECT_EQ(fade.appactive, 0);
    window.minimized = false;
    launcher.wakePreviewTick();
    ticks(1);
    EXPECT_EQ(events("open"), std::vector<std::string>{"1350 mp3 1 open a.mp3"});
}

TEST_F(Fades, AnAbandonedFadeOutStillFadesToSilence) {
    loadThree();
    launcher.fader.switchpreview(2, 0);
    ticks(10);
    window.active = false;  // the fade-out of Alpha is cut short by Beta's
    ticks(24);
    EXPECT_EQ(events("stop"), (std::vector<std::string>{"1340 mp3 1 stop"}));
    ticks(10);
    EXPECT_EQ(events("stop"), (std::vector<std::string>{"1440 mp3 0 stop"}));
    EXPECT_FALSE(player(1).running);
}

TEST_F(Fades, ClosingTheEditorMidFadeLetsTheOtherPreviewFadeAway) {
    loadThree();
    launcher.fader.switchpreview(2, 0);
    ticks(10);
    launcher.fader.fadeInSelected();  // as the editor's closing does
    ticks(24);
    EXPECT_EQ(events("mp3 1 stop"), std::vector<std::string>{"1340 mp3 1 stop"});
    ticks(10);
    EXPECT_EQ(player(0).volume(), 0) << "Beta faded in again from its start";
}

TEST_F(Fades, ARefusedPreviewNeverRaisesTheChannelsOldOne) {
    folder.write("song.ogg");
    loadThree(1, "song.ogg");
    launcher.fader.switchpreview(2, 0);  // Alpha fades out on channel 1
    ticks(5);
    events();
    launcher.fader.switchpreview(3, 0);  // Gamma's preview is refused on channel 1
    EXPECT_EQ(events("mp3 1"),
              (std::vector<std::string>{"1050 mp3 1 stop", "1050 mp3 1 position 0"}));
    ticks(40);
    EXPECT_FALSE(player(1).running);
}

TEST_F(Fades, LoopingPreviewsRewindAtTheirEndAndOthersStop) {
    loadThree();
    // The resting tick sees the end coming and watches for it every tick.
    player(1).position = player(1).length - 0.3;
    ticks(25);
    player(1).position = player(1).length;
    ticks(1);
    EXPECT_EQ(events(), std::vector<std::string>{"1260 mp3 1 position 0"});
    launcher.store.entryplayonce[1] = 1;
    player(1).position = player(1).length;
    ticks(5);
    EXPECT_TRUE(events().empty());
}
