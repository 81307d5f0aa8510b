#pragma once
// What the shell's end-to-end tests share: a program folder of their own, the shell's form
// started on it, and a record of what the shell says.
#include "Main.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <string>

// A temporary program folder; the agent looks for its characters in its "chars".
class ShellFolder
{
public:
    ShellFolder();
    std::string Path() const; // with a trailing "/"
    QString FilePath(const QString &name) const;
    void Write(const QString &name, const QByteArray &bytes) const;
    void AddCharacters(const QStringList &files = {"peedy.acs", "robby.acs"}) const;

private:
    QTemporaryDir dir_;
};

// A quick agent without sound; the shell's own waits stay real.
void UseQuickSilentAgent();

// The shell's form started on the folder. It frees itself when it closes.
QPointer<Main::TForm1> StartShell(const ShellFolder &folder);

// Closes the shell with its close button; returns how many milliseconds that took.
qint64 CloseShell(Main::TForm1 *form);

struct SpokenPhrase
{
    QString text;
    std::string recording;
    int requestId = 0;
};

// Records every phrase the shell speaks while it exists.
class SpeechRecorder
{
public:
    SpeechRecorder();
    ~SpeechRecorder();
    QList<SpokenPhrase> phrases;
    std::function<void(const SpokenPhrase &)> onPhrase; // runs inside the shell, as it speaks
};

// A seed after which the shared generator's Random(100) gives r.
unsigned SeedDrawing(int r);
