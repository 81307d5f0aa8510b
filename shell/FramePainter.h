#pragma once
// The window's picture frame: background tiles, the wooden edges, the top bar and the corners,
// painted in a fixed order so that later pieces cover earlier ones where they meet.
#include <QImage>
#include <QList>

class QPainter;

// The frame's pictures, in the lists and at the indices the form keeps them. Images rather than
// pixmaps: they can be drawn away from the GUI thread while the window starts.
struct FrameImages
{
    // 10 x 10 pieces with transparency.
    enum { BottomLeftCorner = 0, BottomEdge = 1, BottomRightCorner = 2, RightEdge = 3, LeftEdge = 4 };
    QList<QImage> IList;
    // 90 x 48 pieces of the top bar with transparency.
    enum { BarLeftEnd = 0, BarMiddle = 1, BarRightEnd = 2 };
    QList<QImage> HList;
    // The 128 x 128 background tile, opaque.
    enum { BackgroundTile = 0 };
    QList<QImage> BList3;
};

// Paints the frame for a window of W x H pixels. The top bar's middle piece is drawn one pixel
// apart, so between the bar's ends it shows its leftmost column repeated.
void PaintFrame(QPainter &painter, int W, int H, const FrameImages &images);
