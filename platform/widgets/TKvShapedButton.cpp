/*
 * Turns a glyph picture into a button. faceFromGlyph makes the see-through pixels transparent,
 * buildFaces derives one pixmap per look from that face, and updateShape turns the face's alpha
 * into the widget mask and hit region. The face is drawn centred, so the shape is shifted by
 * faceOrigin and rebuilt on each resize. Group behaviour rests on Qt's checked state: a non-zero
 * GroupIndex makes the button checkable, and nextCheckState and SetDown release the same-group
 * siblings under the same parent.
 */
#include "TKvShapedButton.h"

#include <QBitmap>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QtMath>

namespace {

// A glyph without any transparent pixel is a plain bitmap: its bottom-left colour is the
// see-through colour, the classic convention for picture buttons.
QImage faceFromGlyph(const QPixmap &glyph)
{
    QImage face = glyph.toImage().convertToFormat(QImage::Format_ARGB32);
    if (face.isNull())
        return face;
    // A single pixel with alpha below 255 means the picture carries its own transparency, and it
    // is returned as it is.
    for (int y = 0; y < face.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(face.constScanLine(y));
        for (int x = 0; x < face.width(); ++x)
            if (qAlpha(line[x]) < 255)
                return face;
    }
    // E.g. a fully opaque glyph whose bottom-left pixel is white turns every white pixel, wherever
    // it lies, fully transparent.
    const QRgb key = face.pixel(0, face.height() - 1);
    for (int y = 0; y < face.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(face.scanLine(y));
        for (int x = 0; x < face.width(); ++x)
            if (line[x] == key)
                line[x] = 0;
    }
    return face;
}

// Applies f to the colour of every pixel, keeping alpha.
template <typename F> QImage mapColours(const QImage &source, F f)
{
    QImage out = source;
    for (int y = 0; y < out.height(); ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            line[x] = f(line[x]);
    }
    return out;
}

int clampByte(int v)
{
    return qBound(0, v, 255);
}

QRgb brighter(QRgb c)
{
    // Each channel moves 22% of the way to 255, plus 8, then is clamped: 100 becomes 100+34+8=142,
    // and 250 gives 259, which is held at 255.
    auto up = [](int v) { return clampByte(v + (255 - v) * 22 / 100 + 8); };
    return qRgba(up(qRed(c)), up(qGreen(c)), up(qBlue(c)), qAlpha(c));
}

QRgb darker(QRgb c)
{
    // Each channel drops to three quarters, e.g. 200 becomes 150.
    return qRgba(qRed(c) * 3 / 4, qGreen(c) * 3 / 4, qBlue(c) * 3 / 4, qAlpha(c));
}

QRgb greyed(QRgb c)
{
    // The result is a grey between 128 and 255 at half opacity: grey level 100 gives 178, and
    // alpha 255 gives 127.
    const int g = 128 + qGray(c) / 2;
    return qRgba(g, g, g, qAlpha(c) / 2);
}

} // namespace

class TKvShapedButton::Private
{
public:
    QPixmap glyph;
    QImage face;
    QPixmap normal, hot, down, downHot, disabled;
    QRegion shape; // in widget coordinates; empty without a glyph
    QString hint;
    int groupIndex = 0;
    bool hovered = false;

    QPoint faceOrigin(const QSize &size) const
    {
        // E.g. a 40x30 face on a 61x49 button starts at (10, 9); a face larger than the widget
        // gets a negative origin.
        return QPoint((size.width() - face.width()) / 2, (size.height() - face.height()) / 2);
    }

    void buildFaces()
    {
        normal = QPixmap::fromImage(face);
        hot = QPixmap::fromImage(mapColours(face, brighter));
        const QImage pressed = mapColours(face, darker);
        down = QPixmap::fromImage(pressed);
        // The pressed-and-hovered look brightens the darkened face, not the original one.
        downHot = QPixmap::fromImage(mapColours(pressed, brighter));
        disabled = QPixmap::fromImage(mapColours(face, greyed));
    }
};

TKvShapedButton::TKvShapedButton(QWidget *parent) : QAbstractButton(parent), d(new Private)
{
    // A child's key presses belong to the shell and its games, never to a focused button.
    setFocusPolicy(Qt::NoFocus);
}

TKvShapedButton::~TKvShapedButton()
{
    delete d;
}

void TKvShapedButton::SetGlyph(const QPixmap &glyph)
{
    d->glyph = glyph;
    d->face = faceFromGlyph(glyph);
    d->buildFaces();
    // The shape must follow the new face, and updateGeometry lets layouts pick up the glyph size
    // that sizeHint now reports.
    updateShape();
    updateGeometry();
    update();
}

QPixmap TKvShapedButton::Glyph() const
{
    return d->glyph;
}

void TKvShapedButton::SetHint(const QString &hint)
{
    d->hint = hint;
    setToolTip(hint);
}

QString TKvShapedButton::Hint() const
{
    return d->hint;
}

void TKvShapedButton::SetGroupIndex(int index)
{
    d->groupIndex = index;
    // Only a grouped button is checkable, so only it keeps a down state after a click.
    setCheckable(index != 0);
}

int TKvShapedButton::GroupIndex() const
{
    return d->groupIndex;
}

bool TKvShapedButton::Down() const
{
    return isChecked();
}

void TKvShapedButton::SetDown(bool down)
{
    if (d->groupIndex == 0 || down == isChecked())
        return;
    setChecked(down);
    if (down)
        releaseSiblings();
}

bool TKvShapedButton::Hovered() const
{
    return d->hovered;
}

QSize TKvShapedButton::sizeHint() const
{
    return d->glyph.isNull() ? QSize(61, 49) : d->glyph.size();
}

void TKvShapedButton::paintEvent(QPaintEvent *)
{
    if (d->face.isNull())
        return;
    // isDown covers the mouse being held on the button, and isChecked a grouped button that stays
    // down; being disabled takes precedence over both.
    const bool pressed = isDown() || isChecked();
    const QPixmap &face = !isEnabled() ? d->disabled
                          : pressed    ? (d->hovered ? d->downHot : d->down)
                                       : (d->hovered ? d->hot : d->normal);
    QPainter painter(this);
    painter.drawPixmap(d->faceOrigin(size()), face);
}

void TKvShapedButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    updateShape();
}

void TKvShapedButton::mousePressEvent(QMouseEvent *event)
{
    if (!hitButton(event->position().toPoint())) {
        event->ignore(); // the press belongs to whatever lies beneath
        return;
    }
    const QPoint pos = event->position().toPoint();
    emit mousePressed(event->button(), event->modifiers(), pos.x(), pos.y());
    // Only the left button goes through QAbstractButton, so other buttons raise mousePressed
    // without pushing or clicking the button.
    if (event->button() == Qt::LeftButton)
        QAbstractButton::mousePressEvent(event);
    else
        event->accept();
}

void TKvShapedButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    d->hovered = true;
    update();
}

void TKvShapedButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    d->hovered = false;
    update();
}

bool TKvShapedButton::hitButton(const QPoint &pos) const
{
    // Without a face there is no shape, so the whole rectangle counts.
    if (d->face.isNull())
        return rect().contains(pos);
    return d->shape.contains(pos);
}

void TKvShapedButton::nextCheckState()
{
    if (d->groupIndex == 0)
        return;
    if (isChecked()) {
        // A down button that is pressed again goes up only when AllowAllUp is set, and its
        // siblings stay as they are.
        if (AllowAllUp)
            setChecked(false);
        return;
    }
    setChecked(true);
    releaseSiblings();
}

void TKvShapedButton::releaseSiblings()
{
    if (!parentWidget())
        return;
    // Only direct children of the same parent count, so equal group indices under different
    // parents form separate groups.
    const auto siblings = parentWidget()->findChildren<TKvShapedButton *>(Qt::FindDirectChildrenOnly);
    for (TKvShapedButton *other : siblings)
        if (other != this && other->d->groupIndex == d->groupIndex)
            other->setChecked(false);
}

void TKvShapedButton::updateShape()
{
    if (d->face.isNull()) {
        d->shape = QRegion();
        clearMask();
        return;
    }
    // The region comes from the face's alpha channel and is shifted to where paintEvent draws the
    // face; setMask then keeps drawing and clicks inside it.
    const QImage alpha = d->face.createAlphaMask();
    d->shape = QRegion(QBitmap::fromImage(alpha)).translated(d->faceOrigin(size()));
    setMask(d->shape);
}
