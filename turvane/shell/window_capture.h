// Pictures of windows and of the screen, and a picture printed to fit a
// page. A utility kit beside the game: nothing in play calls it.
#pragma once

#include <QPixmap>
#include <QRectF>

class QPrinter;
class QWidget;

namespace turvane {

// A rectangle of a window: of its client area (`Client`), or of the whole
// window with its frame, measured from the frame's top-left corner.
QPixmap CaptureWindow(QWidget& window, bool Client, int LeftSrc, int TopSrc, int WidthSrc,
                      int HeightSrc);
// The whole screen the program runs on.
QPixmap CaptureScreen();
// A window of the program whole, with its frame.
QPixmap CaptureForm(QWidget& frmSrc);
// A window's client area.
QPixmap CaptureClient(QWidget& frmSrc);
// The program's active window with its frame; a null picture while none of
// its windows is active.
QPixmap CaptureActiveWindow();

// Prints the picture from the page's top-left corner as large as the
// printable area allows, keeping its proportions: portrait for a picture at
// least as high as wide, landscape otherwise. A default QPrinter is the
// system's default printer. Returns the rectangle printed, in the printer's
// device pixels; empty when nothing was printed.
QRectF PrintPictureToFitPage(QPrinter& printer, const QPixmap& picture);

}  // namespace turvane
