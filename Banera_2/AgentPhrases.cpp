/*
 * Maps phrase keys to built-in texts and recording paths, and picks the praise and correction
 * animations from random numbers the caller draws.
 */
#include "AgentPhrases.h"

#include <map>

namespace PICGAME_NS {

std::string PhraseDefault(const std::string &key)
{
    static const std::map<std::string, std::string> defaults = {
        {"1", "Vale klahv. Proovi veelkord."},
        {"2", "V\xE4ga tubli. See oli raske s\xF5na. V\xF5ib-olla j\xE4rgmine on lihtsam."},
        {"3", "Tubli. N\xFC\xFC\x64 proovi j\xE4rgmine pilt \xE4ra arvata"},
        {"4", "V\xE4ga hea. M\xE4ngime edasi."},
        {"5", "\xD5ige. Vaatame, mis j\xE4rgmise pildi peal on."},
        {"12", "Ma aitan natuke. J\xE4rgmine t\xE4ht on ..."},
        {"98", "Ei leidnud pilti number: "},
    };
    const auto found = defaults.find(key);
    return found == defaults.end() ? std::string() : found->second;
}

std::string PhraseRecording(const std::string &key)
{
    if (key == NoWordPhrase)
        return std::string();
    // Keys shorter than two characters get a leading zero, so "12" gives "Agent\12.wav" and an
    // empty key gives "Agent\0.wav".
    return "Agent\\" + std::string(key.size() < 2 ? "0" : "") + key + ".wav";
}

AgentReaction PraiseFor(int wordLength, int animationPick, int phrasePick)
{
    if (wordLength >= 10)
        return {"Congratulate", "2"};
    // Animation picks 0..24 give Pleased, 25..49 Surprised and 50 and above Acknowledge; phrase
    // picks 0..24 give "3", 25..74 "4" and 75 and above "5", so picks 30 and 80 give Surprised
    // with "5".
    const char *animation = animationPick < 25 ? "Pleased" : animationPick < 50 ? "Surprised" : "Acknowledge";
    const char *phrase = phrasePick < 25 ? "3" : phrasePick < 75 ? "4" : "5";
    return {animation, phrase};
}

const char *CorrectionAnimation(int pick)
{
    // Picks 0..50, which is 51 of 100, give DontRecognize and 51..99 give Decline.
    return pick <= 50 ? "DontRecognize" : "Decline";
}

} // namespace PICGAME_NS
