// NumLock through XKB on a real X display (run under xvfb-run).
#include "NumLock.h"

#include <QtTest>

class TestNumLockX11 : public QObject
{
    Q_OBJECT

private slots:
    // Without X (offscreen platform or no DISPLAY), XKB cannot be reached, so the test is skipped.
    void toggles()
    {
        if (QGuiApplication::platformName() == QLatin1String("offscreen") ||
            qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("needs an X display");
        const bool before = NumLockState();
        // The sequence flips the state both ways and sets each value twice, so setting the current
        // state must keep it. The state found before is restored at the end.
        for (bool wanted : {!before, before, true, true, false, false}) {
            SetNumLock(wanted);
            QCOMPARE(NumLockState(), wanted);
        }
        SetNumLock(before);
    }
};

QTEST_MAIN(TestNumLockX11)
#include "tst_numlock_x11.moc"
