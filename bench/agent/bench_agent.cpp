// How much of one processor core a character costs: shown and idle, speaking, and animating.
// Runs offscreen without sound; each phase lasts the given seconds (default 10).
#include "TAgentCharacter.h"
#include "TAgentCharacters.h"
#include "TMSAgent.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

// CPU time of the whole process, all threads included.
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Monotonic wall time, unaffected by clock changes.
double wallSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec + t.tv_nsec / 1e9;
}

// Runs the event loop for the phase, calling `feed` whenever the character has finished a request.
double measure(TMSAgent &agent, TAgentCharacter *character, int seconds, const std::function<void()> &feed)
{
    // Stays an empty connection when there is no feed, and disconnecting it then does nothing.
    QMetaObject::Connection c;
    if (feed)
        c = QObject::connect(&agent, &TMSAgent::RequestComplete, [&](int id, int) {
            // Only the completion of the character's current request starts the next one, so
            // requests follow one after another.
            if (id == character->CurrentRequestId())
                feed();
        });
    // The first request is queued before the clocks are read.
    if (feed)
        feed();
    const double cpu0 = cpuSeconds();
    const double wall0 = wallSeconds();
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    QObject::disconnect(c);
    // Stops what the phase left running so that it does not spill into the next phase.
    character->StopAll();
    // The share of one core: 0.5 s of CPU over 10 s of wall time gives 5.0.
    return 100.0 * (cpuSeconds() - cpu0) / (wallSeconds() - wall0);
}

} // namespace

int main(int argc, char **argv)
{
    // Offscreen unless the caller chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    TMSAgent::SetAudioEnabled(false);
    TMSAgent::SetCharacterFolder(CHARS_SOURCE_DIR);
    TMSAgent agent;
    agent.SetConnected(true);
    std::printf("CPU of one core, %d s per phase, platform %s\n", seconds, qPrintable(app.platformName()));
    for (const char *name : {"peedy", "robby"}) {
        if (agent.Characters()->Load(name, std::string(name) + ".acs") != 0) {
            std::fprintf(stderr, "cannot load %s\n", name);
            return 1;
        }
        // Index 0 holds this character because the previous one is unloaded at the end of each
        // turn.
        TAgentCharacter *c = agent.Characters()->Character(0);
        c->MoveToXY(300, 200, 0, true);
        const double idle = measure(agent, c, seconds, nullptr);
        const double speaking = measure(agent, c, seconds, [c] {
            c->Speak("Tere, kas hakkame mängima? Väga tubli. See oli raske sõna.");
        });
        int next = 0;
        const double playing = measure(agent, c, seconds, [c, &next] {
            const char *moves[] = {"Greet", "Read", "Congratulate", "Pleased", "DontRecognize"};
            // Cycles through the five moves: the sixth call plays "Greet" again.
            c->Play(moves[next++ % 5]);
        });
        std::printf("%-6s idle %5.2f %%   speaking %5.2f %%   animating %5.2f %%\n", name, idle, speaking, playing);
        agent.Characters()->Unload(c);
    }
    return 0;
}
