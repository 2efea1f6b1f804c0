// The entry editor as a sighted helper sees it, on a real X server (Xvfb):
// at the window's own size and larger, no two controls overlap, each is at
// least as high as it asks to be, the list shows several rows, and the
// window's spoken text is not drawn under the panel; and every control Tab
// reaches shows that it holds the focus; and the real browse dialog says
// what it is for and names each file type once. Each screenshot is kept in
// the build folder (editor_<width>x<height>.png, editor_focus_<control>.png,
// browse_program.png) for a look by eye.
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLayoutItem>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <string>
#include <vector>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt_app.h"
#include "thezorvel/shell/entry_editor.h"
#include "thezorvel/shell/zorvel_window.h"
#include "thezorvel/zorvel_fixture.h"

using namespace thezorvel;

namespace {

class EditorScreen : public platform::test::WithQtApp, public zorvel_test::ZorvelFixture {
  protected:
    EditorScreen() {
        folder.write("shelf.ini",
                     " 2 \r\n" + entryLines("Alpha", 1, "") + entryLines("Beta", 2, "") + "");
    }

    // Opens the editor on the selected entry in a window of the given size,
    // and takes the screenshot once the server shows it.
    QImage openAt(QSize size) { return openAt(size, platform); }
    QImage openAt(QSize size, platform::Platform& services) {
        zorvel = std::make_unique<ZorvelWindow>(services);
        zorvel->deliverLoad();
        events();
        zorvel->show();
        zorvel->resize(size);
        zorvel->deliverKeyDown(keys::kSpace, platform::CtrlKey);
        zorvel->deliverKeyUp(keys::kSpace, platform::CtrlKey);
        settle();
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(zorvel->winId()).toImage();
        shot.save(QString::fromStdString("editor_" + std::to_string(size.width()) + "x" +
                                         std::to_string(size.height()) + ".png"));
        return shot;
    }

    // Lets the server map, size and paint the window.
    void settle(int ms = 1500) {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms || !zorvel->windowHandle()->isExposed()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (clock.elapsed() > 10000) break;
        }
    }

    QImage screenshot() const {
        return QGuiApplication::primaryScreen()->grabWindow(zorvel->winId()).toImage();
    }

    // Tab, as the player presses it, in the control holding the focus.
    void pressTab() {
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(zorvel->focusWidget(), &down);
        QCoreApplication::sendEvent(zorvel->focusWidget(), &up);
    }

    std::vector<QWidget*> tabOrder() {
        EntryEditor& f = zorvel->editor();
        return {f.Text1,    f.Text2,    f.Command1, f.Text3,  f.Text4,    f.Command2, f.Text5,
                f.Command3, f.Command5, f.Check1,   f.Check2, f.Command4, f.List1};
    }

    std::vector<QWidget*> controls() {
        EntryEditor& f = zorvel->editor();
        return {f.Label7,   f.Text1,  f.Label1,   f.Text2,    f.Command1, f.Label2,   f.Text3,
                f.Label3,   f.Text4,  f.Command2, f.Label4,   f.Text5,    f.Command3, f.Label5,
                f.Command5, f.Check1, f.Check2,   f.Command4, f.Label6,   f.List1};
    }

    QRect inWindow(QWidget* control) const {
        return QRect(control->mapTo(zorvel.get(), QPoint(0, 0)), control->size());
    }

    // The fixture's stand-ins, but for the real dialogs.
    platform::QtDialogs realDialogs;
    platform::Platform withRealDialogs{scheduler, sound,    voices,      screenReader,
                                       keys,      internet, realDialogs, pointer,
                                       process,   window,   random,      readerPresence};
    std::unique_ptr<ZorvelWindow> zorvel;
};

TEST_F(EditorScreen, ControlsStandApartAtTheirNaturalHeightWithTheListShowingSeveralRows) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (runs under xvfb-run)";
    for (const QSize size : {QSize(751, 350), QSize(1024, 700)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        const QImage shot = openAt(size);
        ASSERT_FALSE(shot.isNull());
        ASSERT_EQ(zorvel->size(), size);
        const std::vector<QWidget*> all = controls();
        for (std::size_t i = 0; i < all.size(); ++i) {
            QWidget* c = all[i];
            const QString name = c->objectName();
            EXPECT_TRUE(c->isVisible()) << name.toStdString();
            // The whole editor shows at once, without scrolling.
            EXPECT_TRUE(zorvel->rect().contains(inWindow(c))) << name.toStdString();
            // The height the control asks its layout for.
            const int wanted = c->hasHeightForWidth() ? c->heightForWidth(c->width())
                                                      : QWidgetItem(c).sizeHint().height();
            EXPECT_GE(c->height(), wanted) << name.toStdString() << " is squeezed";
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                EXPECT_FALSE(inWindow(c).intersects(inWindow(all[j])))
                    << name.toStdString() << " overlaps " << all[j]->objectName().toStdString();
            }
        }
        QListWidget* list = zorvel->editor().List1;
        EXPECT_GE(list->viewport()->height(), 5 * list->fontMetrics().lineSpacing());
        // The spoken text ("edit", large and white) would start at the top
        // left corner; the panel's own colour is all there is.
        ASSERT_FALSE(zorvel->drawnLines().empty());
        const QColor panel = zorvel->editor().palette().color(QPalette::Window);
        EXPECT_EQ(shot.pixelColor(3, 3), panel);
        EXPECT_EQ(shot.pixelColor(shot.width() - 3, shot.height() - 3), panel);
    }
}

TEST_F(EditorScreen, EveryControlTabReachesShowsTheFocus) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (runs under xvfb-run)";
    openAt(QSize(1024, 700));
    // There is no window manager to hand the window the keyboard.
    zorvel->activateWindow();
    settle(300);
    ASSERT_TRUE(zorvel->isActiveWindow());
    const std::vector<QWidget*> order = tabOrder();
    // shots[k]: the focus on control k; the last, round again on the first.
    std::vector<QImage> shots;
    for (QWidget* control : order) {
        ASSERT_EQ(zorvel->focusWidget(), control) << control->objectName().toStdString();
        shots.push_back(screenshot());
        shots.back().save("editor_focus_" + control->objectName() + ".png");
        pressTab();
        settle(200);
    }
    ASSERT_EQ(zorvel->focusWidget(), order.front()) << "Tab wraps within the editor";
    shots.push_back(screenshot());
    for (std::size_t k = 0; k < order.size(); ++k) {
        // A focus mark may reach a little beyond its control.
        const QRect around = inWindow(order[k]).adjusted(-3, -3, 3, 3) & zorvel->rect();
        EXPECT_NE(shots[k].copy(around), shots[k + 1].copy(around))
            << order[k]->objectName().toStdString() << " looks the same with and without the focus";
    }
}

TEST_F(EditorScreen, TheProgramDialogSaysWhatItIsForAndNamesEachFileTypeOnce) {
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (runs under xvfb-run)";
    openAt(QSize(1024, 700), withRealDialogs);
    QString title;
    QStringList filters, shownTypes;
    // The dialog is modal: it is looked at, and cancelled, from inside.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 1000) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QGuiApplication::primaryScreen()->grabWindow(dialog->winId()).save("browse_program.png");
        title = dialog->windowTitle();
        filters = dialog->nameFilters();
        if (const auto* types = dialog->findChild<QComboBox*>("fileTypeCombo")) {
            for (int i = 0; i < types->count(); ++i) shownTypes << types->itemText(i);
        }
        dialog->reject();
    });
    zorvel->editor().Command1->click();
    EXPECT_EQ(title.toStdString(), "Choose the program to start");
    const QStringList types{"All Files (*)", "Application (*.exe)"};
    EXPECT_EQ(filters, types);
    EXPECT_EQ(shownTypes, types) << "the types as the dialog shows them";
    EXPECT_EQ(EntryEditor::text(zorvel->editor().Text2), "/bin/Alpha") << "cancelled: unchanged";
}

}  // namespace
