#pragma once
// What the agent says and plays in the picture game. Phrases are texts of the voices file,
// section "Voices", each with its built-in default and its own recording in "Agent\".
#include "Variant.h"
#include <string>

namespace PICGAME_NS {

// Built-in text of a phrase key ("1" to "5", "12", "98"); empty for an unknown key.
std::string PhraseDefault(const std::string &key);
// "Agent\02.wav" for "2": the key written with two digits. "98" has no recording (empty).
std::string PhraseRecording(const std::string &key);

struct AgentReaction
{
    const char *animation;
    const char *phraseKey;
};

// The praise for a finished word: a long word (10 characters or more) always gets the big one;
// a shorter one a random animation (animationPick 0..99) and phrase (phrasePick 0..99).
AgentReaction PraiseFor(int wordLength, int animationPick, int phrasePick);
// The animation that goes with the correction of a wrong key (pick 0..99).
const char *CorrectionAnimation(int pick);

inline constexpr const char *CorrectionPhrase = "1";
inline constexpr const char *HintPhrase = "12";
inline constexpr const char *NoWordPhrase = "98";

} // namespace PICGAME_NS
