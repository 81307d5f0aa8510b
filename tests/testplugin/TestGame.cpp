// A game package for testing the shell's plug-in host. It behaves as its section of
// "testgame.ini" says and appends every call to "testgame.log", both beside the package file;
// the character handed to _OpenPackForm and _Startup goes to "characters.log". The section is
// the package's own file name without extension, so copies of one build under different names
// act as different games. Variants leave out one entry point each. With "CloseHeldBy" set, the
// window closes only once that file beside the package is gone, as a game that finishes
// something first, while messages go on being handled.
#include "Exceptions.h"
#include "GameHost.h"
#include "TAgentCharacter.h"
#include "TIniFile.h"

#include <QFile>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <string>

namespace TestGame {

constexpr int WindowWidth = 300;
constexpr int WindowHeight = 200;
constexpr int GlyphSize = 40;

struct Identity
{
    std::string folder; // with a trailing "/", or empty for a bare file name
    std::string name;   // "Alpha_2" for ".../Alpha_2.bpl"
};

// Read at every call: the file a copy was loaded from decides who it is.
Identity Self()
{
    Dl_info info{};
    const std::string path =
        dladdr(reinterpret_cast<void *>(&Self), &info) && info.dli_fname ? info.dli_fname : "";
    const std::size_t slash = path.rfind('/');
    const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    const std::string file = path.substr(start);
    return {path.substr(0, start), file.substr(0, file.rfind('.'))};
}

std::string Setting(const char *key, const std::string &defaultValue)
{
    const Identity self = Self();
    return TIniFile(self.folder + "testgame.ini").ReadString(self.name, key, defaultValue);
}

bool SettingOn(const char *key)
{
    const Identity self = Self();
    return TIniFile(self.folder + "testgame.ini").ReadBool(self.name, key, false);
}

// One line per event, on disk at once, so a test sees it even if the shell crashes next.
void Log(const char *event)
{
    const Identity self = Self();
    if (std::FILE *log = std::fopen((self.folder + "testgame.log").c_str(), "a")) {
        std::fprintf(log, "%s %s\n", self.name.c_str(), event);
        std::fclose(log);
    }
}

// Which character the shell handed to an entry point, into "characters.log".
void LogCharacter(const char *entryPoint, const TAgentCharacter *character)
{
    const Identity self = Self();
    if (std::FILE *log = std::fopen((self.folder + "characters.log").c_str(), "a")) {
        std::fprintf(log, "%s %s %s\n", self.name.c_str(), entryPoint,
                     character ? (character->Loaded() ? character->Id().c_str() : "(not loaded)") : "(none)");
        std::fclose(log);
    }
}

// Every entry point starts here: logged first, then failing when the settings ask for it.
void Enter(const char *entryPoint)
{
    Log(entryPoint);
    if (Setting("Throw", "") == entryPoint)
        throw Exception("test failure");
}

class Window;
IGameHost *HostForm = nullptr;
Window *OpenWindow = nullptr;

class Window : public QWidget
{
public:
    explicit Window(IGameHost *host) : QWidget(host->HostWidget(), Qt::Window), host_(host)
    {
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(QString::fromStdString(Self().name));
        resize(WindowWidth, WindowHeight);
    }

    ~Window() override
    {
        // The shell's close handshake waits for this.
        host_->Tag = IGameHost::GameClosedTag;
        if (OpenWindow == this)
            OpenWindow = nullptr;
        Log("~window");
    }

private:
    IGameHost *host_;
};

QPixmap Glyph(const std::string &name)
{
    QPixmap glyph(GlyphSize, GlyphSize);
    glyph.fill(Qt::transparent);
    QPainter painter(&glyph);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // A colour of its own per game, so that buttons can be told apart on screen.
    painter.setBrush(QColor::fromHsv(static_cast<int>(std::hash<std::string>{}(name) % 360), 200, 230));
    painter.drawEllipse(2, 2, GlyphSize - 4, GlyphSize - 4);
    return glyph;
}

bool FillButton(char *agentName, char *hint, char *intro, TBitmap *glyph)
{
    Enter("_FillButton");
    const std::string name = Self().name;
    CopyToBuffer(agentName, AgentNameBufferSize, Setting("AgentName", "Peedy"), MaxCharacterNameLength);
    CopyToBuffer(hint, HintBufferSize, Setting("Hint", name), HintBufferSize - 1);
    CopyToBuffer(intro, IntroBufferSize, Setting("Intro", "Intro of " + name), IntroBufferSize - 1);
    *glyph = Glyph(name);
    return true;
}

QWidget *OpenPackForm(IGameHost *hostForm)
{
    Enter("_OpenPackForm");
    HostForm = hostForm;
    OpenWindow = new Window(hostForm);
    OpenWindow->move(hostForm->Width() / 2 - WindowWidth / 2, hostForm->Height() / 2 - WindowHeight / 2);
    OpenWindow->show();
    return OpenWindow;
}

void Startup()
{
    Enter("_Startup");
    if (OpenWindow && SettingOn("CloseSelf")) {
        Window *window = OpenWindow;
        QTimer::singleShot(0, window, [window] { window->close(); });
    }
}

void CloseWhenReleased(Window *window, const std::string &holder)
{
    auto *poll = new QTimer(window);
    QObject::connect(poll, &QTimer::timeout, window, [window, holder] {
        if (!QFile::exists(QString::fromStdString(holder)))
            window->close();
    });
    poll->start(20);
}

void ClosePackForm()
{
    Enter("_ClosePackForm");
    if (HostForm)
        HostForm->AgentBusy = false;
    if (!OpenWindow)
        return;
    const std::string holder = Setting("CloseHeldBy", "");
    if (holder.empty())
        OpenWindow->close();
    else
        CloseWhenReleased(OpenWindow, Self().folder + holder);
}

} // namespace TestGame

#ifndef TESTGAME_WITHOUT_FILLBUTTON
GAMEPLUGIN_EXPORT bool _FillButton(char *agentName, char *hint, char *intro, TBitmap *glyph)
{
    return TestGame::FillButton(agentName, hint, intro, glyph);
}
#endif

#ifndef TESTGAME_WITHOUT_OPENPACKFORM
GAMEPLUGIN_EXPORT QWidget *_OpenPackForm(IGameHost *hostForm, TAgentCharacter *character, std::string)
{
    TestGame::LogCharacter("_OpenPackForm", character);
    return TestGame::OpenPackForm(hostForm);
}
#endif

#ifndef TESTGAME_WITHOUT_STARTUP
GAMEPLUGIN_EXPORT void _Startup(TAgentCharacter *character)
{
    TestGame::LogCharacter("_Startup", character);
    TestGame::Startup();
}
#endif

#ifndef TESTGAME_WITHOUT_CLOSEPACKFORM
GAMEPLUGIN_EXPORT void _ClosePackForm()
{
    TestGame::ClosePackForm();
}
#endif
