#pragma once
// A button whose shape and face come from its glyph picture: the glyph's transparent pixels are
// not part of the button. Highlights while hovered, shows its hint as a tool tip, and with a
// GroupIndex other than 0 stays down as the last pressed button of its group.
#include "WidgetsExport.h"
#include <QAbstractButton>
#include <QPixmap>

class TUVILA_WIDGETS_EXPORT TKvShapedButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TKvShapedButton(QWidget *parent = nullptr);
    ~TKvShapedButton() override;

    void SetGlyph(const QPixmap &glyph); // drawn centred; its opaque pixels give the shape
    QPixmap Glyph() const;

    void SetHint(const QString &hint); // shown as a tool tip
    QString Hint() const;

    int Tag = 0;

    // Buttons of one parent with the same non-zero GroupIndex form a group: pressing one puts
    // it down and the others up. With AllowAllUp false a down button stays down when pressed again.
    void SetGroupIndex(int index);
    int GroupIndex() const;
    bool AllowAllUp = false;
    bool Down() const;
    void SetDown(bool down);

    bool Hovered() const;

    QSize sizeHint() const override;

signals:
    // Any mouse button pressed over the button's shape (the button's OnMouseDown).
    void mousePressed(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
    void nextCheckState() override;

private:
    void releaseSiblings();
    void updateShape();

    class Private;
    Private *d;
};
