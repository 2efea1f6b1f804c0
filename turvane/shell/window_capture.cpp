/*
 * Takes pictures of windows and of the screen, and prints a picture scaled to a page. CaptureForm
 * and CaptureClient pass their full size to CaptureWindow, which renders a client area from the
 * widget but copies a framed window from the screen; CaptureActiveWindow goes through CaptureForm.
 * With no screen, no active window or no picture, the result is null or empty.
 */
#include "turvane/shell/window_capture.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QWidget>

namespace turvane {
namespace {

QScreen* screenOf(const QWidget* window) {
    QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

}  // namespace

QPixmap CaptureWindow(QWidget& window, bool Client, int LeftSrc, int TopSrc, int WidthSrc,
                      int HeightSrc) {
    // The widget draws itself here, so windows lying over it do not show, as they would in the
    // screen copy below.
    if (Client) return window.grab(QRect(LeftSrc, TopSrc, WidthSrc, HeightSrc));
    // The frame belongs to the desktop, so the whole window is taken from
    // the screen where it stands.
    QScreen* screen = screenOf(&window);
    if (!screen) return {};
    // frameGeometry counts from the desktop's origin, grabWindow from the screen's: a frame at x
    // 2020 on a screen that starts at 1920 gives 100.
    const QPoint corner = window.frameGeometry().topLeft() - screen->geometry().topLeft();
    return screen->grabWindow(0, corner.x() + LeftSrc, corner.y() + TopSrc, WidthSrc, HeightSrc);
}

QPixmap CaptureScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSize size = screen->geometry().size();
    return screen->grabWindow(0, 0, 0, size.width(), size.height());
}

QPixmap CaptureForm(QWidget& frmSrc) {
    const QSize outer = frmSrc.frameGeometry().size();
    return CaptureWindow(frmSrc, false, 0, 0, outer.width(), outer.height());
}

QPixmap CaptureClient(QWidget& frmSrc) {
    return CaptureWindow(frmSrc, true, 0, 0, frmSrc.width(), frmSrc.height());
}

QPixmap CaptureActiveWindow() {
    QWidget* active = QApplication::activeWindow();
    if (!active) return {};
    return CaptureForm(*active);
}

QRectF PrintPictureToFitPage(QPrinter& printer, const QPixmap& picture) {
    if (picture.isNull() || picture.height() == 0) return {};
    const bool portrait = picture.height() >= picture.width();
    // Set before the painter begins, so that the width and height read below are those of the
    // turned page.
    printer.setPageOrientation(portrait ? QPageLayout::Portrait : QPageLayout::Landscape);

    QPainter painter;
    if (!painter.begin(&printer)) return {};
    const double pictureRatio = double(picture.width()) / picture.height();
    const double printableWidth = printer.width();
    const double printableHeight = printer.height();
    const double printerRatio = printableWidth / printableHeight;
    QRectF printed(0, 0, printableWidth, printableHeight);
    // On a 2000 by 3000 page, a 400 by 500 picture (0.8 against 0.67) fills the width and is 2500
    // high; a 300 by 600 one (0.5) fills the height and is 1500 wide.
    if (pictureRatio >= printerRatio) {
        printed.setHeight(printableWidth / pictureRatio);
    } else {
        printed.setWidth(printableHeight * pictureRatio);
    }
    painter.drawPixmap(printed, picture, QRectF(picture.rect()));
    painter.end();
    return printed;
}

}  // namespace turvane
