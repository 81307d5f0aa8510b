/*
 * Shows a GIF on a widget, reading its frames one at a time through a QImageReader over a private
 * in-memory copy of the bytes. loadData checks the signature and decodes a first frame on a
 * throwaway reader before it replaces anything, so a failed load keeps the old picture.
 * applyAnimate rewinds to the first frame and, for an animated picture of several frames, starts a
 * single-shot timer; each timeout runs showNextFrame, which reads the next frame, starts over or
 * stops, and restarts the timer with the delay the reader gives. paintEvent draws the current
 * frame stretched, centred or at the top left.
 */
#include "TGIFImage.h"

#include "CodePage.h"
#include "Exceptions.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <memory>

namespace {

// Pictures that ask for no delay or a tiny one get the pace browsers give them.
int frameDelay(int requested)
{
    // A requested 0 or 10 ms becomes 100 ms; 20 stays 20.
    return requested <= 10 ? 100 : requested;
}

bool looksLikeGif(const QByteArray &data)
{
    return data.startsWith("GIF87a") || data.startsWith("GIF89a");
}

} // namespace

class TGIFImage::Private
{
public:
    QBuffer buffer; // owns a copy of the picture's bytes
    std::unique_ptr<QImageReader> reader;
    QImage frame;
    QSize pictureSize;
    int frameCount = 0;
    // Frames read since the last rewind; readFrame ends a round once this reaches frameCount.
    int framesRead = 0;
    // Single-shot, so each frame can be held for its own delay.
    QTimer timer;
    bool animate = false;
    bool loop = true;
    bool autoSize = false;
    bool center = false;
    bool stretch = false;

    // Back to the first frame: GIF readers cannot seek, so a fresh one reads the bytes again.
    bool rewind()
    {
        buffer.seek(0);
        reader = std::make_unique<QImageReader>(&buffer, "gif");
        framesRead = 0;
        return readFrame();
    }

    bool readFrame()
    {
        // A round ends at frameCount or at a null image, and either way the last frame read stays
        // shown.
        if (framesRead >= frameCount)
            return false;
        const QImage image = reader->read();
        if (image.isNull())
            return false;
        frame = image;
        ++framesRead;
        return true;
    }
};

TGIFImage::TGIFImage(QWidget *parent) : QWidget(parent), d(new Private)
{
    d->timer.setSingleShot(true);
    connect(&d->timer, &QTimer::timeout, this, &TGIFImage::showNextFrame);
}

TGIFImage::~TGIFImage()
{
    delete d;
}

QString TGIFImage::ResourcePath(const QString &resourcePrefix, int id)
{
    return QStringLiteral(":/%1/GIF/%2.gif").arg(resourcePrefix).arg(id);
}

void TGIFImage::LoadFromResourceID(const QString &resourcePrefix, int id)
{
    LoadFromFile(ResourcePath(resourcePrefix, id));
}

void TGIFImage::LoadFromFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception("Cannot open the picture " + ToAnsi(fileName));
    QByteArray data = file.readAll();
    data.detach(); // never share memory with a package's resources
    loadData(data, fileName);
}

void TGIFImage::loadData(const QByteArray &data, const QString &name)
{
    QBuffer probe;
    probe.setData(data);
    QImageReader reader(&probe, "gif");
    // The signature is checked before any decoding, on a reader of its own, so the widget's state
    // is untouched until a first frame decodes.
    const QImage first = looksLikeGif(data) ? reader.read() : QImage();
    if (first.isNull())
        throw Exception("Not a GIF picture: " + ToAnsi(name));

    d->timer.stop();
    // The old reader is dropped before the buffer it reads is closed and refilled.
    d->reader.reset();
    d->buffer.close();
    d->buffer.setData(data);
    d->buffer.open(QIODevice::ReadOnly);
    d->pictureSize = first.size();
    // At least 1, so readFrame still shows the first frame when the reader reports no count.
    d->frameCount = qMax(1, reader.imageCount());
    if (d->autoSize)
        resize(d->pictureSize);
    updateGeometry();
    applyAnimate();
}

int TGIFImage::PictureWidth() const
{
    return d->pictureSize.width();
}
int TGIFImage::PictureHeight() const
{
    return d->pictureSize.height();
}

void TGIFImage::SetAnimate(bool animate)
{
    // Nothing changes for the same value when it is off or already running; switching it on again
    // after a play that stopped restarts from the first frame.
    if (animate == d->animate && (!animate || d->timer.isActive()))
        return;
    d->animate = animate;
    applyAnimate();
}

bool TGIFImage::Animate() const
{
    return d->animate;
}

void TGIFImage::SetLoop(bool loop)
{
    d->loop = loop;
}
bool TGIFImage::Loop() const
{
    return d->loop;
}

void TGIFImage::SetAutoSize(bool autoSize)
{
    d->autoSize = autoSize;
    // Only once a picture is loaded; before that pictureSize is invalid.
    if (autoSize && d->pictureSize.isValid())
        resize(d->pictureSize);
}

void TGIFImage::SetCenter(bool center)
{
    d->center = center;
    update();
}

void TGIFImage::SetStretch(bool stretch)
{
    d->stretch = stretch;
    update();
}

bool TGIFImage::Stretch() const
{
    return d->stretch;
}

QSize TGIFImage::sizeHint() const
{
    return d->pictureSize.isValid() ? d->pictureSize : QSize(32, 32);
}

void TGIFImage::paintEvent(QPaintEvent *)
{
    if (d->frame.isNull())
        return;
    QPainter painter(this);
    if (d->stretch) {
        painter.drawImage(rect(), d->frame);
        return;
    }
    // Without stretch the frame keeps its own size, at the top left or centred; a frame larger
    // than the widget is clipped.
    QRect target(QPoint(0, 0), d->frame.size());
    if (d->center)
        target.moveCenter(rect().center());
    painter.drawImage(target, d->frame);
}

// Shows the first frame, and with Animate schedules the next one.
void TGIFImage::applyAnimate()
{
    d->timer.stop();
    if (!d->pictureSize.isValid())
        return;
    d->rewind();
    update();
    // A single-frame picture never starts the timer.
    if (d->animate && d->frameCount > 1)
        d->timer.start(frameDelay(d->reader->nextImageDelay()));
}

void TGIFImage::showNextFrame()
{
    // At the end, with Loop off the timer is not restarted; with Loop on play continues from the
    // first frame, and stops only if that frame cannot be read again.
    if (!d->readFrame()) {
        if (!d->loop)
            return; // stays on the last frame
        if (!d->rewind())
            return;
    }
    update();
    d->timer.start(frameDelay(d->reader->nextImageDelay()));
}
