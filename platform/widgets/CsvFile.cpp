#include "CsvFile.h"

#include <csv.h>

#include <new>
#include <stdexcept>

namespace {

struct ParseState
{
    CsvRows rows;
    CsvRow row;
};

void endField(void *field, size_t length, void *data)
{
    auto *state = static_cast<ParseState *>(data);
    state->row.emplace_back(field ? static_cast<const char *>(field) : "", field ? length : 0);
}

void endRow(int, void *data)
{
    auto *state = static_cast<ParseState *>(data);
    state->rows.push_back(std::move(state->row));
    state->row.clear();
}

// Blanks around an unquoted field belong to the field: the bytes of a cell never change.
int noSpace(unsigned char)
{
    return 0;
}

// What CSV readers trim around an unquoted field (libcsv's default: space and tab). A field with
// one at an end is quoted, so that such a reader keeps it too.
bool trimmedByReaders(char c)
{
    return c == CSV_SPACE || c == CSV_TAB;
}

bool needsQuotes(const std::string &field, char delimiter)
{
    if (!field.empty() && (trimmedByReaders(field.front()) || trimmedByReaders(field.back())))
        return true;
    return field.find_first_of(std::string{delimiter, '"', '\r', '\n'}) != std::string::npos;
}

std::string quoted(const std::string &field)
{
    const size_t size = csv_write2(nullptr, 0, field.data(), field.size(), '"');
    std::string out(size, '\0');
    csv_write2(out.data(), out.size(), field.data(), field.size(), '"');
    return out;
}

// Whether the text ends inside a quoted field, read as the parser reads it: a quote opens a
// quoted field only as the field's first byte; in there two quotes in a row stand for one, and a
// quote followed by the delimiter or a line end closes it.
bool endsInsideQuotes(const std::string &text, char delimiter)
{
    enum { FieldStart, Unquoted, Quoted, QuoteInQuoted } state = FieldStart;
    for (const char c : text) {
        const bool fieldEnd = c == delimiter || c == '\r' || c == '\n';
        switch (state) {
        case FieldStart:
            state = c == '"' ? Quoted : fieldEnd ? FieldStart : Unquoted;
            break;
        case Unquoted:
            state = fieldEnd ? FieldStart : Unquoted;
            break;
        case Quoted:
            state = c == '"' ? QuoteInQuoted : Quoted;
            break;
        case QuoteInQuoted:
            state = fieldEnd ? FieldStart : Quoted;
            break;
        }
    }
    return state == Quoted;
}

class Parser
{
public:
    explicit Parser(char delimiter)
    {
        if (csv_init(&parser_, 0) != 0)
            throw std::bad_alloc();
        csv_set_delim(&parser_, static_cast<unsigned char>(delimiter));
        csv_set_space_func(&parser_, noSpace);
    }
    ~Parser() { csv_free(&parser_); }
    Parser(const Parser &) = delete;
    Parser &operator=(const Parser &) = delete;

    CsvRows parse(const std::string &text)
    {
        ParseState state;
        if (csv_parse(&parser_, text.data(), text.size(), endField, endRow, &state) != text.size() ||
            csv_fini(&parser_, endField, endRow, &state) != 0)
            throw std::runtime_error(csv_strerror(csv_error(&parser_)));
        return std::move(state.rows);
    }

private:
    csv_parser parser_{};
};

} // namespace

// A quoted field still open at the end would have swallowed every line after its quote.
CsvRows ParseCsv(const std::string &text, char delimiter)
{
    if (endsInsideQuotes(text, delimiter))
        throw std::runtime_error("a quoted field is never closed");
    return Parser(delimiter).parse(text);
}

std::string FormatCsv(const CsvRows &rows, char delimiter)
{
    std::string text;
    for (const CsvRow &row : rows) {
        for (size_t i = 0; i < row.size(); ++i) {
            if (i > 0)
                text += delimiter;
            text += needsQuotes(row[i], delimiter) ? quoted(row[i]) : row[i];
        }
        // A row of one empty field would be an empty line, which reading passes over.
        if (row.size() == 1 && row.front().empty())
            text += "\"\"";
        text += "\r\n";
    }
    return text;
}
