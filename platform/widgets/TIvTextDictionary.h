#pragma once
// The dictionary of an interface's translations: which languages there are (the language list) and,
// for each text the program shows, its translation into each of them (the translation file).
// The program passes its texts through Translate with the text in its own first language as the
// key; a text without a translation in the current language stands for itself.
#include "WidgetsExport.h"

#include <QHash>
#include <QObject>
#include <QStringList>

class TUVILA_WIDGETS_EXPORT TIvTextDictionary : public QObject
{
    Q_OBJECT
public:
    // Reads both files at once, each from the current directory or else from `programFolder`
    // (empty: the folder of the running program). Missing files leave the dictionary empty; so
    // does anything that is no regular file.
    TIvTextDictionary(QObject *parent, const QString &fileName, const QString &languageFileName,
                      const QString &programFolder = {});
    ~TIvTextDictionary() override;

    // The first dictionary made is the one the free function Translate uses.
    static TIvTextDictionary *Default();

    // Index into the language list; setting it tells every translator on this dictionary.
    int Language() const { return language_; }
    void SetLanguage(int index);

    QStringList LanguageCodes() const { return codes_; }
    QString LanguageName(int index) const;

    // The translation of `text` into the current language, or `text` itself.
    QString Translate(const QString &text) const;
    QString Translate(const QString &text, int language) const;
    // Whether the file gives `text` a translation into that language (it may equal the text).
    bool HasTranslation(const QString &text, int language) const;
    // Every key of the translation file, in file order.
    QStringList Keys() const { return keys_; }

    // Lines of the files that were not understood, as "file:line: reason"; empty when all is well.
    QStringList Problems() const { return problems_; }

    // Reading on its own, for tools and tests; the paths are used as given.
    void Load(const QString &translationPath, const QString &languagePath);

signals:
    void LanguageChanged();

private:
    void loadLanguages(const QString &path);
    void loadTranslations(const QString &path);
    void addEntry(const QString &key, const QHash<int, QString> &texts, const QString &where);

    QStringList codes_;
    QStringList names_;
    QStringList keys_;
    QHash<QString, QHash<int, QString>> entries_; // key -> language index -> text
    QStringList problems_;
    int language_ = 0;
};
