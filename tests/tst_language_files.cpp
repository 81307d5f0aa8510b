// The language files of the program folder as the programs read them: through TIniFile, in code
// page 1257. The build converts them from UTF-8 sources; a key renamed or a letter lost on the
// way would otherwise show only as a default text or a broken word on a child's screen.
#include "CodePage.h"
#include "TIniFile.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class TestLanguageFiles : public QObject
{
    Q_OBJECT
private slots:
    void keysThePrograms_data();
    void keysThePrograms();
    void everyKeyConverted_data();
    void everyKeyConverted();
};

namespace {

std::string Shipped(const char *file)
{
    return QFile::encodeName(QDir(qEnvironmentVariable("TUVILA_BIN_DIR")).filePath(file)).toStdString();
}

// Section and key of every entry of an INI text, in file order.
QList<QPair<QString, QString>> Entries(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QList<QPair<QString, QString>> entries;
    QString section;
    static const QRegularExpression sectionLine(QStringLiteral("^\\[(.+)\\]$"));
    static const QRegularExpression keyLine(QStringLiteral("^([^=;]+)="));
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (const auto s = sectionLine.match(line.trimmed()); s.hasMatch())
            section = s.captured(1);
        else if (const auto k = keyLine.match(line); k.hasMatch())
            entries.append({section, k.captured(1).trimmed()});
    }
    return entries;
}

} // namespace

void TestLanguageFiles::keysThePrograms_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");

    const auto row = [](const char *file, const char *section, const char *key, const char *text) {
        QTest::addRow("%s %s %s", file, section, key) << file << section << key << QString::fromUtf8(text);
    };
    const char *labels = "labels_EW.ini", *voices = "voices_EW.ini";
    // The shell: title, corner lines, close button, application title.
    row(labels, "Labels", "2", "TUVILA II  ver. 2.3");
    row(labels, "Labels", "3", "Õppemängud lastele");
    row(labels, "Labels", "5", "Programmi sulgemine");
    row(labels, "Labels", "19", "Tuvila II");
    row(voices, "Voices", "7", "Head aega.");
    row(voices, "Voices", "13", "Tere, kas hakkame mängima?");
    row(voices, "Voices", "95", "Tere, minu nimi on");
    // The picture games: button hints, words, phrases, introductions.
    row(labels, "Labels", "10", "Piltide mõistatamine");
    row(labels, "Labels", "30", "Lippude mõistatamine");
    row(labels, "Flags", "3", "Läti");
    row(labels, "Anim", "1", "koer");
    row(voices, "Voices", "2", "Väga tubli. See oli raske sõna. Võib-olla järgmine on lihtsam.");
    row(voices, "Voices", "3", "Tubli. Nüüd proovi järgmine pilt ära arvata");
    row(voices, "Voices", "5", "Õige. Vaatame, mis järgmise pildi peal on.");
    row(voices, "Voices", "12", "Ma aitan natuke. Järgmine täht on ...");
    row(voices, "Voices", "98", "Ei leidnud pilti number: ");
    row(voices, "Voices", "Banera_2", "Otsi üles õiged klahvid ja kirjuta pildi alla, mida sa näed.");
    row(voices, "Voices", "Zoopa_2", "Otsi üles õiged klahvid ja kirjuta pildi alla, mida sa näed.");
    // The arithmetic game.
    row(labels, "Labels", "25", "Arvutamine");
    row(labels, "Labels", "27", "ÕIGED");
    row(labels, "Labels", "28", "VALED");
    row(voices, "Voices", "C4", "Mitte ühtegi vale vastust!");
    row(voices, "Voices", "C6", "Õige! Mõtle hästi iga tehte juures.");
    row(voices, "Voices", "M103", "See ei ole number. Proovi veelkord.");
    row(voices, "Voices", "Numbra_2", "Vaatame, kas sa arvutada oskad.");
}

// Under the key each program asks for, the text it is meant to show or speak.
void TestLanguageFiles::keysThePrograms()
{
    QFETCH(QString, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, text);
    const TIniFile ini(Shipped(qPrintable(file)));
    QVERIFY2(QFile::exists(QString::fromStdString(ini.FileName())), ini.FileName().c_str());
    QVERIFY2(ini.ValueExists(section.toStdString(), key.toStdString()), "the key is missing");
    QCOMPARE(FromAnsi(ini.ReadString(section.toStdString(), key.toStdString(), "")), text);
}

void TestLanguageFiles::everyKeyConverted_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("sources");
    QTest::newRow("labels") << "labels_EW.ini" << QStringList{"labels_EW.utf8.ini", "words_EW.utf8.ini"};
    QTest::newRow("voices") << "voices_EW.ini" << QStringList{"voices_EW.utf8.ini"};
}

// Every entry of the sources reads the same from the shipped file, letter for letter.
void TestLanguageFiles::everyKeyConverted()
{
    QFETCH(QString, file);
    QFETCH(QStringList, sources);
    const TIniFile shipped(Shipped(qPrintable(file)));
    int entries = 0;
    for (const QString &source : sources) {
        const QString path = QStringLiteral(DATA_SOURCE_DIR "/") + source;
        const TIniFile utf8(QFile::encodeName(path).toStdString());
        for (const auto &[section, key] : Entries(path)) {
            const std::string s = section.toStdString(), k = key.toStdString();
            const QString want = QString::fromUtf8(utf8.ReadString(s, k, "").c_str());
            QVERIFY2(shipped.ValueExists(s, k), qPrintable(section + " " + key + " is missing"));
            QCOMPARE(FromAnsi(shipped.ReadString(s, k, "")), want);
            ++entries;
        }
    }
    QVERIFY(entries > 20);
}

QTEST_MAIN(TestLanguageFiles)
#include "tst_language_files.moc"
