#pragma once
// An empty home folder of the test's own, for this process and the programs it starts: the sound
// client library and others keep their files under HOME (~/.config/pulse ...), and a test leaves
// the caller's home alone. Make it first in main(), before anything reads HOME.
#include <QFile>
#include <QTemporaryDir>

class TestHome
{
public:
    TestHome()
    {
        if (!dir_.isValid())
            qFatal("TestHome: no temporary folder for the test's home");
        qputenv("HOME", QFile::encodeName(dir_.path()));
        for (const char *xdg : {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            qunsetenv(xdg);
    }

private:
    QTemporaryDir dir_;
};
