// The status report as people and scripts read it: a text for the console, and CSV with a
// header row for ConvertFrom-Csv. Both are meant to go out as UTF-8 without a byte-order mark;
// headers and verdict codes are ASCII, times ISO 8601 UTC, sizes plain numbers of bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "estado/Estado.h"

namespace estado {

// One CSV field: in double quotes, each quote doubled, when it holds a comma, a quote or a
// line break; as it is otherwise. One that starts with =, +, -, @, a tab or a CR, which a
// spreadsheet would take for a formula, is quoted too, with an apostrophe before its text.
std::wstring CampoCsv(std::wstring_view valor);

// The report in Portuguese, one block per module, lines ending with CR LF.
std::wstring TextoDoEstado(const EstadoDaMaquina& estado);

// A header row, then one row per module with the folders and the launcher's version repeated
// on each, so that rows gathered from many machines stand on their own. CR LF after each.
std::wstring CsvDoEstado(const EstadoDaMaquina& estado);

}  // namespace estado
