#include "Ringnotebook.h"
#include "ComponentRegistry.h"
#include <QImage>
#include <QPainter>
#include <cmath>

namespace Spirella4 {

namespace {
constexpr int ringBinderWidth = 28;
constexpr int binderStripWidth = 14;
constexpr int holeRadius = 10;
} // namespace

TRingNotebook::TRingNotebook(QWidget *owner) : QWidget(owner)
{
    // Every paint covers the whole control from one off-screen picture: nothing is erased first,
    // so nothing flickers.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
}

TRingNotebook::~TRingNotebook() = default;

template <typename T> void TRingNotebook::setField(T &field, T value)
{
    if (field == value)
        return;
    field = value;
    update();
}

void TRingNotebook::SetfShowRingBinder(bool value)
{
    BinderWidth = value ? ringBinderWidth : 0;
    setField(fShowRingBinder, value);
}

void TRingNotebook::SetfShowHoles(bool value)
{
    setField(fShowHoles, value);
}
void TRingNotebook::SetfPaperColor(TColor value)
{
    setField(fPaperColor, value);
}
void TRingNotebook::SetfLineSpace(int value)
{
    setField(fLineSpace, value);
}
void TRingNotebook::SetfLineColor(TColor value)
{
    setField(fLineColor, value);
}
void TRingNotebook::SetfMarginPosition(int value)
{
    setField(fMarginPosition, value);
}
void TRingNotebook::SetfMarginColor(TColor value)
{
    setField(fMarginColor, value);
}
void TRingNotebook::SetfHolePosition(int value)
{
    setField(fHolePosition, value);
}
void TRingNotebook::SetfBinderColor(TColor value)
{
    setField(fBinderColor, value);
}

void TRingNotebook::paintEvent(QPaintEvent *)
{
    Paint();
}

void TRingNotebook::Paint()
{
    DrawNotebook();
}

// Layers from the bottom: paper, binder strip, ruled lines, margin line, holes, rings.
void TRingNotebook::DrawNotebook()
{
    if (width() <= 0 || height() <= 0)
        return;
    QImage sheet(width(), height(), QImage::Format_RGB32);
    {
        QPainter canvas(&sheet);
        canvas.fillRect(rect(), ColorToQColor(fPaperColor));
        drawBinderStrip(canvas);
        drawRuledLines(canvas);
        drawMarginLine(canvas);
        drawHoles(canvas);
        drawRings(canvas);
    }
    QPainter(this).drawImage(0, 0, sheet);
}

void TRingNotebook::drawBinderStrip(QPainter &canvas) const
{
    if (fShowRingBinder)
        canvas.fillRect(0, 0, binderStripWidth, height(), ColorToQColor(fBinderColor));
}

// A spacing of 0 or less would rule forever: then the paper stays blank.
void TRingNotebook::drawRuledLines(QPainter &canvas) const
{
    if (fLineSpace <= 0 || width() <= BinderWidth)
        return;
    const QColor color = ColorToQColor(fLineColor);
    for (int y = fLineSpace; y < height(); y += fLineSpace)
        canvas.fillRect(BinderWidth, y, width() - BinderWidth, 1, color);
}

void TRingNotebook::drawMarginLine(QPainter &canvas) const
{
    const qint64 x = qint64(fMarginPosition) + BinderWidth;
    if (fMarginPosition >= 1 && x < width())
        canvas.fillRect(int(x), 0, 1, height(), ColorToQColor(fMarginColor));
}

// Two holes 20 pixels across, a quarter of the height from the top and from the bottom.
void TRingNotebook::drawHoles(QPainter &canvas) const
{
    const qint64 x = qint64(fHolePosition) + BinderWidth;
    if (!fShowHoles || x < -holeRadius || x > width() + holeRadius)
        return;
    const int q = height() / 4;
    drawHole(canvas, int(x), q);
    drawHole(canvas, int(x), height() - q);
}

// A black disc filling the square from (x - 10, y - 10) to (x + 9, y + 9): a pixel belongs to it
// when its centre lies within the circle. Drawn row by row, so both halves are mirror images.
void TRingNotebook::drawHole(QPainter &canvas, int x, int y)
{
    for (int row = -holeRadius; row < holeRadius; ++row) {
        const double dy = row + 0.5;
        const double half = std::sqrt(double(holeRadius * holeRadius) - dy * dy);
        const int left = int(std::ceil(-half - 0.5));
        const int right = int(std::floor(half - 0.5));
        canvas.fillRect(x + left, y + row, right - left + 1, 1, Qt::black);
    }
}

// The ring picture stacked down the left edge; its top-left pixel's colour is see-through.
void TRingNotebook::drawRings(QPainter &canvas) const
{
    if (!fShowRingBinder)
        return;
    QImage ring(QStringLiteral(":/Spirella4/RINGBINDER"));
    if (ring.isNull())
        return;
    ring = ring.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = ring.pixel(0, 0);
    for (int y = 0; y < ring.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(ring.scanLine(y));
        for (int x = 0; x < ring.width(); ++x)
            if (line[x] == transparent)
                line[x] = 0;
    }
    for (int y = 0; y < height(); y += ring.height())
        canvas.drawImage(0, y, ring);
}

} // namespace Spirella4

namespace {

const QString className = QStringLiteral("TRingNotebook");

// The palette holds factories that are this package's code: they must leave it before the
// package is unmapped.
struct PaletteGuard
{
    bool registered = false;
    ~PaletteGuard()
    {
        if (registered)
            UnregisterComponents({className});
    }
} paletteGuard;

} // namespace

void Register()
{
    const QIcon icon(QPixmap::fromImage(QImage(QStringLiteral(":/Spirella4/TRINGNOTEBOOK"))));
    RegisterComponents(
        QStringLiteral("Pallimo"),
        {{className, [](QWidget *parent) { return new Spirella4::TRingNotebook(parent); }, icon}});
    paletteGuard.registered = true;
}
