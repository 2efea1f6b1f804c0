/*
 * Carries out the engine's drawing operations on a QPainter: two corners become a rectangle and an
 * Rgb value a QColor, then one Qt call draws the shape. The pen, brush and font set on the way
 * stay on the shared painter.
 */
#include "turvane/shell/map_painter.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace turvane {
namespace {

QColor qcolour(Rgb c) {
    return QColor(c.r, c.g, c.b);
}

// The corners may come in either order: (10, 8) and (4, 2) give left 4, top 2, width 6, height 6.
QRectF box(double x0, double y0, double x1, double y1) {
    return QRectF(QPointF(x0, y0), QPointF(x1, y1)).normalized();
}

}  // namespace

void QtMapPainter::fillRect(double x0, double y0, double x1, double y1, Rgb colour) {
    painter_.fillRect(box(x0, y0, x1, y1), qcolour(colour));
}

void QtMapPainter::outlineRect(double x0, double y0, double x1, double y1, Rgb colour,
                               int lineWidth) {
    painter_.setPen(QPen(qcolour(colour), lineWidth));
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(box(x0, y0, x1, y1));
}

void QtMapPainter::text(double x, double y, double pointSize, Rgb colour, std::string_view text) {
    QFont font = painter_.font();
    // A map too small for a readable size keeps the size it has.
    if (pointSize > 0) font.setPointSizeF(pointSize);
    painter_.setFont(font);
    painter_.setPen(qcolour(colour));
    const QString words = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    // Qt places text by its baseline, so the ascent of the font just set turns y into the top.
    painter_.drawText(QPointF(x, y + painter_.fontMetrics().ascent()), words);
}

void QtMapPainter::disc(double cx, double cy, double radius, Rgb colour) {
    painter_.setPen(qcolour(colour));
    painter_.setBrush(qcolour(colour));
    painter_.drawEllipse(QPointF(cx, cy), radius, radius);
    painter_.setBrush(Qt::NoBrush);
}

}  // namespace turvane
