/*
 * Captures real Qt windows and prints pictures to a PDF file, so no paper printer is needed. The
 * capture tests compare picture sizes with the window's client or frame size and sample one
 * colour. The print tests set up a printer with toPdf(), check the rectangle PrintPictureToFitPage
 * returns, and in two cases read the page size back from the file with pdfPage(). Printer width
 * and orientation are read after the call, since printing may turn the page.
 */
#include "turvane/shell/window_capture.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QWidget>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/platform/qt_app.h"

namespace turvane {
namespace {

class WindowCaptureTest : public ::testing::Test, public platform::test::WithQtApp {
  protected:
    WindowCaptureTest() {
        // The process id and the test name keep runs that go on at the same time from sharing a
        // file.
        pdf = (std::filesystem::temp_directory_path() /
               ("turvane-print-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".pdf"))
                  .string();
    }
    ~WindowCaptureTest() override { std::filesystem::remove(pdf); }

    // A printer that writes a PDF file in place of paper.
    void toPdf(QPrinter& printer) const {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
        printer.setPageSize(QPageSize(QPageSize::A4));
    }

    // The page's width and height in points, from the PDF's media box.
    std::pair<double, double> pdfPage() const {
        std::ifstream in(pdf, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::smatch box;
        // smatch points into the searched string, so the text needs a named string that outlives
        // the match.
        const std::string content = text.str();
        // Without a media box the result is 0 by 0, which fails both page checks: 0 is neither
        // greater nor less than 0.
        if (!std::regex_search(content, box,
                               std::regex(R"(/MediaBox \[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])")))
            return {0, 0};
        return {std::stod(box[1]), std::stod(box[2])};
    }

    static QPixmap picture(int width, int height) {
        QPixmap pixmap(width, height);
        pixmap.fill(Qt::blue);
        return pixmap;
    }

    std::string pdf;
};

TEST_F(WindowCaptureTest, TheClientAreaHasTheWindowsClientSize) {
    QWidget window;
    window.resize(320, 200);
    window.show();
    const QPixmap client = CaptureClient(window);
    EXPECT_EQ(client.size(), QSize(320, 200));
    EXPECT_EQ(CaptureWindow(window, true, 10, 20, 30, 40).size(), QSize(30, 40));
}

TEST_F(WindowCaptureTest, TheScreenTheFormAndTheActiveWindowAreTakenWhole) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    window.activateWindow();
    // activateWindow() is a request the window system may refuse or delay; this sets Qt's active
    // window directly.
    QApplication::setActiveWindow(&window);
    EXPECT_EQ(CaptureScreen().size(), QGuiApplication::primaryScreen()->geometry().size());
    EXPECT_EQ(CaptureForm(window).size(), window.frameGeometry().size());
    EXPECT_EQ(CaptureActiveWindow().size(), window.frameGeometry().size());
    window.hide();
    EXPECT_TRUE(CaptureActiveWindow().isNull());
}

TEST_F(WindowCaptureTest, TheClientAreaShowsWhatTheWindowPaints) {
    QWidget window;
    window.resize(64, 48);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, Qt::red);
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.show();
    const QImage image = CaptureClient(window).toImage();
    EXPECT_EQ(image.pixelColor(32, 24), QColor(Qt::red));
}

TEST_F(WindowCaptureTest, AWidePictureFillsALandscapePageAcross) {
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer);
    const QRectF printed = PrintPictureToFitPage(printer, picture(400, 200));
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    // The picture is 2 to 1 and a landscape A4 page about 1.41 to 1, so the width runs out first
    // and the height is half of it.
    EXPECT_DOUBLE_EQ(printed.width(), printer.width());
    EXPECT_DOUBLE_EQ(printed.height(), printed.width() / 2);
    EXPECT_EQ(printed.topLeft(), QPointF(0, 0));
    const auto [width, height] = pdfPage();
    EXPECT_GT(width, height) << "a landscape page";
}

TEST_F(WindowCaptureTest, ASquarePictureStaysPortraitAndFillsTheWidth) {
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer);
    const QRectF printed = PrintPictureToFitPage(printer, picture(300, 300));
    // A tie in width and height keeps portrait, where the width is the shorter side and sets the
    // scale.
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
    EXPECT_DOUBLE_EQ(printed.width(), printer.width());
    EXPECT_DOUBLE_EQ(printed.height(), printed.width());
    const auto [width, height] = pdfPage();
    EXPECT_LT(width, height) << "a portrait page";
}

TEST_F(WindowCaptureTest, ATallPictureFillsThePageDown) {
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer);
    const QRectF printed = PrintPictureToFitPage(printer, picture(100, 400));
    // Filling the width would need a height of 4 widths, more than A4 has, so the height sets the
    // scale.
    EXPECT_DOUBLE_EQ(printed.height(), printer.height());
    EXPECT_DOUBLE_EQ(printed.width(), printed.height() / 4);
}

TEST_F(WindowCaptureTest, AnEmptyPicturePrintsNothing) {
    QPrinter printer(QPrinter::HighResolution);
    toPdf(printer);
    EXPECT_TRUE(PrintPictureToFitPage(printer, QPixmap()).isEmpty());
    // The empty picture must be caught before painting begins, since that would create the file.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace turvane
