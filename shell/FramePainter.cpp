#include "FramePainter.h"

#include <QPainter>

void PaintFrame(QPainter &painter, int W, int H, const FrameImages &images)
{
    // Each piece is taken out of its list once; the copies share the pixel data.
    const QPixmap tile = images.BList3.value(FrameImages::BackgroundTile);
    const QPixmap bottom = images.IList.value(FrameImages::BottomEdge);
    const QPixmap right = images.IList.value(FrameImages::RightEdge);
    const QPixmap left = images.IList.value(FrameImages::LeftEdge);
    const QPixmap barMiddle = images.HList.value(FrameImages::BarMiddle);
    const QPixmap barLeft = images.HList.value(FrameImages::BarLeftEnd);
    const QPixmap barRight = images.HList.value(FrameImages::BarRightEnd);
    const QPixmap bottomLeft = images.IList.value(FrameImages::BottomLeftCorner);
    const QPixmap bottomRight = images.IList.value(FrameImages::BottomRightCorner);

    for (int y = 48; y <= H; y += 128)
        for (int x = 10; x <= W; x += 128)
            painter.drawPixmap(x, y, tile);
    for (int k = 0; 10 * k < W; ++k)
        painter.drawPixmap(11 + 10 * k, H - 10, bottom);
    for (int y = 10; y <= H; y += 10)
        painter.drawPixmap(W - 10, y, right);
    for (int y = 10; y <= H; y += 10)
        painter.drawPixmap(1, y, left);
    for (int x = 80; x < W - 90; ++x)
        painter.drawPixmap(x, 1, barMiddle);
    painter.drawPixmap(1, 1, barLeft);
    painter.drawPixmap(W - 90, 1, barRight);
    painter.drawPixmap(1, H - 10, bottomLeft);
    painter.drawPixmap(W - 10, H - 10, bottomRight);
}
