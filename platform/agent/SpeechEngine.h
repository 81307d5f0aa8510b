#pragma once
// Turns a phrase into a recording off the GUI thread; the handler is called on the GUI thread.
#include <QString>
#include <functional>

class SpeechEngine
{
public:
    using ReadyHandler = std::function<void(int token, const QString &wavFile, int durationMs)>;

    virtual ~SpeechEngine() = default;
    virtual void SetReadyHandler(ReadyHandler handler) = 0;
    virtual void Request(int token, const QString &text) = 0;
    // Drops a request that is still waiting or abandons the one being synthesised.
    virtual void Cancel(int token) = 0;
};
