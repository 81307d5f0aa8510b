#pragma once
// A private PulseAudio server with one null sink, for tests that need a real sound device on a
// machine that may have none. It runs in a temporary runtime folder of its own and goes with
// this object; the process's PULSE_SERVER points at it and PULSE_COOKIE at its cookie, so make
// the sandbox before the application object (Qt connects to the sound server once, at first use).
//
//   int main(int argc, char **argv)
//   {
//       PulseSandbox pulse;
//       QApplication app(argc, argv);
//       ...                              // if (!pulse.Running()) QSKIP(pulse.Problem())
//   }
#include <QByteArray>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

class PulseSandbox
{
public:
    PulseSandbox();
    ~PulseSandbox();
    PulseSandbox(const PulseSandbox &) = delete;
    PulseSandbox &operator=(const PulseSandbox &) = delete;

    bool Running() const { return problem_.isEmpty(); }
    // Why the server is not running, for a skip message.
    const char *Problem() const { return problem_.constData(); }
    // "unix:<socket>", the PULSE_SERVER of Environment().
    QString Server() const { return server_; }
    // The environment of this process with PULSE_SERVER and PULSE_COOKIE set: for programs a
    // test starts.
    QProcessEnvironment Environment() const;

private:
    bool start();
    bool answers() const;
    QString cookie() const;

    QTemporaryDir dir_;
    QProcess daemon_;
    QString server_;
    QByteArray problem_;
};
