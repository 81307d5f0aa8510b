// The shell's start on a given program folder. Prints "painted <ms> <ms>": the time from just
// before the main window is constructed to the end of its first show (which runs the start-up
// sequence, package discovery included) and to the end of its first paint; then quits.
// Usage: bench_packages_shell <program folder>
#include "Application.h"
#include "Main.h"
#include "Startup.h"

#include <QPointer>
#include <QTimer>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

class ShellWindow : public Main::TForm1
{
public:
    ShellWindow(const std::string &folder, Clock::time_point start) : TForm1(nullptr, folder), start_(start)
    {
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        TForm1::showEvent(event);
        if (shownMs_ < 0)
            shownMs_ = MillisecondsSince(start_);
    }

    void paintEvent(QPaintEvent *event) override
    {
        TForm1::paintEvent(event);
        if (painted_)
            return;
        painted_ = true;
        std::printf("painted %.3f %.3f\n", shownMs_, MillisecondsSince(start_));
        std::fflush(stdout);
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }

private:
    Clock::time_point start_;
    double shownMs_ = -1;
    bool painted_ = false;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fputs("usage: bench_packages_shell <program folder>\n", stderr);
        return 1;
    }
    std::string folder = argv[1];
    if (folder.back() != '/')
        folder += '/';
    TApplication application(argc, argv);
    TApplication::SetTitle(ReadApplicationTitle(folder));
    // On the heap: quitting closes the window, and a closed shell window frees itself.
    QPointer<ShellWindow> window = new ShellWindow(folder, Clock::now());
    Main::Form1 = window;
    window->show();
    const int result = application.exec();
    delete window.data();
    return result;
}
