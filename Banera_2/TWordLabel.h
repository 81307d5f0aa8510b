#pragma once
// The label under the picture. It holds the system's 8-bit text and shows it through the code
// page of its font's character set, as the fonts of the original platform did: the OEM set (255)
// reads the bytes in the OEM page, the Baltic set (186) in code page 1257.
#include "Variant.h"
#include <QLabel>
#include <string>

namespace PICGAME_NS {

class TWordLabel : public QLabel
{
public:
    static constexpr int BalticCharset = 186;
    static constexpr int OemCharset = 255;

    explicit TWordLabel(QWidget *parent = nullptr);

    void SetText(const std::string &text);
    const std::string &Text() const { return text_; }

    void SetCharset(int charset);
    int Charset() const { return charset_; }

private:
    void showText();

    std::string text_;
    int charset_ = BalticCharset;
};

} // namespace PICGAME_NS
