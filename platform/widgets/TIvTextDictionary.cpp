#include "TIvTextDictionary.h"

#include "Application.h"
#include "RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The two files are plain UTF-8 text that a teacher can edit in any text editor (a byte order
// mark and either kind of line end are accepted).
//
// The language list, "language.txt": one language a line, in the order of their index (0, 1, 2 ...):
//     EW = Eesti
//     UK = English
// The code before "=" names the language in the translation file; the name after it is for people.
//
// The translation file, "translat.txt": one entry per text, entries separated by blank lines.
// The first line of an entry is the text exactly as the program shows it in its own language (the
// key); every further line gives its translation into one language, after that language's code and
// a colon:
//     Katkesta
//     UK: Cancel
//     SF: Peruuta
//     DK:
// A language without a line, or with nothing after the colon, has no translation: the key is shown.
// The key language may have a line too; then that text is shown in the key language.
//
// In both files a line that starts with "#" is a comment, and blanks at both ends of a line are
// dropped. Inside a key or a translation "\s" stands for a blank (to keep one at an end),
// "\n" for a line break, "\#" for a "#" at the start of a key and "\\" for a backslash; any other
// backslash stays as it is. Lines that cannot be understood are skipped and listed by Problems().

namespace {

TIvTextDictionary *defaultDictionary = nullptr;

QString unescape(const QString &text)
{
    QString result;
    result.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        if (c == QLatin1Char('\\') && (next == QLatin1Char('s') || next == QLatin1Char('n') ||
                                       next == QLatin1Char('#') || next == QLatin1Char('\\'))) {
            result += next == QLatin1Char('s') ? QChar(' ') : next == QLatin1Char('n') ? QChar('\n') : next;
            ++i;
        } else {
            result += c;
        }
    }
    return result;
}

// Anything but a regular file reads as a missing one.
QStringList readLines(const QString &path)
{
    QFile file;
    if (!OpenRegularFile(file, path))
        return {};
    QString text = QString::fromUtf8(file.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text.split(QLatin1Char('\n'));
}

bool isComment(const QString &line)
{
    return line.startsWith(QLatin1Char('#'));
}

// The current directory first, then the program folder.
QString locate(const QString &fileName, const QString &programFolder)
{
    if (QFileInfo(fileName).isAbsolute() || QFileInfo::exists(QDir::current().filePath(fileName)))
        return QDir::current().filePath(fileName);
    const QString folder = programFolder.isEmpty() ? QString::fromStdString(AppDir()) : programFolder;
    return QDir(folder).filePath(fileName);
}

} // namespace

TIvTextDictionary::TIvTextDictionary(QObject *parent, const QString &fileName,
                                     const QString &languageFileName, const QString &programFolder)
    : QObject(parent)
{
    Load(locate(fileName, programFolder), locate(languageFileName, programFolder));
    if (!defaultDictionary)
        defaultDictionary = this;
}

TIvTextDictionary::~TIvTextDictionary()
{
    if (defaultDictionary == this)
        defaultDictionary = nullptr;
}

TIvTextDictionary *TIvTextDictionary::Default()
{
    return defaultDictionary;
}

void TIvTextDictionary::SetLanguage(int index)
{
    language_ = index;
    emit LanguageChanged();
}

QString TIvTextDictionary::LanguageName(int index) const
{
    return names_.value(index);
}

QString TIvTextDictionary::Translate(const QString &text) const
{
    return Translate(text, language_);
}

QString TIvTextDictionary::Translate(const QString &text, int language) const
{
    const auto entry = entries_.constFind(text);
    if (entry == entries_.constEnd())
        return text;
    return entry->value(language, text);
}

bool TIvTextDictionary::HasTranslation(const QString &text, int language) const
{
    return entries_.value(text).contains(language);
}

void TIvTextDictionary::Load(const QString &translationPath, const QString &languagePath)
{
    codes_.clear();
    names_.clear();
    keys_.clear();
    entries_.clear();
    problems_.clear();
    loadLanguages(languagePath);
    loadTranslations(translationPath);
}

void TIvTextDictionary::loadLanguages(const QString &path)
{
    const QStringList lines = readLines(path);
    const QString name = QFileInfo(path).fileName();
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || isComment(line))
            continue;
        const int equals = line.indexOf(QLatin1Char('='));
        const QString code = (equals < 0 ? line : line.left(equals)).trimmed();
        if (code.isEmpty() || code.contains(QLatin1Char(' ')) || codes_.contains(code)) {
            problems_ += QStringLiteral("%1:%2: not a new language code").arg(name).arg(i + 1);
            continue;
        }
        codes_ += code;
        names_ += equals < 0 ? code : line.mid(equals + 1).trimmed();
    }
}

void TIvTextDictionary::loadTranslations(const QString &path)
{
    const QStringList lines = readLines(path);
    const QString name = QFileInfo(path).fileName();
    QString key;
    QString where;
    QHash<int, QString> texts;
    bool inEntry = false;
    for (int i = 0; i <= lines.size(); ++i) {
        const QString line = i < lines.size() ? lines.at(i).trimmed() : QString();
        if (isComment(line))
            continue;
        if (line.isEmpty()) {
            if (inEntry)
                addEntry(key, texts, where);
            inEntry = false;
            texts.clear();
            continue;
        }
        const QString here = QStringLiteral("%1:%2").arg(name).arg(i + 1);
        if (!inEntry) {
            key = unescape(line);
            where = here;
            inEntry = true;
            continue;
        }
        const int colon = line.indexOf(QLatin1Char(':'));
        const int language = colon < 0 ? -1 : codes_.indexOf(line.left(colon).trimmed());
        if (language < 0) {
            problems_ += here + QStringLiteral(": expected a language code of the language list and \":\"");
            continue;
        }
        if (texts.contains(language))
            problems_ += here + QStringLiteral(": a second line for the same language");
        const QString text = unescape(line.mid(colon + 1).trimmed());
        if (text.isEmpty())
            texts.remove(language);
        else
            texts.insert(language, text);
    }
}

void TIvTextDictionary::addEntry(const QString &key, const QHash<int, QString> &texts, const QString &where)
{
    if (entries_.contains(key)) {
        problems_ += where + QStringLiteral(": the text is already listed above; this entry counts");
        keys_.removeAll(key);
    }
    keys_ += key;
    entries_.insert(key, texts);
}
