// The shell's plug-in host driving the test game end to end.
#include "ShellFixture.h"

#include <QTest>

class TestPluginHost : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TestPluginHost)
#include "tst_plugin_host.moc"
