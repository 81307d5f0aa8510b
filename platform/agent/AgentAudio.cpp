#include "AgentAudio.h"

#include "Modules.h"

#include <QFileInfo>

#include <dlfcn.h>

namespace {
// Beside this library, wherever the program runs from.
std::string libraryPath()
{
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&libraryPath), &info) || !info.dli_fname)
        return {};
    const QString dir = QFileInfo(QFile::decodeName(info.dli_fname)).absolutePath();
    return QFile::encodeName(dir + QStringLiteral("/libtuvila_agent_audio.so")).toStdString();
}

AgentAudio *load()
{
    const std::string path = libraryPath();
    HMODULE module = path.empty() ? nullptr : LoadLibrary(path);
    auto create = reinterpret_cast<AgentAudioFactory>(GetProcAddress(module, TUVILA_AGENT_AUDIO_FACTORY));
    return create ? create() : nullptr;
}
} // namespace

AgentAudio *AgentAudio::Instance()
{
    // Never unloaded nor deleted: players and synthesisers may outlive any owner we could name.
    static AgentAudio *const audio = load();
    return audio;
}
