#pragma once
// The speech balloon: a word-wrapped text in a rounded cloud beside the character, with a tail
// pointing at it. Like the character it never takes the keyboard.
#include <QImage>
#include <QWidget>

class SpeechBalloon : public QWidget
{
public:
    SpeechBalloon();

    // Shows the text next to the figure's screen rectangle, above it when there is room.
    void ShowText(const QString &text, const QRect &figure);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void render(const QString &text, bool tailDown, int tailX);

    QImage frame_;
};
