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
            file.write(QByteArray::fromStdString(ToAnsi(ini)));
    }
    if (translations) {
        for (const char *name : {"translat.txt", "language.txt"})
            QFile::copy(QStringLiteral(DATA_DIR "/") + QLatin1String(name), path(name));
    }
    SetShowMessageHook([this](const std::string &text) { messages.append(FromAnsi(text)); });
}

SettingsFixture::~SettingsFixture()
{
    form_.reset();
    SetShowMessageHook(nullptr);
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
    QVERIFY(form_->Tree->Editor());
    form_->Tree->Editor()->SetText(text);
    QTest::keyClick(form_->Tree->Editor(), Qt::Key_Return);
}

QStringList SettingsFixture::lines(const char *fileName) const
{
    QFile file(path(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return FromAnsi(file.readAll().toStdString()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QString SettingsFixture::path(const char *fileName) const
{
    return dir_.filePath(QLatin1String(fileName));
}
