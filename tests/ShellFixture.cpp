/*
 * Implements the shared fixture for the shell's end-to-end tests: a temporary program folder whose
 * "chars" the agent is pointed at, starting and closing the form on it, recording spoken phrases
 * through Main::SpeakHook, and a watchdog polling the form's AgentBusy and AwaitedRequestId.
 * SpeechRecorder sets the hook on construction and clears it on destruction, so a second recorder
 * replaces the first, and either one's destruction leaves none.
 */
#include "ShellFixture.h"

#include "Application.h"
#include "CodePage.h"
#include "TAgentCharacter.h"
#include "TKvShapedButton.h"
#include "TMSAgent.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

ShellFolder::ShellFolder()
{
    QDir().mkpath(dir_.filePath("chars"));
    // The character folder is global to TMSAgent, so the most recently made folder decides where
    // characters are looked for.
    TMSAgent::SetCharacterFolder(Path() + "chars/");
}

std::string ShellFolder::Path() const
{
    // The trailing '/' lets callers append file names directly, as in Path() + "chars/".
    return QFile::encodeName(dir_.path()).toStdString() + '/';
}

QString ShellFolder::FilePath(const QString &name) const
{
    return dir_.filePath(name);
}

void ShellFolder::Write(const QString &name, const QByteArray &bytes) const
{
    QFile file(FilePath(name));
    // A failing QVERIFY returns only from this helper; the calling test goes on running.
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

void ShellFolder::AddCharacters(const QStringList &files) const
{
    for (const QString &file : files)
        QVERIFY(QFile::copy(QStringLiteral(CHARS_SOURCE_DIR "/") + file, FilePath("chars/" + file)));
}

void UseQuickSilentAgent()
{
    TMSAgent::SetTimeScale(0.01);
    TMSAgent::SetAudioEnabled(false);
}

QPointer<Main::TForm1> StartShell(const ShellFolder &folder)
{
    QPointer<Main::TForm1> form = new Main::TForm1(nullptr, folder.Path());
    Main::Form1 = form;
    form->show();
    return form;
}

qint64 CloseShell(Main::TForm1 *form)
{
    QElapsedTimer clock;
    clock.start();
    form->BCloseClick(form->BClose);
    return clock.elapsed();
}

SpeechRecorder::SpeechRecorder()
{
    Main::SpeakHook = [this](const std::string &text, const std::string &recording) {
        const TAgentCharacter *character = Main::CurrentCharacter;
        phrases.append({FromAnsi(text), recording, character ? character->CurrentRequestId() : 0});
        if (onPhrase)
            onPhrase(phrases.last());
    };
}

SpeechRecorder::~SpeechRecorder()
{
    Main::SpeakHook = nullptr;
}

unsigned SeedDrawing(int r)
{
    // Drawing consumes the generator's state, so the matching seed is set again before returning;
    // r must be a value Random(100) can give, or the loop never ends.
    for (unsigned seed = 0;; ++seed) {
        SetRandSeed(seed);
        if (Random(100) == r) {
            SetRandSeed(seed);
            return seed;
        }
    }
}

bool Completed(const QSignalSpy &completions, int requestId)
{
    for (const QList<QVariant> &completion : completions)
        if (completion.at(0).toInt() == requestId)
            return true;
    return false;
}

AgentWaitWatchdog::AgentWaitWatchdog(int boundMs) : boundMs_(boundMs)
{
    // Runs from the messages that the shell's waits handle between their polls.
    poll_.setInterval(50);
    QObject::connect(&poll_, &QTimer::timeout, [this] { Check(); });
}

void AgentWaitWatchdog::Watch(Main::TForm1 *form)
{
    form_ = form;
    awaited_ = -1;
    poll_.start();
}

void AgentWaitWatchdog::Check()
{
    if (!form_ || !form_->AgentBusy) {
        awaited_ = -1;
        return;
    }
    // A new awaited request restarts the clock: with the default 3000 ms bound, one request must
    // keep AgentBusy raised for 3000 ms before it is cut short.
    if (form_->AwaitedRequestId != awaited_) {
        awaited_ = form_->AwaitedRequestId;
        raised_.start();
        return;
    }
    if (raised_.elapsed() < boundMs_)
        return;
    report_ += QStringLiteral("the wait for request %1 did not end within %2 ms: its completion never "
                              "lowered AgentBusy; ")
                   .arg(awaited_)
                   .arg(boundMs_);
    // Lowering the flag ends the shell's wait, and resetting awaited_ lets the next raise start
    // its own clock.
    form_->AgentBusy = false;
    awaited_ = -1;
}
