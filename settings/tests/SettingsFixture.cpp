/*
 * Builds each case's program folder in a temporary directory and drives the settings form on it.
 * The constructor writes the settings file and copies the translation files, and it routes message
 * boxes into messages. Open then creates the form, and param, commit and lines read and drive it
 * afterwards. Bytes and Text convert between the fixture's strings and file bytes so that
 * undefined bytes survive the round trip.
 */
#include "SettingsFixture.h"

#include "Application.h"
#include "CodePage.h"
#include "TParamTreeview.h"

#include <QFile>
#include <QTest>

SettingsFixture::SettingsFixture(const QString &ini, bool translations)
{
    if (!ini.isEmpty()) {
        QFile file(path("tuvilo_2.ini"));
        if (file.open(QIODevice::WriteOnly))
            file.write(Bytes(ini));
    }
    if (translations) {
        for (const char *name : {"translat.txt", "language.txt"})
            QFile::copy(QStringLiteral(DATA_DIR "/") + QLatin1String(name), path(name));
    }
    SetShowMessageHook([this](const std::string &text) { messages.append(FromAnsi(text)); });
}

SettingsFixture::~SettingsFixture()
{
    // The form goes first, so anything it reports while being destroyed still reaches the hook
    // that appends to this fixture's messages.
    form_.reset();
    SetShowMessageHook(nullptr);
}

QByteArray SettingsFixture::Bytes(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        // U+DC80 to U+DCFF stand for single bytes 0x80 to 0xFF, e.g. U+DC81 becomes byte 0x81;
        // every other character goes through the code page.
        if (c.unicode() >= 0xDC80 && c.unicode() <= 0xDCFF)
            bytes += char(c.unicode() - 0xDC00);
        else
            bytes += QByteArray::fromStdString(ToAnsi(QString(c)));
    }
    return bytes;
}

QString SettingsFixture::Text(const QByteArray &bytes)
{
    QString text;
    for (const char byte : bytes) {
        const QString c = FromAnsi(std::string(1, byte));
        text += c == QChar::ReplacementCharacter ? QChar(0xDC00 + uchar(byte)) : c;
    }
    return text;
}

Options2::TMainForm &SettingsFixture::Open()
{
    form_ = std::make_unique<Options2::TMainForm>(nullptr, dir_.path().toStdString() + "/");
    form_->show();
    return *form_;
}

QString SettingsFixture::param(const char *href) const
{
    return form_->Tree->GetParameter(QLatin1String(href));
}

void SettingsFixture::commit(const char *href, const QString &text)
{
    form_->Tree->ClickParameter(QLatin1String(href));
    // On failure QVERIFY returns from commit, so no text is set on a missing editor.
    QVERIFY(form_->Tree->Editor());
    form_->Tree->Editor()->SetText(text);
    QTest::keyClick(form_->Tree->Editor(), Qt::Key_Return);
}

QStringList SettingsFixture::lines(const char *fileName) const
{
    QFile file(path(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return Text(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString SettingsFixture::path(const char *fileName) const
{
    return dir_.filePath(QLatin1String(fileName));
}
