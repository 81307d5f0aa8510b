#pragma once
// Delimited text as the string grid reads and writes it: one row per line, fields of 8-bit bytes
// kept exactly as they are. A field is written in double quotes (inner quotes doubled) when it holds
// the delimiter, a quote or a line break, or begins or ends with a blank, so every field reads back
// as written. Rows end with CRLF; empty lines are passed over when reading. ParseCsv raises
// std::runtime_error for a text whose last quoted field is never closed.
#include "WidgetsExport.h"
#include <string>
#include <vector>

using CsvRow = std::vector<std::string>;
using CsvRows = std::vector<CsvRow>;

TUVILA_WIDGETS_EXPORT CsvRows ParseCsv(const std::string &text, char delimiter);
TUVILA_WIDGETS_EXPORT std::string FormatCsv(const CsvRows &rows, char delimiter);
