/*
 * Maps random draws and the answer counts to the agent's reactions; each phrase pairs a voices key
 * with its built-in text.
 */
#include "Reactions.h"

namespace Calcform {

namespace {
constexpr Phrase C3{"C3", "Sa arvutad juba nagu mina!"};
constexpr Phrase C4{"C4", "Mitte ühtegi vale vastust!"};
constexpr Phrase C5{"C5", "Tubli! Sul läheb päris hästi."};
constexpr Phrase C6{"C6", "Õige! Mõtle hästi iga tehte juures."};
constexpr Phrase C7{"C7", "Väga hea!"};
constexpr Phrase C8{"C8", "Õige! Lahendame edasi."};
} // namespace

const char *PraiseAnimation(int r)
{
    if (r < 33)
        return "Pleased";
    return r <= 65 ? "Surprised" : "Acknowledge";
}

// Branches are tried in order. With e = 30, 12 correct and 0 wrong the result is C3. With e = 30
// and 6 wrong it is C6. Any e of 75 or more that reaches the C8 test gives C8.
const Phrase &PraisePhrase(int e, int correctCount, int wrongCount)
{
    const bool flawlessRun = wrongCount == 0 && correctCount > 10;
    if (e >= 25 && e < 60 && flawlessRun)
        return C3;
    if (e < 25 && flawlessRun)
        return C4;
    if (e < 25 && correctCount > wrongCount)
        return C5;
    if (e >= 25 && e < 50 && wrongCount > 5)
        return C6;
    if (e >= 75)
        return C8;
    return C7;
}

const char *NotANumberAnimation(int r)
{
    return r <= 50 ? "DontRecognize" : "Decline";
}

} // namespace Calcform
