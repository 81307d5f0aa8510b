/*
 * Test scaffolding for the game. TestHost acts as the shell form with a close button and, when
 * asked, a loaded agent character. ProgramFolder builds a temporary program folder with the digit
 * pictures and settings. MessageRecorder collects shown messages for as long as it exists.
 * Pictures and characters are taken from the folder named by TUVILA_BIN_DIR.
 */
#include "GameFixture.h"

#include "Application.h"
#include "CodePage.h"
#include "TAgentCharacter.h"
#include "TAgentCharacters.h"
#include "TIniFile.h"
#include "TMSAgent.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

QString binDir()
{
    return qEnvironmentVariable("TUVILA_BIN_DIR");
}

} // namespace

TestHost::TestHost(bool withCharacter) : closeButton_(this)
{
    resize(800, 600);
    BClose = &closeButton_;
    if (withCharacter) {
        // Time scale 0.01 and disabled audio make the agent's animations quick and silent.
        TMSAgent::SetTimeScale(0.01);
        TMSAgent::SetAudioEnabled(false);
        TMSAgent::SetCharacterFolder(QDir(binDir()).filePath(QStringLiteral("chars")).toStdString());
        agent_ = std::make_unique<TMSAgent>();
        agent_->SetConnected(true);
        // The shell's request-complete handler: the awaited request ends the wait.
        agent_->OnRequestComplete = [this](QObject *, int id, int) {
            if (id == AwaitedRequestId)
                AgentBusy = false;
        };
        if (agent_->Characters()->Load("Robby", "robby.acs") == 0)
            character_ = agent_->Characters()->Character(0);
    }
    // When no character was asked for or loading failed, an unloaded character object is used, so
    // character_ is never null.
    if (!character_) {
        notLoaded_ = std::make_unique<TAgentCharacter>();
        character_ = notLoaded_.get();
    }
}

TestHost::~TestHost() = default;

// Waits up to 500 rounds of about 1 ms each for the game to report closing. It returns whether
// that happened and resets Tag to ShellReadyTag either way.
bool TestHost::CloseGame()
{
    if (Tag != GameClosedTag)
        _ClosePackForm();
    for (int i = 0; i < 500 && Tag != GameClosedTag; ++i) {
        ProcessMessages();
        Sleep(1);
    }
    const bool closed = Tag == GameClosedTag;
    Tag = ShellReadyTag;
    return closed;
}

ProgramFolder::ProgramFolder()
{
    QDir().mkpath(dir_.filePath(QStringLiteral("Numbrid")));
    // Copy failures are ignored, so a missing source picture simply leaves that digit out.
    for (int d = 0; d <= 9; ++d) {
        const QString name = QStringLiteral("Numbrid/%1.jpg").arg(d);
        QFile::copy(QDir(binDir()).filePath(name), dir_.filePath(name));
    }
}

std::string ProgramFolder::Path() const
{
    // The trailing '/' matches the program folder form that the plug-in appends file names to.
    return QFile::encodeName(dir_.path()).toStdString() + '/';
}

void ProgramFolder::WriteSetting(const char *file, const char *section, const char *key, const QString &value)
{
    TIniFile(Path() + file).WriteString(section, key, ToAnsi(value));
}

// "MaxNumber=20 Tehted=4" writes two keys under [MathCal], and a pair without '=' writes an empty
// value.
void ProgramFolder::WriteMathCal(const QString &pairs)
{
    for (const QString &pair : pairs.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList kv = pair.split(u'=');
        WriteSetting("tuvilo_2.ini", "MathCal", kv[0].toLatin1().constData(), kv.value(1));
    }
}

void ProgramFolder::RemoveDigit(int digit)
{
    QFile::remove(dir_.filePath(QStringLiteral("Numbrid/%1.jpg").arg(digit)));
}

MessageRecorder::MessageRecorder()
{
    SetShowMessageHook([this](const std::string &text) { Messages << FromAnsi(text); });
}

MessageRecorder::~MessageRecorder()
{
    // The hook is removed on destruction, so it never calls into a destroyed recorder.
    SetShowMessageHook(nullptr);
}
