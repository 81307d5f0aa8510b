#pragma once
// Counts the paints of the widgets it watches, for benchmarks that time a text until it is painted.
#include <QObject>

class PaintCounter : public QObject
{
public:
    int paints = 0;

    // Runs the events until a watched widget has been painted once more; a paint is done when the
    // event processing that delivered it returns.
    void WaitForPaint();

protected:
    bool eventFilter(QObject *, QEvent *event) override;
};
