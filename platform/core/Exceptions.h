#pragma once
// The exception hierarchy the system's code throws and catches. Messages are 8-bit text
// in code page 1257, like every other text inside the system.
#include "CoreExport.h"
#include <stdexcept>
#include <string>

class TUVILA_CORE_EXPORT Exception : public std::exception
{
public:
    explicit Exception(std::string message);
    ~Exception() override;
    const std::string &Message() const { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

// The silent exception: it unwinds like any other but the standard display shows nothing.
class TUVILA_CORE_EXPORT EAbort : public Exception
{
public:
    EAbort();
    ~EAbort() override;
};

class TUVILA_CORE_EXPORT EConvertError : public Exception
{
public:
    using Exception::Exception;
    ~EConvertError() override;
};

class TUVILA_CORE_EXPORT EIniFileException : public Exception
{
public:
    using Exception::Exception;
    ~EIniFileException() override;
};

class TUVILA_CORE_EXPORT EPackageError : public Exception
{
public:
    using Exception::Exception;
    ~EPackageError() override;
};

// Raises EAbort.
[[noreturn]] TUVILA_CORE_EXPORT void Abort();

// Decimal with optional sign, or hexadecimal after "0x"/"$"; anything else raises
// EConvertError "'<text>' is not a valid integer value".
TUVILA_CORE_EXPORT int StrToInt(const std::string &text);
TUVILA_CORE_EXPORT int StrToIntDef(const std::string &text, int defaultValue);
TUVILA_CORE_EXPORT std::string IntToStr(int value);
// printf-style formatting into an 8-bit string.
TUVILA_CORE_EXPORT std::string Format(const char *format, ...) __attribute__((format(printf, 1, 2)));
