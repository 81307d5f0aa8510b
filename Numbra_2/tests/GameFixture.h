#pragma once
// What the game sees of the shell, for tests: a host form with its close button and agent wait,
// a program folder of its own, and the package's entry points (linked into the test).
#include "GameHost.h"

#include <QPushButton>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>
#include <memory>

class TMSAgent;

extern "C" {
bool _FillButton(char *agentName, char *hint, char *intro, TBitmap *glyph);
QWidget *_OpenPackForm(IGameHost *hostForm, TAgentCharacter *character, std::string programFolder);
void _Startup(TAgentCharacter *character);
void _ClosePackForm();
}
GAMEPLUGIN_CHECK_ENTRY_POINTS();

class TestHost : public QWidget, public IGameHost
{
public:
    // With "Robby" of the program folder, whose requests run at a hundredth of their time, or
    // without a character. Should Robby not load, the character is one that is not loaded: the
    // tests check Loaded() and fail.
    explicit TestHost(bool withCharacter = true);
    ~TestHost() override;

    QWidget *HostWidget() override { return this; }
    TAgentCharacter *Character() const { return character_; }

    // The shell's side of a close: _ClosePackForm, then messages until the window is gone.
    bool CloseGame();

private:
    std::unique_ptr<TMSAgent> agent_;
    TAgentCharacter *character_ = nullptr;
    std::unique_ptr<TAgentCharacter> notLoaded_;
    QPushButton closeButton_;
};

// A program folder with the digit pictures of the build and the settings a test writes.
class ProgramFolder
{
public:
    ProgramFolder();
    bool IsValid() const { return dir_.isValid(); }
    std::string Path() const; // with a trailing separator
    void WriteSetting(const char *file, const char *section, const char *key, const QString &value);
    // [MathCal] of tuvilo_2.ini from "Key=value" pairs separated by blanks.
    void WriteMathCal(const QString &pairs);
    void RemoveDigit(int digit);

private:
    QTemporaryDir dir_;
};

// Messages shown while the recorder lives, instead of modal boxes.
class MessageRecorder
{
public:
    MessageRecorder();
    ~MessageRecorder();
    QStringList Messages;
};
