/*
 * Checks the conversion of bar-separated file filters to Qt's form, then drives the input, message
 * and file dialogs as a user would. A dialog call blocks until its dialog closes, so each test
 * first queues an answer with whenOpen and then makes the call. The answer runs inside the
 * dialog's own event loop, where it inspects the dialog and accepts or rejects it. Queued after
 * the call, it would come too late to close anything.
 */
#include "platform/qt/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/platform/qt_app.h"

namespace platform {
namespace {

TEST(QtFileFilter, BarSeparatedFormBecomesQtForm) {
    EXPECT_EQ(qtFileFilter("Text files|*.txt|All|*.*"), "Text files (*.txt);;All (*.*)");
    // Qt puts blanks between the patterns of one filter and `;;` between filters, so the semicolon
    // here has to become a blank.
    EXPECT_EQ(qtFileFilter("Music|*.mp3;*.wav"), "Music (*.mp3 *.wav)");
    EXPECT_EQ(qtFileFilter(""), "");
}

// Qt shows a filter as it is given: patterns the description already ends in
// are not added a second time.
TEST(QtFileFilter, ADescriptionEndingInItsPatternsShowsThemOnce) {
    EXPECT_EQ(qtFileFilter("All Files (*)|*|Application (*.exe)|*.exe"),
              "All Files (*);;Application (*.exe)");
    EXPECT_EQ(qtFileFilter("Music (*.mp3; *.wav)|*.mp3;*.wav"),
              "Music (*.mp3; *.wav) (*.mp3 *.wav)")
        << "patterns written otherwise are given as Qt reads them";
    // Closing brackets count only if they hold the patterns: `mono` is not `*.wav`, so the pattern
    // is still added.
    EXPECT_EQ(qtFileFilter("Sound (mono)|*.wav"), "Sound (mono) (*.wav)");
}

// Answers the modal dialog that is about to open, once it is up.
void whenOpen(std::function<void(QDialog&)> answer) {
    // A zero timer fires once an event loop runs, here the one the dialog starts, so the dialog is
    // already the active modal widget. `answer` is captured by copy because whenOpen has returned
    // by then. The timer fires once, so each dialog needs its own whenOpen.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
    });
}

class QtDialogsTest : public ::testing::Test {
  protected:
    // `dialogs` is constructed before this body runs, so its constructor cannot count on the
    // application being there; only the later calls can.
    QtDialogsTest() { test::qtApp(); }
    QtDialogs dialogs;
};

TEST_F(QtDialogsTest, InputBoxGivesTheTextOrEmptyOnCancel) {
    whenOpen([](QDialog& d) {
        // The cast also checks the kind of dialog, as a reference cast throws std::bad_cast for
        // any other.
        auto& input = dynamic_cast<QInputDialog&>(d);
        EXPECT_EQ(input.labelText(), "Name?");
        EXPECT_EQ(input.windowTitle(), "Title");
        EXPECT_EQ(input.textValue(), "preset");
        input.setTextValue("Ann");
        input.accept();
    });
    EXPECT_EQ(dialogs.inputBox("Name?", "Title", "preset"), "Ann");

    // The preset is still in the field when the dialog is rejected, so the empty result shows that
    // Cancel discards it.
    whenOpen([](QDialog& d) { d.reject(); });
    EXPECT_EQ(dialogs.inputBox("Name?", "Title", "preset"), "");
}

// Where a prompt must tell an empty Enter from Cancel.
TEST_F(QtDialogsTest, InputBoxOrCancelTellsAnEmptyAnswerFromCancel) {
    whenOpen([](QDialog& d) {
        // Without clearing the field, accepting would give back "preset" and not the empty answer.
        dynamic_cast<QInputDialog&>(d).setTextValue("");
        d.accept();
    });
    EXPECT_EQ(dialogs.inputBoxOrCancel("Name?", "Title", "preset"), std::optional<std::string>(""));

    whenOpen([](QDialog& d) { d.reject(); });
    EXPECT_EQ(dialogs.inputBoxOrCancel("Name?", "Title"), std::nullopt);
}

// A server's reply or a file's name is shown as it was written, never drawn
// as markup.
TEST_F(QtDialogsTest, OutsideWordsAreShownAsPlainText) {
    const std::string reply = "550 <font size=7 color=red>No</font> &amp; <b>more</b>";
    const auto labelsArePlain = [&](QDialog& d) {
        // Shows that some label held the text; otherwise a dialog with no matching label would
        // pass the loop with nothing checked.
        bool quoted = false;
        for (QLabel* label : d.findChildren<QLabel*>()) {
            if (label->text() != QString::fromStdString(reply)) continue;
            quoted = true;
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
        }
        EXPECT_TRUE(quoted);
    };
    whenOpen([&](QDialog& d) {
        EXPECT_EQ(dynamic_cast<QMessageBox&>(d).textFormat(), Qt::PlainText);
        labelsArePlain(d);
        d.accept();
    });
    dialogs.messageBox(reply);

    whenOpen([&](QDialog& d) {
        labelsArePlain(d);
        d.reject();
    });
    EXPECT_EQ(dialogs.inputBoxOrCancel(reply, "Title"), std::nullopt);
}

TEST_F(QtDialogsTest, OpenFileGivesAnExistingFileOrNothing) {
    const auto file = std::filesystem::temp_directory_path() / "qt_dialogs_test.txt";
    // The file must exist, since a dialog in ExistingFile mode does not accept the name of a
    // missing one.
    std::ofstream(file) << "x";
    whenOpen([&](QDialog& d) {
        auto& files = dynamic_cast<QFileDialog&>(d);
        EXPECT_EQ(files.fileMode(), QFileDialog::ExistingFile);
        EXPECT_EQ(files.nameFilters(), QStringList({"Text (*.txt)"}));
        files.setDirectory(QString::fromStdString(file.parent_path().string()));
        files.selectFile(QString::fromStdString(file.string()));
        // QFileDialog makes accept() protected, so the call goes through QDialog, where it is
        // public; being virtual, it still runs the file dialog's version.
        static_cast<QDialog&>(files).accept();
    });
    EXPECT_EQ(dialogs.openFile("Text|*.txt"), file.string());

    whenOpen([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Choose the text");
        d.reject();
    });
    EXPECT_EQ(dialogs.openFile("Text|*.txt", "Choose the text"), std::nullopt);

    whenOpen([](QDialog& d) { d.reject(); });
    EXPECT_EQ(dialogs.openFile("Text|*.txt"), std::nullopt);
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace platform
