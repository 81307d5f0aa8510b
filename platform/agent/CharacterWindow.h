#pragma once
// The character on screen: a borderless window above all others that never takes the keyboard.
// Without a compositor translucency shows black, so the window is also shaped to the figure.
#include "FigurePainter.h"
#include "Pose.h"
#include <QImage>
#include <QWidget>
#include <memory>

// False where windows have no shape (the offscreen platform of the tests): masks are skipped there.
bool ShapedWindows();

// Without a window manager nothing keeps the always-on-top hint, and a game window opened later
// would cover the character: restack it above the others whenever it starts to act.
void KeepOnTop(QWidget *window);

class CharacterWindow : public QWidget
{
public:
    explicit CharacterWindow(std::unique_ptr<FigurePainter> painter);

    void SetPose(const Pose &pose);
    // Screen rectangle of the figure itself, without the room left for props.
    QRect FigureGeometry() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render();

    std::unique_ptr<FigurePainter> painter_;
    Pose pose_;
    QImage frame_;
};
