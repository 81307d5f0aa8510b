#include "KeyRules.h"

#include "CodePage.h"

#include <Qt>

namespace PICGAME_NS {

namespace {

unsigned char byte(char c)
{
    return static_cast<unsigned char>(c);
}

// Code page 1257 puts its capitals at 0xC0..0xDE (but 0xD7 is the multiplication sign) and
// three more at 0xA8, 0xAA and 0xAF; each small letter lies 0x20 (or 0x10) above its capital.
bool isUpper1257(unsigned char b)
{
    return (b >= 'A' && b <= 'Z') || (b >= 0xC0 && b <= 0xDE && b != 0xD7) || b == 0xA8 || b == 0xAA ||
           b == 0xAF;
}

bool isLower1257(unsigned char b)
{
    return (b >= 'a' && b <= 'z') || (b >= 0xE0 && b <= 0xFE && b != 0xF7) || b == 0xB8 || b == 0xBA ||
           b == 0xBF;
}

// Distance between a capital and its small letter, for either of the two.
int caseDistance(unsigned char b)
{
    return b >= 0x80 && b < 0xC0 ? 0x10 : 0x20;
}

bool isEstonianLetter(unsigned char b)
{
    switch (b) {
    case 0xF5: // õ
    case 0xE4: // ä
    case 0xF6: // ö
    case 0xFC: // ü
    case 0xE5: // å
        return true;
    }
    return false;
}

} // namespace

char LowerCase1257(char c)
{
    const unsigned char b = byte(c);
    return isUpper1257(b) ? static_cast<char>(b + caseDistance(b)) : c;
}

char UpperCase1257(char c)
{
    const unsigned char b = byte(c);
    if (!isLower1257(b))
        return c;
    return static_cast<char>(b - caseDistance(b));
}

char NormaliseKey(char typed, int letterPos, const std::string &word)
{
    const char lower = LowerCase1257(typed);
    if (AnimalVariant)
        return lower;
    const bool withinWord = letterPos >= 1 && letterPos <= static_cast<int>(word.size());
    const char wanted = withinWord ? word[letterPos - 1] : '\0';
    if (letterPos == 1 || (wanted >= 'A' && wanted <= 'Z'))
        return UpperCase1257(lower);
    return lower;
}

bool IsAcceptedLetter(char c)
{
    const unsigned char b = byte(c);
    if (b >= 'a' && b <= 'z')
        return true;
    if (isEstonianLetter(b))
        return true;
    if (AnimalVariant)
        return b == ' ';
    return (b >= 'A' && b <= 'Z') || isEstonianLetter(static_cast<unsigned char>(b + 0x20));
}

bool IsRightLetter(char typed, int letterPos, const std::string &word)
{
    if (letterPos < 1 || letterPos > static_cast<int>(word.size()))
        return false;
    const char key = NormaliseKey(typed, letterPos, word);
    return IsAcceptedLetter(key) && key == word[letterPos - 1];
}

std::string KeyBytes(int qtKey, const QString &text)
{
    // Delete gives text on X11 but typed no character on the system's own platform.
    if (qtKey == Qt::Key_Delete)
        return std::string();
    if (text.isEmpty()) {
        switch (qtKey) {
        case Qt::Key_Backspace:
            return std::string(1, '\x08');
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return std::string(1, '\x0D');
        case Qt::Key_Escape:
            return std::string(1, '\x1B');
        }
        return std::string();
    }
    return UnicodeToAnsi(text, CodePage::Baltic1257, UnmappableKey);
}

std::string LetterSoundStem(char letter)
{
    switch (byte(LowerCase1257(letter))) {
    case 0xF5:
        return "1";
    case 0xE4:
        return "2";
    case 0xF6:
        return "3";
    case 0xFC:
        return "4";
    case 0xE5:
        return "5";
    }
    return std::string(1, letter);
}

} // namespace PICGAME_NS
