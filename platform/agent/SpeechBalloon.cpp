/*
 * Shows word-wrapped text in a balloon window next to a figure. ShowText measures the text in the
 * balloon font and sizes the window. It places the window above the figure when the screen has
 * room and below it otherwise, and keeps it inside the screen horizontally. render paints the
 * cloud and its tail into an image and, where windows can be shaped, masks the window to that
 * image; paintEvent copies the image to the screen.
 */
#include "SpeechBalloon.h"

#include "CharacterWindow.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

namespace {
constexpr int MaxTextWidth = 250;
constexpr int Padding = 14;
constexpr int Tail = 18;

QFont balloonFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Comic Neue"), QStringLiteral("Comic Sans MS"), QStringLiteral("DejaVu Sans")});
    f.setPixelSize(19);
    f.setWeight(QFont::DemiBold);
    return f;
}
} // namespace

// A tool window that is transparent for input and never takes focus, so clicks pass through it and
// the keyboard stays where it was.
SpeechBalloon::SpeechBalloon()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
}

void SpeechBalloon::ShowText(const QString &text, const QRect &figure)
{
    const QFontMetrics fm(balloonFont());
    const QRect textRect = fm.boundingRect(QRect(0, 0, MaxTextWidth, 2000), Qt::TextWordWrap, text);
    // A few pixels more than the text needs, so that drawing wraps it exactly as measured.
    const QSize size(std::max(textRect.width(), 60) + 2 * Padding + 4, textRect.height() + 2 * Padding + Tail + 4);

    const QScreen *screen = QGuiApplication::screenAt(figure.center());
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    // The balloon goes above only if it fits fully between the figure's top and the top of the
    // available area. With no screen at the figure's centre, an 800 × 600 area is assumed.
    const bool above = figure.top() - size.height() >= area.top();
    int x = figure.center().x() - size.width() / 2;
    // The clamp keeps the balloon inside the area; the max handles a balloon wider than the area,
    // which is then pinned to the left edge.
    x = std::clamp(x, area.left(), std::max(area.left(), area.right() - size.width()));
    // Overlaps the figure by 6 px so the tail tip reaches it.
    const int y = above ? figure.top() - size.height() + 6 : figure.bottom() - 6;
    // The tail aims at the figure's centre but stays 24 px from either end, clear of the rounded
    // corners; a balloon at x = 100 over a figure centred at 110 puts the tail at 24.
    const int tailX = std::clamp(figure.center().x() - x, 24, size.width() - 24);

    // The size is fixed first because render draws into an image of the widget's current size.
    setFixedSize(size);
    render(text, above, tailX);
    move(x, y);
    show();
    KeepOnTop(this);
}

void SpeechBalloon::render(const QString &text, bool tailDown, int tailX)
{
    frame_ = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    frame_.fill(Qt::transparent);
    QPainter p(&frame_);
    p.setRenderHint(QPainter::Antialiasing);
    // The body leaves Tail pixels free at the bottom when the tail points down, or at the top when
    // it points up; the tail's base sits 2 px inside the body so the union has no seam.
    const QRectF body(1.5, tailDown ? 1.5 : Tail + 1.5, width() - 3, height() - Tail - 3);
    QPainterPath cloud;
    cloud.addRoundedRect(body, 16, 16);
    QPainterPath tail;
    const double baseY = tailDown ? body.bottom() - 2 : body.top() + 2;
    const double tipY = tailDown ? height() - 1.5 : 1.5;
    tail.moveTo(tailX - 10, baseY);
    tail.lineTo(tailX + 4, tipY);
    tail.lineTo(tailX + 10, baseY);
    tail.closeSubpath();
    p.setPen(QPen(QColor(0x3a, 0x4a, 0x6b), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xff, 0xfd, 0xe8));
    p.drawPath(cloud.united(tail));
    p.setPen(QColor(0x22, 0x22, 0x44));
    p.setFont(balloonFont());
    p.drawText(body.adjusted(Padding, Padding, -Padding, -Padding), Qt::TextWordWrap | Qt::AlignCenter,
               text);
    p.end();
    if (ShapedWindows())
        setMask(QBitmap::fromImage(frame_.createAlphaMask()));
    update();
}

void SpeechBalloon::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    // Source mode copies the image's alpha as well, instead of blending it over what the backing
    // store already holds.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(event->rect(), frame_, event->rect());
}
