/*
 * Converts between 8-bit code-page text and Unicode through iconv, with UTF-32LE as the Unicode
 * side. Each byte or character goes through iconv on its own, so one that fails becomes a
 * replacement and the rest still converts. iconvName turns the page into an iconv charset name,
 * and each call opens one Converter for its whole loop.
 */
#include "CodePage.h"

#include <QList>

#include <iconv.h>

namespace {

const char *iconvName(CodePage page)
{
    switch (page) {
    case CodePage::Cyrillic1251:
        return "CP1251";
    case CodePage::Western1252:
        return "CP1252";
    case CodePage::BalticOem775:
        return "CP775";
    case CodePage::Baltic1257:
        break;
    }
    // Baltic1257 and any value not listed in the switch both end here as CP1257.
    return "CP1257";
}

// One conversion descriptor per call: iconv state is not shareable between threads.
class Converter
{
public:
    Converter(const char *to, const char *from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid())
            iconv_close(cd_);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // iconv_open returns (iconv_t)-1 on failure; with no descriptor, every unit becomes the
    // replacement.
    bool valid() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts one unit of `unitSize` bytes; false when the target has no such character.
    bool convert(const char *unit, size_t unitSize, char *out, size_t &outSize)
    {
        char *in = const_cast<char *>(unit);
        size_t inLeft = unitSize;
        size_t outLeft = outSize;
        char *outPtr = out;
        const size_t rc = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
        // Resets the shift state so that each unit converts independently of the one before.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        outSize -= outLeft;
        // Fails unless the whole unit was consumed.
        return rc != static_cast<size_t>(-1) && inLeft == 0;
    }

private:
    iconv_t cd_;
};

} // namespace

// The pages are single-byte, so converting byte by byte (or character by character) lets an
// undefined byte or an unencodable character be replaced without losing the rest.
QString AnsiToUnicode(const std::string &bytes, CodePage page)
{
    Converter cv("UTF-32LE", iconvName(page));
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    for (char byte : bytes) {
        char out[8];
        size_t outSize = sizeof out;
        // Exactly four output bytes means one UTF-32LE code point; for example, byte 0x41 in
        // CP1257 gives 41 00 00 00, which is code 0x41.
        if (cv.valid() && cv.convert(&byte, 1, out, outSize) && outSize == 4) {
            char32_t code = static_cast<unsigned char>(out[0]) | static_cast<unsigned char>(out[1]) << 8 |
                            static_cast<unsigned char>(out[2]) << 16 |
                            static_cast<char32_t>(static_cast<unsigned char>(out[3])) << 24;
            text.append(QString::fromUcs4(&code, 1));
        } else {
            text.append(QChar::ReplacementCharacter);
        }
    }
    return text;
}

std::string UnicodeToAnsi(const QString &text, CodePage page, char replacement)
{
    Converter cv(iconvName(page), "UTF-32LE");
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    // toUcs4 joins surrogate pairs, so each code is a whole character.
    for (const uint code : text.toUcs4()) {
        const char in[4] = {static_cast<char>(code & 0xFF), static_cast<char>((code >> 8) & 0xFF),
                            static_cast<char>((code >> 16) & 0xFF), static_cast<char>((code >> 24) & 0xFF)};
        char out[8];
        size_t outSize = sizeof out;
        // A single-byte page writes exactly one byte, so any other length counts as unencodable.
        if (cv.valid() && cv.convert(in, 4, out, outSize) && outSize == 1)
            bytes.push_back(out[0]);
        else
            bytes.push_back(replacement);
    }
    return bytes;
}
