#pragma once
// INI profile file in the manner of the classic profile functions: the object holds only the
// file name; every read looks at the file as it is now and every write changes it at once.
// Section and key names match without regard to case; values are 8-bit bytes (code page 1257).
#include "CoreExport.h"
#include <functional>
#include <string>
#include <vector>

class TUVILA_CORE_EXPORT TIniFile
{
public:
    explicit TIniFile(const std::string &fileName);

    const std::string &FileName() const { return fileName_; }

    // Missing file or key: the default; a key present with an empty value: the empty text.
    std::string ReadString(const std::string &section, const std::string &key,
                           const std::string &defaultValue) const;
    // Missing, empty or not an integer: the default. Optional sign; "0x" and "$" are hexadecimal.
    int ReadInteger(const std::string &section, const std::string &key, int defaultValue) const;
    bool ReadBool(const std::string &section, const std::string &key, bool defaultValue) const;

    // One key per write; creates the file or section when missing. Raises EIniFileException
    // ("Unable to write to <file>") when the file cannot be written.
    void WriteString(const std::string &section, const std::string &key, const std::string &value);
    void WriteInteger(const std::string &section, const std::string &key, int value);
    void WriteBool(const std::string &section, const std::string &key, bool value);

    struct Value
    {
        std::string section, key, value;
    };
    // The writes of as many WriteString calls, in this order, with one read and one replace of
    // the file: afterwards it holds all of them or, when the write is refused or the program is
    // killed, none. In a folder that takes no new file a writable file is rewritten in place
    // instead, as the key-by-key writes always could.
    void WriteValues(const std::vector<Value> &values);

    // For tests: runs with the file's name right before a write changes the file (done false)
    // and right after (done true). Null removes it.
    static void SetWriteHook(std::function<void(const std::string &fileName, bool done)> hook);

    bool SectionExists(const std::string &section) const;
    bool ValueExists(const std::string &section, const std::string &key) const;

private:
    std::string fileName_;
};
