/*
 * Loads a colour emoji font from a file and draws single emoji as transparent pictures. render
 * rejects text that the font does not lay out as exactly one glyph of its own. Otherwise it draws
 * the text centred on a transparent canvas and crops the result to the pixels that have alpha.
 * renderFitted scales that crop into a fixed size.
 */
#include "EmojiRenderer.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>

namespace {

// Noto Color Emoji holds 136-pixel bitmaps; Qt draws them unscaled at this pixel size.
constexpr int NativePixelSize = 128;
constexpr int CanvasSize = 200;

// The emoji variation selector only asks for colour presentation, which this font always gives;
// left in, it falls back to another font as a separate glyph.
QString withoutVariationSelector(QString text)
{
    return text.remove(QChar(0xFE0F));
}

// Bounding box of all pixels with nonzero alpha; it is empty when the canvas stays fully
// transparent.
QRect visibleRect(const QImage &image)
{
    QRect rect;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 0)
                rect |= QRect(x, y, 1, 1);
        }
    }
    return rect;
}

} // namespace

EmojiRenderer::EmojiRenderer(const QString &fontFile)
{
    // A negative id means the font did not load; m_family then stays empty and isValid returns
    // false.
    const int id = QFontDatabase::addApplicationFont(fontFile);
    if (id >= 0)
        m_family = QFontDatabase::applicationFontFamilies(id).value(0);
}

QImage EmojiRenderer::render(const QString &emoji, QString *error) const
{
    const QString text = withoutVariationSelector(emoji);
    // Every failure path writes through error, so callers must pass a valid pointer.
    if (!hasSingleGlyph(text, error))
        return {};

    QFont font(m_family);
    font.setPixelSize(NativePixelSize);
    QImage canvas(CanvasSize, CanvasSize, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.drawText(canvas.rect(), Qt::AlignCenter, text);
    painter.end();

    const QRect rect = visibleRect(canvas);
    if (rect.isEmpty()) {
        *error = QStringLiteral("the font draws nothing for %1").arg(emoji);
        return {};
    }
    return canvas.copy(rect);
}

QImage EmojiRenderer::renderFitted(const QString &emoji, QSize size, QString *error) const
{
    const QImage picture = render(emoji, error);
    if (picture.isNull())
        return {};
    const QImage scaled = picture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage result(size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter painter(&result);
    // A 100×50 picture fitted into 64×64 becomes 64×32 and is drawn 16 pixels down.
    painter.drawImage((size.width() - scaled.width()) / 2, (size.height() - scaled.height()) / 2, scaled);
    painter.end();
    return result;
}

bool EmojiRenderer::hasSingleGlyph(const QString &text, QString *error) const
{
    QFont font(m_family);
    font.setPixelSize(NativePixelSize);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();

    int glyphs = 0;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        // A run from another font means Qt fell back to a different font for some character. Glyph
        // index 0 is the font's missing-glyph box.
        const bool ours = run.rawFont().familyName() == m_family;
        for (quint32 index : run.glyphIndexes()) {
            if (!ours || index == 0) {
                *error = QStringLiteral("%1 has no glyph of its own in %2").arg(text, m_family);
                return false;
            }
            ++glyphs;
        }
    }
    // A sequence that the font has no single combined glyph for lays out as several glyphs.
    if (glyphs != 1) {
        *error = QStringLiteral("%1 is drawn as %2 glyphs, not one").arg(text).arg(glyphs);
        return false;
    }
    return true;
}
