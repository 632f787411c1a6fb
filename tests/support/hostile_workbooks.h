// Hostile and damaged workbooks, made in memory, each with the words the
// program refuses it with (after "labelgen: PATH: "): for the driver's
// unit test and, written to files by tests/tools/hostile_workbooks.cpp,
// for the built program.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

// An OpenDocument package around a sheet's rows (or, with `whole`, around
// that content.xml itself).
std::string ods_with(const std::string& rows, bool whole = false);
// An Office Open XML package of one worksheet around its rows (sheetData's
// contents), with no shared strings: inline strings or numbers.
std::string xlsx_with(const std::string& rows);

struct HostileWorkbook {
    std::string name;  // a file name for it
    std::string bytes;
    std::string refusal;
};
std::vector<HostileWorkbook> hostile_workbooks();

}  // namespace testing_support
