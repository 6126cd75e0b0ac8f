#pragma once
// A workbook as openpyxl reads it back (read_workbook.py), for tests of the written file.

#include <QJsonObject>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace vantor::testing {

struct ReadCell {
    std::string type;   // openpyxl's data type: "n" number, "s" text, "f" formula
    QJsonValue value;   // the formula text for a formula
    QJsonValue cached;  // the value saved with the cell
    bool bold = false;
};

struct ReadSheet {
    std::string name;
    std::map<std::string, ReadCell> cells;  // only cells that hold something
};

struct ReadWorkbook {
    std::string title;
    std::string subject;
    std::vector<ReadSheet> sheets;
};

// Fails the current test (and returns an empty workbook) when the file cannot be read.
ReadWorkbook readWorkbook(const std::filesystem::path& path);

}  // namespace vantor::testing
