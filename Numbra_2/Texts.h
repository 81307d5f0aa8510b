#pragma once
// The game's texts: keys of the labels and voices files with their built-in Estonian defaults,
// and the recordings that go with the spoken ones.
#include <string>

namespace Calcform {

// A UTF-8 literal as the system's 8-bit text (code page 1257).
std::string Ansi(const char *utf8);

struct Phrase
{
    const char *key;   // voices key, also the recording's name: "Agent\<key>.wav"
    const char *deflt; // UTF-8
};

inline constexpr Phrase Instruction{"C1", "Sisesta õige arv."};
inline constexpr Phrase WrongAnswer{"C9", "Vale vastus. Mõtle veel."};
inline constexpr Phrase NotANumber{"M103", "See ei ole number. Proovi veelkord."};

inline constexpr const char *GameId = "Numbra_2";
inline constexpr const char *IntroDefault = "Vaatame, kas sa arvutada oskad.";
inline constexpr const char *AgentName = "Robby";
inline constexpr const char *HintKey = "25";
inline constexpr const char *HintDefault = "Arvutamine";
inline constexpr const char *CorrectCaptionKey = "27";
inline constexpr const char *CorrectCaptionDefault = "ÕIGED";
inline constexpr const char *WrongCaptionKey = "28";
inline constexpr const char *WrongCaptionDefault = "VALED";

} // namespace Calcform
