// How long the settings dialog takes from its making to its tree painted, and to paint the tree
// again, when the settings file holds a language pair of some length; and how many characters the
// tree laid out for each. Runs offscreen in a program folder of its own; median of the
// runs (default 3).
#include "BenchCommon.h"
#include "Options2.h"
#include "PaintCounter.h"
#include "TParamTreeview.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Run
{
    double show = 0;
    double repaint = 0;
    qint64 laidOutToShow = 0;
    qint64 laidOutToRepaint = 0;
};

Run measure(const QByteArray &pair)
{
    QTemporaryDir folder;
    QFile ini(folder.filePath(QStringLiteral("tuvilo_2.ini")));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[Translations]\r\nLanguage=" + pair + "\r\n") < 0) {
        std::fputs("cannot write the settings file\n", stderr);
        std::exit(1);
    }
    ini.close();

    Run run;
    PaintCounter counter;
    QElapsedTimer timer;
    const qint64 laidOutBefore = TParamTreeview::LaidOutCharacters();
    timer.start();
    Options2::TMainForm form(nullptr, folder.path().toStdString() + "/");
    form.Tree->viewport()->installEventFilter(&counter);
    form.show();
    counter.WaitForPaint();
    run.show = timer.nsecsElapsed() / 1e6;
    run.laidOutToShow = TParamTreeview::LaidOutCharacters() - laidOutBefore;

    timer.start();
    form.Tree->viewport()->update();
    counter.WaitForPaint();
    run.repaint = timer.nsecsElapsed() / 1e6;
    run.laidOutToRepaint = TParamTreeview::LaidOutCharacters() - laidOutBefore - run.laidOutToShow;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    QByteArray words;
    while (words.size() < 1000000)
        words += "eesti-saksa ";
    const std::pair<const char *, QByteArray> pairs[] = {
        {"eesti-saksa", "eesti-saksa"},
        {"20,000 x \"A\"", QByteArray(20000, 'A')},
        {"200,000 x \"A\"", QByteArray(200000, 'A')},
        {"1,000,000 x \"A\"", QByteArray(1000000, 'A')},
        {"1,000,000 in words", words.left(1000000)},
    };
    measure("eesti-saksa"); // the first dialog of a process loads its fonts and pictures
    std::printf("settings dialog, language pair of the file, platform %s, %d runs, ms\n",
                qPrintable(app.platformName()), runs);
    for (const auto &[name, pair] : pairs) {
        std::vector<double> shows, repaints;
        Run run;
        for (int i = 0; i < runs; ++i) {
            run = measure(pair);
            shows.push_back(run.show);
            repaints.push_back(run.repaint);
        }
        std::printf("%-20s show %8.1f   repaint %7.2f   characters laid out: %lld to show, %lld to repaint\n",
                    name, Median(shows), Median(repaints), static_cast<long long>(run.laidOutToShow),
                    static_cast<long long>(run.laidOutToRepaint));
    }
    return 0;
}
