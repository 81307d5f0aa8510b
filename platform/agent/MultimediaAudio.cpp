/*
 * Implements the agent's audio interface: it reports whether any audio output device exists, makes
 * players, and makes a speech engine only when synthesis was built in.
 */
#include "MultimediaAudio.h"

#include "SpeechSynth.h"
#include "VoiceOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>

bool MultimediaAudio::OutputAvailable()
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

std::unique_ptr<VoicePlayer> MultimediaAudio::NewPlayer()
{
    return std::make_unique<VoiceOutput>();
}

std::unique_ptr<SpeechEngine> MultimediaAudio::NewSpeechEngine()
{
    if (!SpeechSynth::Available())
        return nullptr;
    return std::make_unique<SpeechSynth>();
}

extern "C" __attribute__((visibility("default"))) AgentAudio *TuvilaAgentAudioCreate()
{
    // A function-local static, so every call returns the same object.
    static MultimediaAudio audio;
    return &audio;
}
