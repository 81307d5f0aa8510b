#pragma once
// How a typed character is judged against the word on show. Characters are single bytes of
// code page 1257, the system's own text encoding.
#include "Variant.h"
#include <QString>
#include <string>

namespace PICGAME_NS {

// Case conversion within code page 1257; bytes without a case are returned unchanged.
char LowerCase1257(char c);
char UpperCase1257(char c);

// The typed character as it is compared with the word's character at letterPos (1-based).
// Flags: the first letter, and a later letter where the word has a capital 'A'..'Z', compare
// as capitals, every other letter as a small one. Animals: always small letters.
char NormaliseKey(char typed, int letterPos, const std::string &word);

// Whether a normalised character can ever be a right letter in this variant.
bool IsAcceptedLetter(char c);

// A right letter: accepted, and byte for byte the word's character at letterPos.
bool IsRightLetter(char typed, int letterPos, const std::string &word);

// A byte that stands for a character the code page cannot hold: no key produces it (code page
// 1257 leaves it undefined), so it is always a wrong key.
inline constexpr char UnmappableKey = '\x81';

// The queue bytes for a key the window received: its text in code page 1257, one byte per
// character; Backspace, Enter and Escape as 8, 13 and 27 when Qt gives them no text.
std::string KeyBytes(int qtKey, const QString &text);

// The stem of a letter's recorded sound: "1".."5" for õ ä ö ü å in either case, otherwise the
// character itself as written in the word.
std::string LetterSoundStem(char letter);

} // namespace PICGAME_NS
