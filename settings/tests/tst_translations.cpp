// Every text that the settings program shows has its English and Finnish translation.
#include "TIvTextDictionary.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

constexpr int English = 1;
constexpr int Finnish = 2;

// The texts the sources pass to the translation: Tr("..."), N_("...") and Translate("...").
QStringList translatedTexts()
{
    static const QRegularExpression call(
        R"re(\b(?:Tr|N_|Translate)\(\s*(?:QStringLiteral\(|QString::fromUtf8\()?\s*"((?:[^"\\]|\\.)*)")re");
    QStringList texts;
    const QDir dir(QStringLiteral(SETTINGS_DIR));
    for (const QString &name : dir.entryList({"*.cpp", "*.h"}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString source = QString::fromUtf8(file.readAll());
        for (auto it = call.globalMatch(source); it.hasNext();) {
            const QString text = it.next().captured(1).replace(QLatin1String("\\\""), QLatin1String("\""));
            if (!texts.contains(text))
                texts << text;
        }
    }
    return texts;
}

} // namespace

class TestSettingsTranslations : public QObject
{
    Q_OBJECT

private:
    TIvTextDictionary dict{nullptr, QStringLiteral(DATA_DIR "/translat.txt"),
                           QStringLiteral(DATA_DIR "/language.txt")};

private slots:
    void filesAreClean()
    {
        QCOMPARE(dict.LanguageCodes(), QStringList({"EW", "UK", "SF", "DK", "SW"}));
        QVERIFY2(dict.Problems().isEmpty(), qPrintable(dict.Problems().join('\n')));
    }

    void everyTextTranslated()
    {
        const QStringList texts = translatedTexts();
        QVERIFY(texts.size() > 40); // the scan still finds the program's texts
        for (const char *sample :
             {"Häälestamine", "Jah|Ei", "sekundit", "Fonts:", "Katkesta", "<B>Keeleharjutused</B>"})
            QVERIFY2(texts.contains(QString::fromUtf8(sample)), sample);
        QStringList missing;
        for (const QString &text : texts) {
            for (int language : {English, Finnish}) {
                if (!dict.HasTranslation(text, language))
                    missing << QStringLiteral("%1: %2").arg(dict.LanguageCodes().at(language), text);
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join('\n')));
    }

    // The toggles take their two values from "Jah|Ei" and are read back against "Jah": they must agree.
    void yesNoAgree()
    {
        for (int language = 0; language < dict.LanguageCodes().size(); ++language) {
            QCOMPARE(dict.Translate("Jah|Ei", language),
                     dict.Translate("Jah", language) + '|' + dict.Translate("Ei", language));
        }
    }
};

QTEST_MAIN(TestSettingsTranslations)
#include "tst_translations.moc"
