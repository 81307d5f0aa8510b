/*
 * Paints the whole window frame from prepared pieces. Background tiles go first, from (10, 48) in
 * 128-pixel steps. Then come the bottom, right and left strips in 10-pixel steps and the top bar's
 * middle pieces. The bar ends and bottom corners go last, so they cover the strips where they
 * meet.
 */
#include "FramePainter.h"

#include <QPainter>

void PaintFrame(QPainter &painter, int W, int H, const FrameImages &images)
{
    // Each piece is taken out of its list once; the copies share the pixel data.
    const QImage tile = images.BList3.value(FrameImages::BackgroundTile);
    const QImage bottom = images.IList.value(FrameImages::BottomEdge);
    const QImage right = images.IList.value(FrameImages::RightEdge);
    const QImage left = images.IList.value(FrameImages::LeftEdge);
    const QImage barMiddle = images.HList.value(FrameImages::BarMiddle);
    const QImage barLeft = images.HList.value(FrameImages::BarLeftEnd);
    const QImage barRight = images.HList.value(FrameImages::BarRightEnd);
    const QImage bottomLeft = images.IList.value(FrameImages::BottomLeftCorner);
    const QImage bottomRight = images.IList.value(FrameImages::BottomRightCorner);

    for (int y = 48; y <= H; y += 128)
        for (int x = 10; x <= W; x += 128)
            painter.drawImage(x, y, tile);
    // For W 801, k runs from 0 to 80, so the pieces start at x 11 through 811, the last past the
    // right edge.
    for (int k = 0; 10 * k < W; ++k)
        painter.drawImage(11 + 10 * k, H - 10, bottom);
    for (int y = 10; y <= H; y += 10)
        painter.drawImage(W - 10, y, right);
    for (int y = 10; y <= H; y += 10)
        painter.drawImage(1, y, left);
    for (int x = 80; x < W - 90; ++x)
        painter.drawImage(x, 1, barMiddle);
    // Drawn after the middle pieces, so the bar ends lie over them.
    painter.drawImage(1, 1, barLeft);
    painter.drawImage(W - 90, 1, barRight);
    painter.drawImage(1, H - 10, bottomLeft);
    painter.drawImage(W - 10, H - 10, bottomRight);
}
