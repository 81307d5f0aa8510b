/*
 * Reads the node-text markup with one linear scan: readTags cuts the text at each "<" and the next
 * ">" into Tag records, and whatever lies between tags is text. Parse pairs each A tag with the
 * next /A and keeps the span between them, and ReplaceValue later splices a new value into that
 * span, so it needs the text that Parse read. ToRichText walks the same tags, escaping all text
 * and rebuilding only B, I, U, FONT and A, so anchor numbers match Parse's order. Entities are
 * resolved only in what readers see, after tags are gone.
 */
#include "ParamHtml.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>

namespace {

// A tag as written, with its place in the text so the text around it can be cut out.
struct Tag
{
    QString name;                       // upper case, "/" first for a closing tag
    QHash<QString, QString> attributes; // lower-case names
    // Index of its "<".
    int start = 0;
    int end = 0; // just after ">"
};

// Named entities match in any case, so "&AMP;" gives "&"; numeric ones are decimal or, after "#x",
// hex: "&#x41;" gives mid(2) "41", base 16, 65, "A".
QString resolveEntities(const QString &text)
{
    static const QHash<QString, QString> named = {{QStringLiteral("amp"), QStringLiteral("&")},
                                                  {QStringLiteral("lt"), QStringLiteral("<")},
                                                  {QStringLiteral("gt"), QStringLiteral(">")},
                                                  {QStringLiteral("quot"), QStringLiteral("\"")},
                                                  {QStringLiteral("nbsp"), QString(QChar(0xA0))}};
    // The ";" is required, so "&amp" with no semicolon is left as written.
    static const QRegularExpression entity(QStringLiteral("&(#?[A-Za-z0-9]+);"));
    QString result;
    int from = 0;
    for (auto it = entity.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString name = m.captured(1);
        QString replacement = named.value(name.toLower());
        // A name starting with "#" has no named entry, so its replacement comes only from the code
        // below.
        if (name.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint code = name.startsWith(QLatin1String("#x"), Qt::CaseInsensitive)
                                  ? name.mid(2).toUInt(&ok, 16)
                                  : name.mid(1).toUInt(&ok);
            // Zero, values from 0x110000 up and digits that do not parse leave the entity
            // unresolved.
            if (ok && code > 0 && code < 0x110000)
                replacement = QString::fromUcs4(reinterpret_cast<const char32_t *>(&code), 1);
        }
        if (replacement.isEmpty())
            continue; // an unknown entity stays as written
        // Text since the last match is copied as is, then the replacement.
        result += text.mid(from, m.capturedStart() - from) + replacement;
        from = m.capturedEnd();
    }
    return result + text.mid(from);
}

// What a reader sees of the `length` characters of `text` at `from`: entities resolved and, with
// `longest` not negative, at most that many characters, then "…" where the text goes on. No entity
// that the node texts hold takes ten characters, so ten per character shown are enough to read.
QString shownText(const QString &text, qsizetype from, qsizetype length, int longest)
{
    // A negative `longest` or a short span needs no cut.
    if (longest < 0 || length <= longest)
        return resolveEntities(text.mid(from, length));
    // With longest 5, at most 60 characters are resolved; "&amp;&amp;&amp;" has length 15 but
    // shows as "&&&", so no "…" follows.
    const QString shown = resolveEntities(text.mid(from, std::min(length, 10 * (qsizetype(longest) + 1))));
    return shown.size() > longest ? shown.left(longest) + QChar(0x2026) : shown;
}

Tag readTag(const QString &text, int start, int end)
{
    static const QRegularExpression attribute(
        QStringLiteral("([A-Za-z_][A-Za-z0-9_-]*)\\s*(?:=\\s*(?:\"([^\"]*)\"|'([^']*)'|([^\\s\"'>]+)))?"));
    Tag tag;
    tag.start = start;
    tag.end = end;
    // The span runs from "<" to just after ">", so 2 is taken off to drop both: "<a href=x>" with
    // start 0 and end 10 gives "a href=x".
    const QString inner = text.mid(start + 1, end - start - 2).trimmed();
    const bool closing = inner.startsWith(QLatin1Char('/'));
    const QString body = closing ? inner.mid(1).trimmed() : inner;
    int nameEnd = 0;
    while (nameEnd < body.size() && !body.at(nameEnd).isSpace())
        ++nameEnd;
    // "</ a>" gives "/A"; the name ends at the first blank.
    tag.name = (closing ? QStringLiteral("/") : QString()) + body.left(nameEnd).toUpper();
    // A value may be double-quoted, single-quoted or bare; a name without one gets an empty value,
    // and a repeated name keeps its last value.
    for (auto it = attribute.globalMatch(body, nameEnd); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QString value = m.captured(2) + m.captured(3) + m.captured(4);
        tag.attributes.insert(m.captured(1).toLower(), resolveEntities(value));
    }
    return tag;
}

// Tags in order; text between them is everything not covered.
QVector<Tag> readTags(const QString &text)
{
    QVector<Tag> tags;
    int at = 0;
    // A "<" with no ">" after it ends the scan, and the rest counts as text.
    while ((at = text.indexOf(QLatin1Char('<'), at)) >= 0) {
        const int close = text.indexOf(QLatin1Char('>'), at);
        if (close < 0)
            break;
        tags.append(readTag(text, at, close + 1));
        at = close + 1;
    }
    return tags;
}

// A quoted CSS string that holds the text exactly: a face name is data, never style.
QString cssString(const QString &text)
{
    QString quoted = QStringLiteral("'");
    for (const QChar c : text) {
        // Backslash, quote and line breaks are escaped, so no face name can close the string:
        // "O'Neil" becomes 'O\'Neil'.
        if (c == u'\\' || c == u'\'' || c == u'\n' || c == u'\r' || c == u'\f')
            quoted += u'\\';
        quoted += c;
    }
    return quoted + u'\'';
}

// No face is named by thousands of characters; the font lookup would still go through them all.
QString fontStyle(const Tag &tag, int longest)
{
    QString style;
    // QString::left returns the whole name for a negative `longest`.
    const QString face = tag.attributes.value(QStringLiteral("face")).left(longest);
    if (!face.isEmpty())
        style += QStringLiteral("font-family:%1;").arg(cssString(face));
    bool ok = false;
    const int points = tag.attributes.value(QStringLiteral("size")).toInt(&ok);
    // Only a positive whole number of points is used.
    if (ok && points > 0)
        style += QStringLiteral("font-size:%1pt;").arg(points);
    const QColor colour(tag.attributes.value(QStringLiteral("color")));
    // QColor's name() writes "#rrggbb", so the attribute's own text never reaches the style.
    if (colour.isValid())
        style += QStringLiteral("color:%1;").arg(colour.name());
    return style;
}

} // namespace

ParamHtml ParamHtml::Parse(const QString &text)
{
    ParamHtml html;
    const QVector<Tag> tags = readTags(text);
    for (int i = 0; i < tags.size(); ++i) {
        const Tag &open = tags.at(i);
        // Stray closing tags and other tags are passed over here.
        if (open.name != QLatin1String("A"))
            continue;
        int close = i + 1;
        // A second A before the /A belongs to the value; without any /A the value runs to the end
        // of the text.
        while (close < tags.size() && tags.at(close).name != QLatin1String("/A"))
            ++close;
        ParamAnchor anchor;
        anchor.href = open.attributes.value(QStringLiteral("href"));
        // Upper case so that Class="menu" and "MENU" compare equal.
        anchor.cls = open.attributes.value(QStringLiteral("class")).toUpper();
        anchor.props = open.attributes.value(QStringLiteral("props"));
        anchor.valueStart = open.end;
        anchor.valueEnd = close < tags.size() ? tags.at(close).start : text.size();
        // The value as shown: tags inside it dropped, entities resolved.
        anchor.value = PlainText(text.mid(anchor.valueStart, anchor.valueEnd - anchor.valueStart));
        html.anchors.append(anchor);
        // Scanning goes on after the /A, so no A inside this value becomes an anchor of its own.
        i = close;
    }
    return html;
}

QString ParamHtml::ToRichText(const QString &text, const QString &emptyText, const QColor &linkColour,
                              int highlighted, int longest)
{
    const QVector<Tag> tags = readTags(text);
    // pre-wrap keeps blanks and line breaks of the node text as they are.
    QString rich = QStringLiteral("<span style=\"white-space:pre-wrap\">");
    int from = 0;
    int anchorIndex = -1;
    bool inAnchor = false;
    bool anchorEmpty = true;
    for (const Tag &tag : tags) {
        // Only text inside an anchor is cut to `longest`.
        const QString between = shownText(text, from, tag.start - from, inAnchor ? longest : -1);
        rich += between.toHtmlEscaped();
        // Text is counted, not tags, so a value of tags alone still shows `emptyText`.
        anchorEmpty = anchorEmpty && between.isEmpty();
        from = tag.end;
        if (tag.name == QLatin1String("B") || tag.name == QLatin1String("I") ||
            tag.name == QLatin1String("U")) {
            rich += QLatin1Char('<') + tag.name.toLower() + QLatin1Char('>');
        } else if (tag.name == QLatin1String("/B") || tag.name == QLatin1String("/I") ||
                   tag.name == QLatin1String("/U")) {
            rich += QStringLiteral("</") + tag.name.mid(1).toLower() + QLatin1Char('>');
        } else if (tag.name == QLatin1String("FONT")) {
            rich += QStringLiteral("<span style=\"%1\">").arg(fontStyle(tag, longest).toHtmlEscaped());
        } else if (tag.name == QLatin1String("/FONT")) {
            rich += QStringLiteral("</span>");
        } else if (tag.name == QLatin1String("A") && !inAnchor) {
            ++anchorIndex;
            inAnchor = true;
            anchorEmpty = true;
            // anchorIndex is at least 0 here, so a `highlighted` of -1 marks none.
            const QString background =
                anchorIndex == highlighted ? QStringLiteral("background-color:#cce4ff;") : QString();
            rich += QStringLiteral("<a href=\"#%1\" style=\"color:%2;text-decoration:underline;%3\">")
                        .arg(anchorIndex)
                        .arg(linkColour.name(), background);
        } else if (tag.name == QLatin1String("/A") && inAnchor) {
            // An empty value would leave nothing to see or click.
            if (anchorEmpty)
                rich += QStringLiteral("<i>%1</i>").arg(emptyText.toHtmlEscaped());
            rich += QStringLiteral("</a>");
            inAnchor = false;
        }
    }
    // Text after the last tag; an anchor left open runs to here and is closed.
    rich += shownText(text, from, text.size() - from, inAnchor ? longest : -1).toHtmlEscaped();
    if (inAnchor)
        rich += QStringLiteral("</a>");
    return rich + QStringLiteral("</span>");
}

QString ParamHtml::ReplaceValue(const QString &text, const ParamAnchor &anchor, const QString &value)
{
    // Escaping keeps a typed "<" or "&" from reading back as markup.
    return text.left(anchor.valueStart) + Escape(value) + text.mid(anchor.valueEnd);
}

QString ParamHtml::Escape(const QString &value)
{
    QString escaped = value;
    // "&" goes first, so the "&" of the entities added after it is not escaped again.
    escaped.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    escaped.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    escaped.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    escaped.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return escaped;
}

QString ParamHtml::PlainText(const QString &text)
{
    QString plain;
    int from = 0;
    for (const Tag &tag : readTags(text)) {
        plain += text.mid(from, tag.start - from);
        from = tag.end;
    }
    // Tags go before entities are resolved, so "&lt;b&gt;" reads as the text "<b>", not a tag.
    return resolveEntities(plain + text.mid(from));
}
