#pragma once
// Both benchmark windows announce their first paint on standard output and then quit.

class QPaintEvent;

// Call at the end of the window's first paint.
void ReportFirstPaint();

// A window that paints as Window does and reports its first paint.
template <class Window> class FirstPaintReporter : public Window
{
public:
    using Window::Window;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        Window::paintEvent(event);
        if (!painted_) {
            painted_ = true;
            ReportFirstPaint();
        }
    }

private:
    bool painted_ = false;
};
