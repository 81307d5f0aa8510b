#include "CharacterWindow.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPaintEvent>

bool ShapedWindows()
{
    static const bool shaped = QGuiApplication::platformName() != QLatin1String("offscreen") &&
                               QGuiApplication::platformName() != QLatin1String("minimal");
    return shaped;
}

// The character and its balloon only show and speak: a click on them reaches the button or game
// beneath, because the character likes to stand right beside the buttons a child wants.
CharacterWindow::CharacterWindow(std::unique_ptr<FigurePainter> painter)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
      painter_(std::move(painter))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(FigurePainter::CanvasSize());
    render();
}

void CharacterWindow::SetPose(const Pose &pose)
{
    if (pose == pose_)
        return;
    pose_ = pose;
    render();
}

QRect CharacterWindow::FigureGeometry() const { return FigurePainter::FigureRect().translated(pos()); }

void CharacterWindow::render()
{
    frame_ = QImage(FigurePainter::CanvasSize(), QImage::Format_ARGB32_Premultiplied);
    frame_.fill(Qt::transparent);
    QPainter p(&frame_);
    painter_->Paint(p, pose_);
    p.end();
    if (!ShapedWindows())
        return update();
    const QBitmap mask = QBitmap::fromImage(frame_.createAlphaMask());
    // An empty mask would show the whole window: keep one pixel while the figure is shrunk away.
    if (mask.isNull() || QRegion(mask).isEmpty())
        setMask(QRegion(0, 0, 1, 1));
    else
        setMask(mask);
    update();
}

void CharacterWindow::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(event->rect(), frame_, event->rect());
}

void KeepOnTop(QWidget *window)
{
    // The offscreen platform cannot restack and warns on every call.
    if (window->isVisible() && ShapedWindows())
        window->raise();
}
