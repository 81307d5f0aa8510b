/*
 * Writes a picture set in a fixed order, each step running only if the previous one succeeded.
 * First every emoji is rendered on the calling thread. Then the GIFs are encoded in parallel,
 * followed by the glyph PNG and the count file, with the .qrc last. m_error holds the message of
 * the failing step. renderAll and writeGifs gather all their failures, one per line, rather than
 * stopping at the first.
 */
#include "PictureSetWriter.h"

#include "AnimalAnimation.h"
#include "ColorQuantizer.h"
#include "EmojiRenderer.h"
#include "FlagAnimation.h"
#include "GifWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <atomic>
#include <thread>

namespace {

// A pass of about one second: long enough to be seen when played once, short enough to keep the
// files small.
constexpr int FlagDelayMs = 100;
// Read by QImageReader, both delays fall inside the 80..100 ms the tests accept.
constexpr int AnimalDelayMs = 90;
// Emoji art is flat colours with soft shading: 48 colours look the same as 256 here, and the
// files come out about a third smaller.
constexpr int PaletteColors = 48;

// Animation must provide a static frameCount() and frame(int).
template <typename Animation> QVector<QImage> allFrames(const Animation &animation)
{
    QVector<QImage> frames;
    for (int i = 0; i < Animation::frameCount(); ++i)
        frames.append(animation.frame(i));
    return frames;
}

} // namespace

PictureSetWriter::PictureSetWriter(const EmojiRenderer &renderer, const Options &options)
    : m_renderer(renderer), m_options(options)
{
}

bool PictureSetWriter::write(const PictureList &list)
{
    // Only GIF is cleared, so files left by a longer earlier list do not survive; STRING/999 is
    // simply overwritten.
    QDir(m_options.outputDir + QStringLiteral("/GIF")).removeRecursively();
    if (!QDir().mkpath(m_options.outputDir + QStringLiteral("/GIF")) ||
        !QDir().mkpath(m_options.outputDir + QStringLiteral("/STRING"))) {
        m_error = QStringLiteral("cannot create %1").arg(m_options.outputDir);
        return false;
    }
    QVector<QImage> pictures;
    const int count = list.entries().size();
    // The && chain stops at the first failure, so the .qrc exists only when everything before it
    // was written.
    return renderAll(list, pictures) && writeGifs(list, pictures) && writeGlyph() &&
           writeFile(QStringLiteral("STRING/999"), QByteArray::number(count)) &&
           writeFile(m_options.prefix + QStringLiteral(".qrc"), resourceList(count));
}

bool PictureSetWriter::isFlag(const QString &emoji)
{
    // value(0) yields 0 for an empty string, which is not a flag. Regional indicators
    // U+1F1E6..U+1F1FF pair into country flags, and U+1F3F4 starts tag-sequence flags.
    const uint first = emoji.toUcs4().value(0);
    const bool regionalIndicator = first >= 0x1F1E6 && first <= 0x1F1FF;
    const bool taggedFlag = first == 0x1F3F4;
    return regionalIndicator || taggedFlag;
}

QByteArray PictureSetWriter::animate(const QImage &emoji, bool flag, int number, int size, QString *error)
{
    const QVector<QImage> frames =
        flag ? allFrames(FlagAnimation(emoji, size)) : allFrames(AnimalAnimation(emoji, size, number));
    return encodeAnimation(frames, flag ? FlagDelayMs : AnimalDelayMs, error);
}

QByteArray PictureSetWriter::encodeAnimation(const QVector<QImage> &frames, int delayMs, QString *error)
{
    // GifWriter has a single colour map, so the quantizer sees every frame before the palette is
    // made.
    ColorQuantizer quantizer;
    for (const QImage &frame : frames)
        quantizer.addImage(frame);
    // value(0) on an empty vector gives a null image, and so a width and height of 0.
    GifWriter gif(frames.value(0).width(), frames.value(0).height(), quantizer.makePalette(PaletteColors));
    for (const QImage &frame : frames)
        gif.addFrame(quantizer.map(frame), delayMs);
    return gif.encode(error);
}

// Fonts are used on this thread only; the animations that follow need none.
bool PictureSetWriter::renderAll(const PictureList &list, QVector<QImage> &pictures)
{
    QStringList failures;
    // A failed render still appends its null image, keeping pictures index-aligned with the list
    // entries.
    for (const PictureEntry &entry : list.entries()) {
        QString error;
        pictures.append(m_renderer.render(entry.emoji, &error));
        if (pictures.last().isNull())
            failures.append(QStringLiteral("picture %1 (%2): %3").arg(entry.number).arg(entry.word, error));
    }
    m_error = failures.join(QLatin1Char('\n'));
    return failures.isEmpty();
}

bool PictureSetWriter::writeGifs(const PictureList &list, const QVector<QImage> &pictures)
{
    // Each thread claims the next index with an atomic increment, so every picture is encoded
    // exactly once. pictures and list are only read, and the failure list is guarded by
    // failureLock.
    std::atomic<int> next{0};
    QMutex failureLock;
    QStringList failures;
    auto work = [&] {
        for (int i = next++; i < pictures.size(); i = next++) {
            const PictureEntry &entry = list.entries().at(i);
            QString error;
            const QByteArray gif =
                animate(pictures.at(i), isFlag(entry.emoji), entry.number, m_options.pictureSize, &error);
            const QString name = QStringLiteral("GIF/%1.gif").arg(entry.number);
            if (gif.isEmpty() || !saveFile(m_options.outputDir, name, gif, &error)) {
                QMutexLocker locker(&failureLock);
                failures.append(QStringLiteral("%1: %2").arg(name, error));
            }
        }
    };
    std::vector<std::thread> workers;
    // jobs - 1 extra threads plus the calling thread; jobs of 1 or less keeps all the work here.
    for (int i = 1; i < m_options.jobs; ++i)
        workers.emplace_back(work);
    work();
    for (std::thread &worker : workers)
        worker.join();
    // Failure order follows thread timing.
    m_error = failures.join(QLatin1Char('\n'));
    return failures.isEmpty();
}

bool PictureSetWriter::writeGlyph()
{
    QString error;
    const QImage glyph = m_renderer.renderFitted(m_options.glyphEmoji, m_options.glyphSize, &error);
    if (glyph.isNull()) {
        m_error = QStringLiteral("GLYPH: %1").arg(error);
        return false;
    }
    QByteArray png;
    // The PNG is built in memory so that writeFile can report errors the same way as the other
    // files.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    glyph.save(&buffer, "PNG");
    return writeFile(QStringLiteral("GLYPH.png"), png);
}

bool PictureSetWriter::writeFile(const QString &name, const QByteArray &data)
{
    return saveFile(m_options.outputDir, name, data, &m_error);
}

bool PictureSetWriter::saveFile(const QString &dir, const QString &name, const QByteArray &data,
                                QString *error)
{
    QFile file(dir + QLatin1Char('/') + name);
    // A short write counts as failure; opening WriteOnly truncates an existing file.
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size())
        return true;
    *error = QStringLiteral("%1: %2").arg(file.fileName(), file.errorString());
    return false;
}

// Resources are named by their type and id, as the game looks them up: GIF/<id>.gif, STRING/999, GLYPH.
QByteArray PictureSetWriter::resourceList(int count) const
{
    QByteArray qrc =
        "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/" + m_options.prefix.toUtf8() + "\">\n";
    // The entries are numbered 1..count, as the list guarantees, so these names match the GIFs
    // written.
    for (int n = 1; n <= count; ++n)
        qrc += "  <file>GIF/" + QByteArray::number(n) + ".gif</file>\n";
    qrc += "  <file>STRING/999</file>\n";
    // The alias lets the game and the tests open the button picture as GLYPH without an extension.
    qrc += "  <file alias=\"GLYPH\">GLYPH.png</file>\n";
    qrc += "</qresource>\n</RCC>\n";
    return qrc;
}
