#include "TWordLabel.h"

#include "CodePage.h"

namespace PICGAME_NS {

namespace {

CodePage pageOfCharset(int charset)
{
    switch (charset) {
    case 0: // the Western set
        return CodePage::Western1252;
    case 204: // Cyrillic
        return CodePage::Cyrillic1251;
    case TWordLabel::OemCharset:
        return CodePage::BalticOem775;
    }
    return CodePage::Baltic1257; // the Baltic set, the default set and any the system has no page for
}

} // namespace

TWordLabel::TWordLabel(QWidget *parent) : QLabel(parent) {}

void TWordLabel::SetText(const std::string &text)
{
    text_ = text;
    showText();
}

void TWordLabel::SetCharset(int charset)
{
    charset_ = charset;
    showText();
}

void TWordLabel::showText()
{
    setText(AnsiToUnicode(text_, pageOfCharset(charset_)));
}

} // namespace PICGAME_NS
