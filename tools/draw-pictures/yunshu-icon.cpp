#include "pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// One page of the open book: straight at the spine, its outer edge lifted a little,
// its top and bottom sagging towards the spine as paper does.
QPainterPath page(double spineX, double outerX)
{
    QPainterPath path;
    path.moveTo(spineX, 62);
    path.quadTo((spineX + outerX) / 2, 44, outerX, 52);
    path.lineTo(outerX, 206);
    path.quadTo((spineX + outerX) / 2, 198, spineX, 216);
    path.closeSubpath();
    return path;
}

} // namespace

QImage drawYunshuIcon()
{
    QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // The cover shows as a dark red rim below the pages.
    QPainterPath cover;
    cover.moveTo(128, 74);
    cover.quadTo(70, 52, 14, 62);
    cover.lineTo(14, 222);
    cover.quadTo(70, 210, 128, 232);
    cover.quadTo(186, 210, 242, 222);
    cover.lineTo(242, 62);
    cover.quadTo(186, 52, 128, 74);
    painter.setPen(QPen(QColor(90, 16, 20), 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(QColor(150, 28, 34));
    painter.drawPath(cover);

    // The left page, then the right, each shaded from the spine to its outer edge.
    for (const double outerX : {24.0, 232.0}) {
        QLinearGradient paper(128, 0, outerX, 0);
        paper.setColorAt(0, QColor(222, 208, 176));
        paper.setColorAt(0.25, QColor(250, 243, 225));
        paper.setColorAt(1, QColor(244, 235, 210));
        painter.setPen(QPen(QColor(120, 100, 70), 2));
        painter.setBrush(paper);
        painter.drawPath(page(128, outerX));
    }

    // Columns of text read top to bottom, right to left, as in an old rhyme book; the
    // rhyme words at the foot of each column are red.
    const double columns[] = {44, 66, 88, 108, 148, 168, 190};
    for (const double x : columns) {
        painter.setPen(QPen(QColor(60, 56, 52), 7, Qt::SolidLine, Qt::RoundCap));
        for (double y = 80; y < 156; y += 18)
            painter.drawLine(QPointF(x, y), QPointF(x, y + 8));
        painter.setPen(QPen(QColor(196, 36, 40), 9, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(x, 172), QPointF(x, 182));
    }

    // A square seal on the right page, with a white ring cut into it.
    QPainterPath seal;
    seal.addRoundedRect(QRectF(200, 140, 24, 44), 3, 3);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(196, 36, 40));
    painter.drawPath(seal);
    painter.setPen(QPen(QColor(250, 243, 225), 3));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(212, 154), 6, 6);
    painter.drawLine(QPointF(206, 172), QPointF(218, 172));

    // The spine's fold.
    painter.setPen(QPen(QColor(120, 100, 70), 2));
    painter.drawLine(QPointF(128, 62), QPointF(128, 216));
    painter.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}
