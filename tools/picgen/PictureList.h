#pragma once
#include <QString>
#include <QVector>

// One picture of a set: its resource id, the emoji it is drawn from and the word typed for it.
struct PictureEntry
{
    int number = 0;
    QString emoji;
    QString word;
};

// The list file of a picture set, the one place where pictures and words are paired: UTF-8 lines
// "number;emoji;word" numbered 1..N in order. Blank lines and lines starting with '#' are skipped.
class PictureList
{
public:
    bool load(const QString &path);

    const QVector<PictureEntry> &entries() const { return m_entries; }
    QString errorString() const { return m_error; }

private:
    bool fail(int line, const QString &message);

    QString m_path;
    QVector<PictureEntry> m_entries;
    QString m_error;
};
