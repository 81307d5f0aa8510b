#include "Exceptions.h"

#include <cstdarg>
#include <cstdio>

// Out-of-line destructors anchor the type information in this library, so a plug-in and the
// shell see one and the same class.
Exception::Exception(std::string message) : message_(std::move(message)) {}
Exception::~Exception() = default;

EAbort::EAbort() : Exception("Operation aborted") {}
EAbort::~EAbort() = default;

EConvertError::~EConvertError() = default;
EIniFileException::~EIniFileException() = default;
EPackageError::~EPackageError() = default;

void Abort()
{
    throw EAbort();
}

namespace {

// Only spaces and tabs may stand before the number; any other control byte, like a blank after
// it, makes the text no number. Values from the settings file come here trimmed already.
bool isLeadingBlank(char c)
{
    return c == ' ' || c == '\t';
}

int digitValue(char c, int base)
{
    int v = -1;
    if (c >= '0' && c <= '9')
        v = c - '0';
    else if (c >= 'a' && c <= 'f')
        v = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
        v = c - 'A' + 10;
    return v < base ? v : -1;
}

// Leading blanks and a sign are accepted as the runtime library did; hexadecimal may use all
// 32 bits ("$FFFFFFFF" is -1), decimal must fit an int.
bool parseInt(const std::string &text, int &result)
{
    size_t i = 0;
    while (i < text.size() && isLeadingBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int base = 10;
    if (i < text.size() && text[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i == text.size())
        return false;
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        int d = digitValue(text[i], base);
        if (d < 0)
            return false;
        value = value * base + d;
        if (value > 0xFFFFFFFFull)
            return false;
    }
    if (base == 16) {
        auto bits = static_cast<unsigned>(value);
        result = static_cast<int>(negative ? 0u - bits : bits);
        return true;
    }
    const unsigned long long limit = negative ? 2147483648ull : 2147483647ull;
    if (value > limit)
        return false;
    result = negative ? static_cast<int>(-static_cast<long long>(value)) : static_cast<int>(value);
    return true;
}

} // namespace

int StrToInt(const std::string &text)
{
    int value = 0;
    if (!parseInt(text, value))
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

int StrToIntDef(const std::string &text, int defaultValue)
{
    int value = 0;
    return parseInt(text, value) ? value : defaultValue;
}

std::string IntToStr(int value)
{
    return std::to_string(value);
}

std::string Format(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string result;
    if (length > 0) {
        result.resize(static_cast<size_t>(length) + 1);
        std::vsnprintf(result.data(), result.size(), format, args);
        result.resize(static_cast<size_t>(length));
    }
    va_end(args);
    return result;
}
