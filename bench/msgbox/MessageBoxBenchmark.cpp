// How long a message box with a long text takes from its making to its text painted, and from a
// scroll-wheel step to the text painted at its new place. Runs offscreen; median of the runs
// (default 3) for the show, median and slowest of 20 steps per run for the wheel.
#include "BenchCommon.h"
#include "PaintCounter.h"
#include "PlainMessageBox.h"
#include "WrappedText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Results of one message box: show time, each wheel step's time, paints per step and layout
// counts.
struct Run
{
    double show = 0;
    std::vector<double> steps;
    int paintsPerStep = 0;
    int layoutsToShow = 0;
    int layoutsToScroll = 0;
};

Run measure(const QString &text)
{
    Run run;
    PaintCounter counter;
    QElapsedTimer timer;
    // WrappedText::LaidOut is a running counter, so differences give the layouts done by this box.
    const int layoutsBefore = WrappedText::LaidOut();
    timer.start();
    PlainMessageBox box(QMessageBox::Critical, QStringLiteral("Tuvila"), text);
    box.addButton(QMessageBox::Ok);
    box.show();
    auto *area = box.findChild<QScrollArea *>();
    // Paints of the scroll area's inner widget mark the text as painted.
    area->widget()->installEventFilter(&counter);
    // The show time covers building, showing and the first paint of the text.
    counter.WaitForPaint();
    run.show = timer.nsecsElapsed() / 1e6;
    run.layoutsToShow = WrappedText::LaidOut() - layoutsBefore;

    QWidget *viewport = area->viewport();
    // The centre of the viewport, so that the wheel lands inside the scrolled area.
    const QPointF inside(viewport->width() / 2.0, viewport->height() / 2.0);
    const int paintsBefore = counter.paints;
    for (int step = 0; step < 20; ++step) {
        // An angle delta of -120 is one wheel notch, scrolling down.
        QWheelEvent wheel(inside, viewport->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        timer.start();
        // sendEvent delivers the wheel at once, and the step ends when the text has been painted
        // again.
        QApplication::sendEvent(viewport, &wheel);
        counter.WaitForPaint();
        run.steps.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Integer average: 25 paints over 20 steps gives 1.
    run.paintsPerStep = (counter.paints - paintsBefore) / 20;
    // Layouts done while scrolling, with those for the show taken away.
    run.layoutsToScroll = WrappedText::LaidOut() - layoutsBefore - run.layoutsToShow;
    // A scroll bar still at 0 after 20 steps means that the timings measured no scrolling.
    if (area->verticalScrollBar()->value() == 0)
        std::fputs("  (the text did not scroll)\n", stdout);
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // At least one run; 3 when no count is given.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    QString words;
    // Repeats a word with its space until the text holds at least 100,000 characters.
    while (words.size() < 100000)
        words += QStringLiteral("sõnaraamat ");
    const std::pair<const char *, QString> texts[] = {
        {"one 100,000-character word", QString(100000, QLatin1Char('x'))},
        {"a 20,000-character name", "Cannot open file /home/" + QString(20000, QLatin1Char('x')) + ".csv"},
        {"100,000 characters in words", words},
    };
    std::printf("message box, platform %s, %d runs, ms\n", qPrintable(app.platformName()), runs);
    for (const auto &[name, text] : texts) {
        std::vector<double> shows, stepMedians, stepMaxima;
        Run run;
        for (int i = 0; i < runs; ++i) {
            // The last run's counts are the ones printed, since they do not change from run to run
            // in the same way as times.
            run = measure(text);
            shows.push_back(run.show);
            stepMedians.push_back(Median(run.steps));
            // The slowest step of each run, whose median is then reported.
            stepMaxima.push_back(*std::max_element(run.steps.begin(), run.steps.end()));
        }
        std::printf("%-28s show %8.1f   wheel step %7.2f (slowest %7.2f, %d paint each)"
                    "   layouts: %d to show, %d to scroll\n",
                    name, Median(shows), Median(stepMedians), Median(stepMaxima), run.paintsPerStep,
                    run.layoutsToShow, run.layoutsToScroll);
    }
    return 0;
}
