#include "TIniFile.h"

#include "Exceptions.h"
#include "FileSave.h"
#include "Paths.h"
#include "RegularFile.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

// The file is parsed afresh on every call, as the profile functions do: a line "[name]" opens a
// section (the name ends at "]" or at the line end), a line "key=value" is a key, a line starting with ";" is
// a comment, anything else is passed over. Names and values are trimmed of blanks; of duplicate sections or
// keys the first one counts. Writes edit the text in place, so lines, comments and order stay as they were.

namespace {

// Trimmed as the class library's Trim does: the space and every control byte. Bytes of the code
// page's upper half are letters.
bool isBlank(char c)
{
    return static_cast<unsigned char>(c) <= ' ';
}

std::string trimmed(const char *begin, const char *end)
{
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    return std::string(begin, end);
}

std::string trimmed(const std::string &text)
{
    return trimmed(text.data(), text.data() + text.size());
}

// ASCII letters only, whatever the locale: the names are code page 1257 bytes.
bool sameName(const std::string &a, const std::string &b)
{
    auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return fold(static_cast<unsigned char>(x)) == fold(static_cast<unsigned char>(y));
           });
}

// A key line or section line would be cut in two by a line break inside a name or value.
std::string oneLine(std::string text)
{
    for (char &c : text) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return text;
}

// Where a key lives in the text, or where it would go.
struct Location
{
    bool sectionFound = false;
    bool keyFound = false;
    size_t insertAt = 0;  // after the last non-blank line of the section
    size_t lineBegin = 0; // the key's line, without its line end
    size_t lineEnd = 0;
    std::string keyName; // as the file spells it
    std::string value;
};

// One line of the text: [begin, end) without its line end; `first` is its first non-blank byte.
struct Line
{
    size_t begin, first, end, next;
};

Line lineAt(const std::string &text, size_t begin)
{
    const char *data = text.data();
    const auto *newline = static_cast<const char *>(std::memchr(data + begin, '\n', text.size() - begin));
    Line line{begin, begin, newline ? static_cast<size_t>(newline - data) : text.size(), 0};
    line.next = newline ? line.end + 1 : line.end;
    if (line.end > begin && data[line.end - 1] == '\r')
        --line.end;
    while (line.first < line.end && isBlank(data[line.first]))
        ++line.first;
    return line;
}

Location locate(const std::string &text, const std::string &section, const std::string &key)
{
    Location loc;
    const char *data = text.data();
    for (size_t at = 0; at < text.size();) {
        const Line line = lineAt(text, at);
        at = line.next;
        if (line.first == line.end || data[line.first] == ';')
            continue;
        if (data[line.first] == '[') {
            if (loc.sectionFound)
                break;
            const auto *close =
                static_cast<const char *>(std::memchr(data + line.first, ']', line.end - line.first));
            loc.sectionFound =
                sameName(trimmed(data + line.first + 1, close ? close : data + line.end), section);
            loc.insertAt = line.next;
            continue;
        }
        if (!loc.sectionFound)
            continue;
        loc.insertAt = line.next;
        const auto *equals =
            static_cast<const char *>(std::memchr(data + line.first, '=', line.end - line.first));
        if (equals && sameName(trimmed(data + line.first, equals), key)) {
            loc.keyFound = true;
            loc.lineBegin = line.begin;
            loc.lineEnd = line.end;
            loc.keyName = trimmed(data + line.first, equals);
            loc.value = trimmed(equals + 1, data + line.end);
            break;
        }
    }
    return loc;
}

// New lines follow the file's own convention; a new file gets the classic CR LF.
std::string lineEnding(const std::string &text)
{
    const size_t newline = text.find('\n');
    if (newline == std::string::npos || (newline > 0 && text[newline - 1] == '\r'))
        return "\r\n";
    return "\n";
}

bool endsLine(const std::string &text, size_t at)
{
    return at == 0 || text[at - 1] == '\n';
}

std::string unquoted(const std::string &value)
{
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Anything but a regular file reads as a missing one.
bool readAll(const QString &fileName, std::string &text)
{
    QFile file;
    if (!OpenRegularFile(file, fileName))
        return false;
    text = file.readAll().toStdString();
    return true;
}

// Puts one key into the text in place, as a write of that key alone would.
void setValue(std::string &text, const TIniFile::Value &value)
{
    const std::string sectionName = trimmed(oneLine(value.section));
    const std::string keyName = trimmed(oneLine(value.key));
    const std::string eol = lineEnding(text);
    const Location loc = locate(text, sectionName, keyName);
    if (loc.keyFound) {
        text.replace(loc.lineBegin, loc.lineEnd - loc.lineBegin, loc.keyName + '=' + oneLine(value.value));
    } else if (loc.sectionFound) {
        const std::string line = keyName + '=' + oneLine(value.value) + eol;
        text.insert(loc.insertAt, endsLine(text, loc.insertAt) ? line : eol + line);
    } else {
        if (!endsLine(text, text.size()))
            text += eol;
        text += '[' + sectionName + ']' + eol + keyName + '=' + oneLine(value.value) + eol;
    }
}

std::function<void(const std::string &, bool)> writeHook;

} // namespace

TIniFile::TIniFile(const std::string &fileName) : fileName_(fileName) {}

std::string TIniFile::ReadString(const std::string &section, const std::string &key,
                                 const std::string &defaultValue) const
{
    std::string text;
    if (!readAll(QtFileName(fileName_), text))
        return defaultValue;
    const Location loc = locate(text, trimmed(section), trimmed(key));
    return loc.keyFound ? unquoted(loc.value) : defaultValue;
}

int TIniFile::ReadInteger(const std::string &section, const std::string &key, int defaultValue) const
{
    return StrToIntDef(trimmed(ReadString(section, key, std::string())), defaultValue);
}

bool TIniFile::ReadBool(const std::string &section, const std::string &key, bool defaultValue) const
{
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string &section, const std::string &key, const std::string &value)
{
    WriteValues({{section, key, value}});
}

void TIniFile::WriteValues(const std::vector<Value> &values)
{
    const QString fileName = QtFileName(fileName_);
    std::string text;
    if (QFileInfo::exists(fileName) && !readAll(fileName, text))
        throw EIniFileException("Unable to write to " + fileName_);
    for (const Value &value : values)
        setValue(text, value);
    if (writeHook)
        writeHook(fileName_, false);
    if (!SaveFile(fileName, text))
        throw EIniFileException("Unable to write to " + fileName_);
    if (writeHook)
        writeHook(fileName_, true);
}

void TIniFile::SetWriteHook(std::function<void(const std::string &fileName, bool done)> hook)
{
    writeHook = std::move(hook);
}

void TIniFile::WriteInteger(const std::string &section, const std::string &key, int value)
{
    WriteString(section, key, IntToStr(value));
}

void TIniFile::WriteBool(const std::string &section, const std::string &key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

bool TIniFile::SectionExists(const std::string &section) const
{
    std::string text;
    return readAll(QtFileName(fileName_), text) && locate(text, trimmed(section), std::string()).sectionFound;
}

bool TIniFile::ValueExists(const std::string &section, const std::string &key) const
{
    std::string text;
    return readAll(QtFileName(fileName_), text) && locate(text, trimmed(section), trimmed(key)).keyFound;
}
