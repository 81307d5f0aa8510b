#pragma once
// How the agent reacts to an answer: animations and praise chosen by random draws of 0 .. 99.
#include "Texts.h"

namespace Calcform {

// Before a praise: "Pleased", "Surprised" or "Acknowledge".
const char *PraiseAnimation(int r);
// The praise "C3" … "C8"; the counts are those before this answer. Rarer praises need a run of
// correct answers without a mistake; after many mistakes the encouraging one comes up.
const Phrase &PraisePhrase(int e, int correctCount, int wrongCount);
// Before the reply to a key that is not a digit: "DontRecognize" or "Decline".
const char *NotANumberAnimation(int r);

} // namespace Calcform
