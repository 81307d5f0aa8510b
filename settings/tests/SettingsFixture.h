#pragma once
// A program folder of its own with the settings file a case needs, and the settings dialog shown
// on it. Message boxes are recorded instead of shown.
#include "Options2.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class SettingsFixture
{
public:
    // The fixture's texts stand for a file's bytes one to one: code page 1257, and a byte the
    // page leaves undefined as the character U+DC00 + byte.
    static QByteArray Bytes(const QString &text);
    static QString Text(const QByteArray &bytes);

    // `ini`: the settings file's text (see Bytes), none when empty.
    // `translations`: the shipped translation files are put into the folder.
    explicit SettingsFixture(const QString &ini = {}, bool translations = false);
    ~SettingsFixture();

    Options2::TMainForm &Open();
    Options2::TMainForm &form() { return *form_; }

    QString param(const char *href) const;
    // A value typed into the spin editor and committed with Enter.
    void commit(const char *href, const QString &text);
    // The file's lines, without blank ones; empty when it does not exist.
    QStringList lines(const char *fileName = "tuvilo_2.ini") const;
    QString path(const char *fileName) const;

    QStringList messages;

private:
    QTemporaryDir dir_;
    std::unique_ptr<Options2::TMainForm> form_;
};
