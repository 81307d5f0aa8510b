#pragma once
// The simple HTML of a parameter tree's node texts: <B>, <I>, <U>, <FONT SIZE="points" face="name"
// color="colour">, and anchors <A href="id" Class="MENU|SPIN|TOGGLE" props="first|second">value</A>,
// each anchor being one settable parameter whose value is the text between its tags.
// Tag and attribute names are matched without regard to case; other tags are left out.
#include <QColor>
#include <QString>
#include <QVector>

struct ParamAnchor
{
    QString href;
    QString cls; // upper case; empty for an anchor without class
    QString props;
    QString value;      // as shown, entities resolved
    int valueStart = 0; // the value's place in the node text, for replacing it
    int valueEnd = 0;
};

struct ParamHtml
{
    QVector<ParamAnchor> anchors;

    // The node text as Qt rich text: anchor i becomes a link to "#i" in `linkColour`, an empty
    // value shows `emptyText`, and anchor `highlighted` (-1: none) gets a marked background.
    // Text and attribute values come out as text only: nothing in them is read as markup.
    // A value longer than `longest` characters comes out cut there and followed by "…", and a face
    // name cut there too: values come from files, and laying out all of a long one takes seconds.
    static ParamHtml Parse(const QString &text);
    static QString ToRichText(const QString &text, const QString &emptyText, const QColor &linkColour,
                              int highlighted, int longest);
    // `value` written into the node text, with the characters that the markup uses escaped.
    static QString ReplaceValue(const QString &text, const ParamAnchor &anchor, const QString &value);
    static QString Escape(const QString &value);
    // The text without its tags, as people read it.
    static QString PlainText(const QString &text);
};
