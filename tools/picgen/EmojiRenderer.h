#pragma once
#include <QImage>
#include <QString>

// Draws single emoji from a colour emoji font at the font's own bitmap size, so that nothing is
// scaled before the animations enlarge the picture once, smoothly.
class EmojiRenderer
{
public:
    explicit EmojiRenderer(const QString &fontFile);

    bool isValid() const { return !m_family.isEmpty(); }

    // The emoji cropped to its visible pixels (premultiplied ARGB). A null image, with the reason
    // in `error`, when the font has no single glyph for it: it would show as boxes or as pieces.
    QImage render(const QString &emoji, QString *error) const;

    // The emoji fitted into a w x h picture with a transparent surround, centred.
    QImage renderFitted(const QString &emoji, QSize size, QString *error) const;

private:
    bool hasSingleGlyph(const QString &text, QString *error) const;

    QString m_family;
};
