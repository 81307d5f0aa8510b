#pragma once
// The contract between the shell and its game plug-ins. Both sides build against this header:
// the shell's main form implements IGameHost, every plug-in exports the GamePlugin entry points.
#include <QEvent>
#include <QPixmap>
#include <QWidget>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <string>
#include <type_traits>

class TAgentCharacter;

// What a game may use of the shell's main form.
class IGameHost
{
public:
    static constexpr int ShellReadyTag = 100;
    static constexpr int GameClosedTag = 999;

    // The shell form itself: owner of the game window; its width and height centre that window.
    virtual QWidget *HostWidget() = 0;
    int Width() { return HostWidget()->width(); }
    int Height() { return HostWidget()->height(); }

    // ShellReadyTag normally; a game window's destructor writes GameClosedTag as its first step.
    int Tag = ShellReadyTag;

    // The agent wait: store AwaitedRequestId first, then raise AgentBusy; the shell lowers the
    // flag when that request completes. Both are touched by the picture games' worker thread.
    std::atomic<bool> AgentBusy{false};
    std::atomic<int> AwaitedRequestId{0};

    // The shell's close button; a game disables it around its own handling of a key or praise.
    QWidget *BClose = nullptr;

protected:
    IGameHost() = default;
    virtual ~IGameHost() = default;
};

// Window message numbers of the original platform, carried as Qt event types.
constexpr int WM_USER = 0x0400;
constexpr int WM_GAMECLOSED = WM_USER + 5;
inline QEvent::Type GameClosedEventType() { return static_cast<QEvent::Type>(QEvent::User + WM_GAMECLOSED); }

// Buffers of _FillButton, each with room for the text and its terminating zero.
constexpr std::size_t AgentNameBufferSize = 32;
constexpr std::size_t HintBufferSize = 200;
constexpr std::size_t IntroBufferSize = 500;
// The shell forms "<name>.acs" from the agent name, which must fit in 31 characters.
constexpr std::size_t MaxCharacterNameLength = 27;

using TBitmap = QPixmap;

// Copies text into a buffer of `size` bytes, cut so that the terminating zero always fits.
inline void CopyToBuffer(char *buffer, std::size_t size, const std::string &text, std::size_t maxLength)
{
    std::size_t n = text.size();
    if (n > maxLength)
        n = maxLength;
    if (n + 1 > size)
        n = size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// The GamePlugin entry points, exported under these plain names (extern "C").
extern "C" {
using FillButtonFn = bool (*)(char *agentName, char *hint, char *intro, TBitmap *glyph);
using OpenPackFormFn = QWidget *(*)(IGameHost *hostForm, TAgentCharacter *character, std::string programFolder);
using StartupFn = void (*)(TAgentCharacter *character);
using ClosePackFormFn = void (*)();
}

#define GAMEPLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

// The shell reaches the entry points by name only; a plug-in, or a test linking one, places this
// after its declarations so that a signature drifting from the types above fails the build.
#define GAMEPLUGIN_CHECK_ENTRY_POINTS()                                                                      \
    static_assert(std::is_same_v<decltype(&_FillButton), FillButtonFn>, "_FillButton");                      \
    static_assert(std::is_same_v<decltype(&_OpenPackForm), OpenPackFormFn>, "_OpenPackForm");                \
    static_assert(std::is_same_v<decltype(&_Startup), StartupFn>, "_Startup");                               \
    static_assert(std::is_same_v<decltype(&_ClosePackForm), ClosePackFormFn>, "_ClosePackForm")
