#pragma once
// A sheet of ruled notebook paper with a margin, punch holes and a ring binding down the left
// edge. Other controls can be put on it, so it doubles as a panel. Where it sits and how it
// stretches is the parent layout's business, as for every widget.
#include "TColor.h"
#include <QWidget>

class QPainter;

namespace Spirella4 {

class TRingNotebook : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(bool ShowRingBinder READ ShowRingBinder WRITE SetfShowRingBinder)
    Q_PROPERTY(bool ShowHoles READ ShowHoles WRITE SetfShowHoles)
    Q_PROPERTY(TColor PaperColor READ PaperColor WRITE SetfPaperColor)
    Q_PROPERTY(int LineSpace READ LineSpace WRITE SetfLineSpace)
    Q_PROPERTY(TColor LineColor READ LineColor WRITE SetfLineColor)
    Q_PROPERTY(int MarginPosition READ MarginPosition WRITE SetfMarginPosition)
    Q_PROPERTY(TColor MarginColor READ MarginColor WRITE SetfMarginColor)
    Q_PROPERTY(int HolePosition READ HolePosition WRITE SetfHolePosition)
    Q_PROPERTY(TColor BinderColor READ BinderColor WRITE SetfBinderColor)

public:
    explicit TRingNotebook(QWidget *owner = nullptr);
    ~TRingNotebook() override;

    bool ShowRingBinder() const { return fShowRingBinder; }
    bool ShowHoles() const { return fShowHoles; }
    TColor PaperColor() const { return fPaperColor; }
    int LineSpace() const { return fLineSpace; } // 0 or less: no ruled lines
    TColor LineColor() const { return fLineColor; }
    int MarginPosition() const { return fMarginPosition; } // counted from the binding; 0 or less: none
    TColor MarginColor() const { return fMarginColor; }
    int HolePosition() const { return fHolePosition; } // the holes' centre, counted from the binding
    TColor BinderColor() const { return fBinderColor; }

    // Setting the current value again changes nothing and does not repaint.
    void SetfShowRingBinder(bool value);
    void SetfShowHoles(bool value);
    void SetfPaperColor(TColor value);
    void SetfLineSpace(int value);
    void SetfLineColor(TColor value);
    void SetfMarginPosition(int value);
    void SetfMarginColor(TColor value);
    void SetfHolePosition(int value);
    void SetfBinderColor(TColor value);

protected:
    void paintEvent(QPaintEvent *event) override;
    virtual void Paint();
    void DrawNotebook();

private:
    template <typename T> void setField(T &field, T value);

    void drawBinderStrip(QPainter &canvas) const;
    void drawRuledLines(QPainter &canvas) const;
    void drawMarginLine(QPainter &canvas) const;
    void drawHoles(QPainter &canvas) const;
    static void drawHole(QPainter &canvas, int x, int y);
    void drawRings(QPainter &canvas) const;

    bool fShowRingBinder = true;
    bool fShowHoles = false;
    TColor fPaperColor = 0xFFFFFF;
    int fLineSpace = 23;
    TColor fLineColor = 0xF6ACA5;
    int fMarginPosition = 80;
    TColor fMarginColor = 0x8F8FFF;
    int fHolePosition = 60;
    TColor fBinderColor = 0x000080;
    int BinderWidth = 28; // x where the paper begins: the lines, margin and holes are counted from it
};

} // namespace Spirella4

// Called by a form designer after it has loaded the package: puts the control on the palette.
extern "C" __attribute__((visibility("default"))) void Register();
