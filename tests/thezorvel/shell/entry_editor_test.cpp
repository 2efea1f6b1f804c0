// The entry editor on the launcher's window, offscreen: the speech of every
// control as it takes the focus, the save with its refusals and its two
// modes, the set-shelf box, the list's keys, closing, and files dropped on
// the window and on the path boxes. Keys go in as the scenario runner sends
// them, to the control that holds the focus.
#include <QApplication>
#include <QKeyEvent>

#include "platform/qt_app.h"
#include "thezorvel/shell/zorvel_window.h"
#include "thezorvel/zorvel_fixture.h"

using namespace thezorvel;
using namespace thezorvel::keys;
using namespace platform;

namespace {

// The window is built by start() and not by the constructor, so that a test can first replace
// shelf.ini or add settings. The tests read speech and sound from the fixture's event log, which a
// call to events() empties, even a filtered one; a bare events() therefore throws away what was
// logged so far.
class Editor : public platform::test::WithQtApp, public zorvel_test::ZorvelFixture {
  protected:
    // Slots 1 to 5 lie on shelves 1, 2, 2, 4 and 10. Beta alone has both flags turned from their
    // defaults, so opening it changes the check boxes. The blank sound is there for the test that
    // closes the editor and expects it to be opened.
    Editor() {
        folder.write("sounds/menu/blank.mp3");
        writeShelf(" 5 \r\n" + entryLines("Alpha", 1, "") + entryLines("Beta", 2, "", 0, 1) +
                   entryLines("Gamma", 2, "") + entryLines("Delta", 4, "") +
                   entryLines("Omega", 10, ""));
    }
    // Called again before start(), it replaces the shelf the constructor wrote.
    void writeShelf(const std::string& text) { folder.write("shelf.ini", text); }
    void start() {
        // Loads as at program start, then empties the log, so that a test sees what its own keys
        // cause.
        zorvel = std::make_unique<ZorvelWindow>(platform);
        zorvel->deliverLoad();
        events();
    }
    // The key goes down and up with the same modifier mask; masks can be joined, as in ShiftKey |
    // CtrlKey.
    void press(int KeyCode, int Shift = NoShift) {
        zorvel->deliverKeyDown(KeyCode, Shift);
        zorvel->deliverKeyUp(KeyCode, Shift);
    }
    void tabs(int n) {
        for (int i = 0; i < n; ++i) press(kTab);
    }
    std::vector<std::string> spoken() {
        std::vector<std::string> texts;
        // Cuts from the first quote to the last, so a quote inside the spoken text stays in it: a
        // line ending in speak "edit" async purge gives edit. Reading the log empties it, so two
        // calls in a row do not return the same speech.
        for (const std::string& line : events(" voice speak ")) {
            const std::size_t open = line.find('"');
            texts.push_back(line.substr(open + 1, line.rfind('"') - open - 1));
        }
        return texts;
    }
    QWidget* focused() const { return zorvel->focusWidget(); }
    EntryEditor& f() { return zorvel->editor(); }
    EntryStore& store() { return zorvel->launcher().store; }
    void type(QLineEdit* box, const std::string& text) { EntryEditor::setText(box, text); }
    // The list row of a slot highlighted, as arrow keys leave it.
    void highlight(int slot) { f().List1->setCurrentRow(slot - 1); }

    // Null until start(). As a member of the derived class it is destroyed before the fixture
    // base, whose services the window was given.
    std::unique_ptr<ZorvelWindow> zorvel;
};

}  // namespace

TEST_F(Editor, EveryControlSpeaksAsItTakesTheFocusInTabOrder) {
    start();
    // Ctrl+Space opens the editor on the selected entry and puts the focus in the name box.
    press(kSpace, CtrlKey);
    EXPECT_EQ(spoken(), (std::vector<std::string>{"edit", "Entry name"}));
    EXPECT_EQ(focused(), f().Text1);
    // The ring has thirteen controls, so thirteen tabs end where they began. They give twelve
    // texts, because the list is passed in silence.
    tabs(13);
    EXPECT_EQ(spoken(),
              (std::vector<std::string>{
                  "Program path", "Browse for program",
                  "Additional arguments (sometimes needed for emulators to load Roms)",
                  "MP3 path (plays when program is selected)", "Browse for MP3",
                  "Wav path (played when program is launched)", "Browse for Wav", "Set shelf",
                  "Name will be read", "MP3 will loop", "Update", "Entry name"}))
        << "the list says nothing itself, and Tab wraps";
    press(kTab, ShiftKey);
    EXPECT_EQ(focused(), f().List1);
}

TEST_F(Editor, ScreenReaderModesShowTheLabelInAnEmptyBoxInstead) {
    // Has to be on disk before start(), since the settings are read during the load.
    folder.write("progress2.ini", " 1 \r\n 2 \r\n\r\n");
    start();
    press(kSpace, ShiftKey);  // the editor as it stands: empty boxes
    press(kTab);
    EXPECT_EQ(focused(), f().Text1);
    EXPECT_EQ(EntryEditor::text(f().Text1), "Entry name");
    // The label is selected, so that typing replaces it.
    EXPECT_EQ(f().Text1->selectedText(), "Entry name");
    press(kTab);
    // A label left behind would be taken for the entry's name by a save.
    EXPECT_EQ(EntryEditor::text(f().Text1), "") << "the label goes with the focus";
    type(f().Text2, "/games/racer");
    // Past the browse button to the arguments box. The filled path box keeps its text on losing
    // the focus, while the empty box now reached shows its label.
    tabs(2);
    EXPECT_EQ(EntryEditor::text(f().Text2), "/games/racer") << "a filled box keeps its text";
    EXPECT_EQ(EntryEditor::text(f().Text3),
              "Additional arguments (sometimes needed for emulators to load Roms)");
    EXPECT_TRUE(events(" voice speak ").empty()) << "neither buttons nor boxes speak";
}

TEST_F(Editor, ASaveIsRefusedWithoutANameOrAPathAndTheFocusGoesThere) {
    start();
    press(kSpace, ShiftKey);
    events();
    // Enter on the focused button saves like a click. The refusal is spoken first, and the box
    // that takes the focus then speaks for itself.
    f().Command4->setFocus();
    press(kEnter);
    EXPECT_EQ(spoken(),
              (std::vector<std::string>{"Please name this entry before saving.", "Entry name"}));
    EXPECT_EQ(focused(), f().Text1);
    type(f().Text1, "Racer");
    // With the name given, the path is the next thing missed: the name is checked first, so one
    // refusal is heard at a time.
    f().Command4->click();
    EXPECT_EQ(spoken(), (std::vector<std::string>{"Please provide a file path before saving.",
                                                  "Program path"}));
    EXPECT_EQ(focused(), f().Text2);
    EXPECT_EQ(store().entrycount, 5);
}

TEST_F(Editor, AddingStoresTheBoxesOnTheShelfShownAndStaysForTheNext) {
    start();
    press(kSpace, ShiftKey);
    type(f().Text1, "Racer");
    type(f().Text2, "/games/racer");
    // The answer is queued before the click, because the question is asked and answered within it.
    // Ten is the highest shelf there is.
    dialogs.answer("10");
    f().Command5->click();
    EXPECT_EQ(f().Label5->text().toStdString(), "Place on shelf: 10");
    f().Command4->click();
    ASSERT_EQ(store().entrycount, 6);
    // A list line is name, shelf in brackets, path and arguments; with no arguments it ends in a
    // blank.
    EXPECT_EQ(listLine(store(), 6), "Racer (10) /games/racer ");
    const Entry racer = store().entry(6);
    // Boxes nobody touched give the defaults: no sounds, the name read, the MP3 looping.
    EXPECT_EQ(std::tie(racer.mp3, racer.wav, racer.readname, racer.playonce),
              std::make_tuple(std::string(), std::string(), 1, 0));
    EXPECT_EQ(store().selected, 6);
    EXPECT_EQ(spoken().back(), "Entry Racer has been added to your Zorvel, on shelf number 10.");
    // The entry is already in the file, with no separate step to save it.
    EXPECT_NE(folder.read("shelf.ini").find("Racer\r\n/games/racer\r\n"), std::string::npos);
    EXPECT_EQ(f().List1->count(), 6);
    EXPECT_TRUE(f().shown());
}

TEST_F(Editor, AnUpdateWritesItsEntryThenTheEditorAddsAgain) {
    start();
    press(kDigit2);  // shelf 2: Beta, whose name is kept silent and whose MP3 plays once
    press(kSpace, CtrlKey);
    // Beta's flags differ from what the check boxes showed, so setting them makes both speak
    // before the name box does.
    EXPECT_EQ(spoken(), (std::vector<std::string>{"edit", "Name is kept silent",
                                                  "MP3 plays only once", "Entry name"}))
        << "the check boxes speak when the editor sets them";
    EXPECT_EQ(f().caption(f().Command4), kUpdateCaption);
    type(f().Text3, "-fast");
    f().Command4->click();
    EXPECT_EQ(listLine(store(), 2), "Beta (2) /bin/Beta -fast");
    // The update clears the editor for a new entry before it reports. The check boxes go back to
    // their defaults and speak on the way, so "Entry updated." comes last.
    EXPECT_EQ(spoken(),
              (std::vector<std::string>{"Name will be read", "MP3 will loop", "Entry updated."}));
    EXPECT_EQ(f().caption(f().Command4), kAddCaption);
    for (QLineEdit* box : {f().Text1, f().Text2, f().Text3, f().Text4, f().Text5})
        EXPECT_EQ(EntryEditor::text(box), "");
    // The cleared editor takes its shelf from the launcher, which is on 2 since the digit key, not
    // the 1 it would have at the start.
    EXPECT_EQ(f().Label5->text().toStdString(), "Place on shelf: 2") << "the current shelf";
    EXPECT_EQ(store().entrycount, 5);
}

TEST_F(Editor, WhatASaveDoesFollowsTheEditorsStateNotTheWordsShown) {
    start();
    press('2');
    press(kSpace, CtrlKey);  // Beta, slot 2, on shelf 2
    // The words are replaced after the editor has opened. A save that compared the caption would
    // add a sixth entry, and one that read the number from the label would find none in "Shelf
    // two".
    f().Command4->setText("Save changes");
    f().Label5->setText("Shelf two");
    type(f().Text3, "-fast");
    f().Command4->click();
    EXPECT_EQ(store().entrycount, 5) << "still an update";
    EXPECT_EQ(listLine(store(), 2), "Beta (2) /bin/Beta -fast");
}

TEST_F(Editor, AnUpdateGoesToTheEntryItOpenedOnWhateverIsSelectedSince) {
    start();
    press(kSpace, CtrlKey);  // Alpha, slot 1
    f().List1->setFocus();
    // Slots count from 1 and rows from 0, so this is row 3, Delta. Delete without Shift moves the
    // selection there, away from the entry in the boxes.
    highlight(4);
    press(kDelete);  // selects Delta, only telling how to remove it
    EXPECT_EQ(store().selected, 4);
    type(f().Text1, "Alpha Two");
    f().Command4->click();
    // The slot was fixed on opening. Writing to the selected one would have renamed Delta.
    EXPECT_EQ(store().entryname[1], "Alpha Two");
    EXPECT_EQ(store().entryname[4], "Delta");
}

TEST_F(Editor, AnUpdateWhoseEntryWasRemovedIsRefused) {
    start();
    press(kSpace, CtrlKey);  // Alpha
    f().List1->setFocus();
    highlight(1);
    // Removing slot 1 moves the later entries down, so Beta now sits where Alpha was. An update by
    // slot number alone would overwrite Beta, hence the refusal.
    press(kDelete, ShiftKey);
    events();
    type(f().Text1, "Alpha");  // still in the boxes
    type(f().Text2, "/bin/Alpha");
    f().Command4->click();
    EXPECT_EQ(spoken(), (std::vector<std::string>{"This entry has been deleted."}));
    EXPECT_EQ(store().entrycount, 4);
    EXPECT_EQ(f().caption(f().Command4), kAddCaption) << "saved again, it comes back";
    // The refusal left the editor in add mode with the boxes filled, so a second click appends
    // Alpha after the four that remain.
    f().Command4->click();
    EXPECT_EQ(store().entryname[5], "Alpha");
}

TEST_F(Editor, SetShelfTakesAWholeShelfOrSaysCanceled) {
    start();
    press(kSpace, ShiftKey);
    struct Case {
        const char* answer;
        const char* label;
        bool canceled;
    };
    // The order matters: the first answer is rounded down to 2, and the four refused ones after it
    // must leave that 2 in the label. 0 and 11 lie just outside the range of 1 to 10.
    for (const Case& c :
         {Case{"2.7", "Place on shelf: 2", false}, Case{"0", "Place on shelf: 2", true},
          Case{"11", "Place on shelf: 2", true}, Case{"five", "Place on shelf: 2", true},
          Case{"", "Place on shelf: 2", true}}) {
        dialogs.answer(c.answer);
        f().Command5->click();
        EXPECT_EQ(f().Label5->text().toStdString(), c.label) << c.answer;
        const std::vector<std::string> heard = spoken();
        EXPECT_EQ(heard.back() == "Canceled.", c.canceled) << c.answer;
    }
    // Cancelling the box is set up apart from answering with an empty text, yet both end in the
    // same word.
    dialogs.answerCancel();
    f().Command5->click();
    EXPECT_EQ(spoken().back(), "Canceled.");
    EXPECT_EQ(events("inputbox").size(), 0u) << "printed with the speech above";
}

TEST_F(Editor, ShiftDeleteRemovesTheHighlightedEntry) {
    start();
    press(kSpace, ShiftKey);
    EXPECT_EQ(f().List1->currentRow(), 0) << "the selected entry's row is highlighted";
    f().List1->setFocus();
    highlight(3);
    // Shift+Delete counts only without other modifiers; both combinations are tried with a row
    // highlighted, where plain Shift+Delete would remove Gamma.
    press(kDelete, ShiftKey | CtrlKey);
    press(kDelete, ShiftKey | AltKey);
    EXPECT_EQ(store().entrycount, 5) << "Ctrl or Alt held: nothing removed";
    events();
    press(kDelete, ShiftKey);
    EXPECT_EQ(store().entrycount, 4);
    // Delta and Omega move down from slots 4 and 5 to close the gap, and each keeps its own shelf.
    EXPECT_EQ(listLine(store(), 3), "Delta (4) /bin/Delta ");
    EXPECT_EQ(listLine(store(), 4), "Omega (10) /bin/Omega ");
    EXPECT_EQ(store().entryreadname[3], 1);
    // Alpha was selected and lies before the gap, so the selection and the current shelf do not
    // move.
    EXPECT_EQ(store().selected, 1);
    EXPECT_EQ(store().curshelf, 1);
    EXPECT_EQ(spoken(), (std::vector<std::string>{"Entry Gamma has been deleted."}));
    EXPECT_EQ(folder.read("shelf.ini").substr(0, 5), " 4 \r\n");
    EXPECT_EQ(f().List1->count(), 4);
}

// A save or a removal redraws the list with no row highlighted: Delete then
// names the selected entry, and Shift+Delete removes that one.
TEST_F(Editor, WithNothingHighlightedDeleteKeysActOnTheSelectedEntry) {
    start();
    press(kSpace, ShiftKey);
    f().List1->setFocus();
    highlight(3);
    // Delete alone makes Gamma the selected entry, which is what the keys must fall back on once
    // no row is highlighted.
    press(kDelete);
    EXPECT_EQ(store().selected, 3);
    // Row -1 is how the list says that no row is current; taken as a position it would lead to
    // slot 0, which holds no entry.
    f().List1->setCurrentRow(-1);
    events();
    press(kDelete, ShiftKey | CtrlKey);
    EXPECT_EQ(store().entrycount, 5) << "Ctrl held: nothing removed";
    press(kDelete);
    press(kDelete, ShiftKey);
    EXPECT_EQ(spoken(), (std::vector<std::string>{
                            "Hold Shift and press Delete to remove entry Gamma from your Zorvel.",
                            "Entry Gamma has been deleted."}));
    EXPECT_EQ(store().entrycount, 4);
    EXPECT_EQ(store().entryname[3], "Delta");
    EXPECT_EQ(f().List1->count(), 4);
}

TEST_F(Editor, ShiftDeleteWithNoEntryLeftRemovesNothing) {
    writeShelf(" 1 \r\n" + entryLines("Solo", 1, ""));
    start();
    press(kSpace, ShiftKey);
    f().List1->setFocus();
    // Opening the editor highlighted the only row, so this removes Solo and empties the store.
    press(kDelete, ShiftKey);
    f().List1->setCurrentRow(-1);
    events();
    // With neither a row nor a selected entry both keys must do nothing, and say nothing, as slot
    // 0 is no entry.
    press(kDelete, ShiftKey);
    press(kDelete);
    EXPECT_EQ(store().entrycount, 0);
    EXPECT_EQ(store().selected, 0);
    EXPECT_TRUE(spoken().empty()) << "an empty store: nothing to name or remove";
}

TEST_F(Editor, ListRowsStandForSlotsByPositionEvenWhenTheirLinesAreAlike) {
    // Both rows read "Twin (1) /bin/Twin ", so looking an entry up by its line could not tell the
    // two apart.
    writeShelf(" 2 \r\n" + entryLines("Twin", 1, "") + entryLines("Twin", 1, ""));
    start();
    press(kSpace, ShiftKey);
    f().List1->setFocus();
    highlight(1);
    // Enter on a row opens that entry for an update and moves to the name box.
    press(kEnter);
    EXPECT_EQ(focused(), f().Text1);
    type(f().Text1, "First");
    f().Command4->click();
    EXPECT_EQ(store().entryname[1], "First");
    EXPECT_EQ(store().entryname[2], "Twin");
}

TEST_F(Editor, WithoutEntriesTheEditorOpensOnANewOne) {
    writeShelf(" 0 \r\n");
    start();
    // The key that edits the selected entry has none to open here, so the editor starts in add
    // mode on shelf 1.
    press(kSpace, CtrlKey);
    EXPECT_EQ(f().caption(f().Command4), kAddCaption);
    EXPECT_EQ(f().Label5->text().toStdString(), "Place on shelf: 1");
    EXPECT_EQ(focused(), f().Text1);
}

TEST_F(Editor, EscapeClosesFromEveryBoxButtonAndTheListButNotACheckBox) {
    start();
    // The casts give the list one element type, which the loop needs because boxes, buttons and
    // the list are different classes.
    for (QWidget* control :
         {static_cast<QWidget*>(f().Text1), static_cast<QWidget*>(f().Text2),
          static_cast<QWidget*>(f().Text3), static_cast<QWidget*>(f().Text4),
          static_cast<QWidget*>(f().Text5), static_cast<QWidget*>(f().Command1),
          static_cast<QWidget*>(f().Command2), static_cast<QWidget*>(f().Command3),
          static_cast<QWidget*>(f().Command4), static_cast<QWidget*>(f().Command5),
          static_cast<QWidget*>(f().List1)}) {
        // Escape closed the editor in the round before, so it is opened again each time.
        press(kSpace, ShiftKey);
        control->setFocus();
        press(kEscape);
        EXPECT_FALSE(f().shown()) << control->objectName().toStdString();
        // Escape in the launcher itself minimizes the window, so this flag shows a key that went
        // on past the editor.
        EXPECT_FALSE(window.minimized) << "the launcher's Escape was not reached";
    }
    for (QCheckBox* check : {f().Check1, f().Check2}) {
        press(kSpace, ShiftKey);
        // The check boxes are the exception: Escape there neither closes the editor nor reaches
        // the launcher.
        check->setFocus();
        press(kEscape);
        EXPECT_TRUE(f().shown());
        EXPECT_FALSE(window.minimized);
    }
}

TEST_F(Editor, ClosingPlaysTheShelfSoundAndFadesTheSelectedPreviewIn) {
    start();
    press(kSpace, ShiftKey);
    events();
    // Escape is pressed in a box, since opening with Shift+Space does not put the focus in one.
    f().Text1->setFocus();
    press(kEscape);
    EXPECT_EQ(focused(), zorvel.get());
    // Log lines begin with the loop's time, so the expected line is built from the present one.
    // The sound has to open at the moment of closing, with no tick in between.
    EXPECT_EQ(events("mp3 1 open"), (std::vector<std::string>{std::to_string(loop.now) +
                                                              " mp3 1 open sounds/menu/blank.mp3"}))
        << "on the current channel";
    // Reading the log above emptied it, so Alpha's name is spoken during these ticks and not on
    // closing.
    ticks(16);
    EXPECT_EQ(spoken(), (std::vector<std::string>{"Alpha"}));
}

TEST_F(Editor, KeysTheControlsLeaveNeverReachTheLauncher) {
    start();
    press(kSpace, ShiftKey);
    f().Text1->setFocus();
    events();
    // Taken beforehand, because a Page Up or arrow that got through to the launcher could change
    // the speech rate or the selection.
    const int rate = zorvel->launcher().speech.state().sapirate;
    for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_Up, Qt::Key_Down, Qt::Key_F5, Qt::Key_Return}) {
        // Sent as real Qt events, because Qt passes a key that a control ignores on to its parent
        // widget; that is the way a key could reach the window behind the editor.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(f().Text1, &down);
    }
    EXPECT_EQ(zorvel->launcher().speech.state().sapirate, rate);
    EXPECT_EQ(store().selected, 1);
    EXPECT_EQ(events(" voice "), std::vector<std::string>{});
    // A real Escape in a box closes the editor, as the runner's does.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f().Text1, &escape);
    EXPECT_FALSE(f().shown());
}

TEST_F(Editor, AFileDroppedOnTheWindowOpensTheEditorOnANewEntry) {
    start();
    // Leaves the editor with Alpha's texts and in update mode, so that the drop has something to
    // undo: a new entry must not be saved over Alpha.
    press(kSpace, CtrlKey);  // in update mode on Alpha, the focus in the name box
    press(kEscape);
    events();
    // The first argument names the box dropped on; empty means the window itself.
    zorvel->deliverDrop("", {"/games/Space Racer.exe"});
    EXPECT_TRUE(f().shown());
    // The name is the file name without its folder and extension, while the path box gets the path
    // whole.
    EXPECT_EQ(EntryEditor::text(f().Text1), "Space Racer");
    EXPECT_EQ(EntryEditor::text(f().Text2), "/games/Space Racer.exe");
    EXPECT_EQ(f().caption(f().Command4), kAddCaption);
    EXPECT_EQ(EntryEditor::text(f().Text3), "") << "the other boxes keep what they held";
    EXPECT_EQ(focused(), zorvel.get()) << "the focus is not moved";
    EXPECT_EQ(spoken(), (std::vector<std::string>{"Edit your new entry"}));
    ticks(34);
    EXPECT_EQ(events("mp3 1 stop").size(), 1u) << "the preview faded out";
    // Two files: both are announced and the last stays.
    zorvel->deliverDrop("", {"\"/emu/one.exe\"", "/emu/two"});
    EXPECT_EQ(spoken(), (std::vector<std::string>{"Edit your new entry", "Edit your new entry"}));
    // Files are taken in turn, each replacing the one before. "two" has no extension to remove, so
    // the name is the whole file name.
    EXPECT_EQ(EntryEditor::text(f().Text1), "two");
    EXPECT_EQ(EntryEditor::text(f().Text2), "/emu/two");
}

TEST_F(Editor, AFileDroppedOnAPathBoxFillsItSilently) {
    start();
    press(kSpace, ShiftKey);
    events();
    // The last of several files wins here too, and the quotes around its path are taken off.
    zorvel->deliverDrop("Text4", {"/music/a.mp3", "\"/music/b.mp3\""});
    zorvel->deliverDrop("Text2", {"/games/racer"});
    zorvel->deliverDrop("Text5", {"/sounds/go.wav"});
    EXPECT_EQ(EntryEditor::text(f().Text4), "/music/b.mp3");
    EXPECT_EQ(EntryEditor::text(f().Text2), "/games/racer");
    EXPECT_EQ(EntryEditor::text(f().Text5), "/sounds/go.wav");
    // Unlike a drop on the window, a drop on the path box does not make up a name from the file.
    EXPECT_EQ(EntryEditor::text(f().Text1), "");
    // The whole log is asked for, so a sound would fail this as well as speech.
    EXPECT_TRUE(events().empty());
}

// Texts keep their bytes through the editor: a UTF-8 path, 8-bit (Latin-1)
// text, and every byte a line can hold.
TEST_F(Editor, AnUpdateKeepsTheBytesOfEveryTextItDidNotChange) {
    // The 254 byte values other than CR and LF, which would end the line. Zero is among them, so a
    // text cut at its first zero byte would be noticed.
    std::string everyByte;
    for (int b = 0; b <= 0xFF; ++b) {
        if (b != '\r' && b != '\n') everyByte += static_cast<char>(b);
    }
    // A lone E9 is not valid UTF-8, so this text has to be shown as Latin-1; the path below is
    // valid UTF-8 and is shown as that. The form is chosen for each text by itself.
    const std::string latin1 = "Caf\xE9";
    const std::string utf8 = "/games/Caf\xC3\xA9 \xE2\x82\xAC";
    writeShelf(" 1 \r\n" + latin1 + "\r\n" + utf8 + "\r\n" + everyByte +
               "\r\n\r\n\r\n 1 \r\n\r\n\r\n 1 \r\n 0 \r\n");
    const std::string before = folder.read("shelf.ini");
    start();
    press(kSpace, CtrlKey);
    EXPECT_EQ(f().Text1->text(), QString::fromUtf8("Café")) << "as the player reads it";
    EXPECT_EQ(f().Text2->text(), QString::fromUtf8("/games/Café €"));
    EXPECT_TRUE(f().List1->item(0)->text().startsWith(QString::fromUtf8("Café (1) /games/Café € ")))
        << "each text of the list line in its own form";
    // Saved without an edit: the boxes hold Unicode text, and turning it back must give the very
    // bytes it came from, down to the whole file being unchanged.
    f().Command4->click();
    EXPECT_EQ(store().entryname[1], latin1);
    EXPECT_EQ(store().entrypath[1], utf8);
    EXPECT_EQ(store().entryargs[1], everyByte);
    EXPECT_EQ(folder.read("shelf.ini"), before);

    // Typed letters join a text in the form it was shown in.
    press(kEscape);
    // The update left the editor empty and in add mode, so it is closed and opened again to edit
    // the same entry.
    press(kSpace, CtrlKey);
    const struct {
        QLineEdit* box;
        const char* typed;  // UTF-8
        std::string bytes;
    } edits[] = {
        {f().Text1, " \xC3\xBC", latin1 + " \xFC"},           // ü has a byte
        {f().Text2, " \xC3\xBC", utf8 + " \xC3\xBC"},         // a UTF-8 path stays so
        {f().Text3, "", everyByte},                           // untouched
        {f().Text4, "\xE2\x82\xAC.mp3", "\xE2\x82\xAC.mp3"},  // a new text is UTF-8
        {f().Text5, "\xC3\xA9", "\xC3\xA9"},
    };
    for (const auto& e : edits) {
        // Moves the cursor to the end without selecting, so the insertion adds to the text and
        // replaces nothing.
        e.box->end(false);
        e.box->insert(QString::fromUtf8(e.typed));
    }
    f().Command4->click();
    // The name grows by the single byte FC and the path by the pair C3 BC for the same letter,
    // each following the form its text already had.
    EXPECT_EQ(store().entryname[1], edits[0].bytes);
    EXPECT_EQ(store().entrypath[1], edits[1].bytes);
    EXPECT_EQ(store().entryargs[1], edits[2].bytes);
    EXPECT_EQ(store().entrymp3[1], edits[3].bytes);
    EXPECT_EQ(store().entrywav[1], edits[4].bytes);
    // An 8-bit text given a letter without a byte becomes UTF-8 whole.
    press(kEscape);
    press(kSpace, CtrlKey);
    f().Text1->end(false);
    // The name now holds E9 and FC. The euro sign has no Latin-1 byte, and a mixture would be
    // unreadable in either form, so the older letters are rewritten too: E9 becomes C3 A9 and FC
    // becomes C3 BC.
    f().Text1->insert(QString::fromUtf8(" \xE2\x82\xAC"));
    f().Command4->click();
    EXPECT_EQ(store().entryname[1], "Caf\xC3\xA9 \xC3\xBC \xE2\x82\xAC");
}
