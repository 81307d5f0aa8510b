#pragma once
// An empty home folder of the test's own, for this process and the programs it starts: the sound
// client library and others keep their files under HOME (~/.config/pulse ...), and a test leaves
// the caller's home alone. Its runtime folder is private too: without one, the sound client makes
// a folder of its own in /tmp and leaves it there. Both go with this object. Make it first in
// main(), before anything reads HOME.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class TestHome
{
public:
    TestHome()
    {
        const QString home = dir_.filePath(QStringLiteral("home"));
        const QString runtime = dir_.filePath(QStringLiteral("runtime"));
        if (!dir_.isValid() || !QDir().mkdir(home) ||
            !QDir().mkdir(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            qFatal("TestHome: no temporary folder for the test's home");
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        for (const char *xdg : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qunsetenv(xdg);
    }

private:
    QTemporaryDir dir_;
};
