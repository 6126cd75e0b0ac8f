#pragma once
// Writes a Workbook as an .xlsx file with libxlsxwriter.

#include <filesystem>

#include "export/workbook.h"

namespace vantor {

// Writes `book` straight to `path`. Throws Fault with the reason when it cannot.
void writeXlsx(const Workbook& book, const std::filesystem::path& path);

// Writes `book` to a temporary file beside `path` and renames it into place, so a file already
// at `path` is replaced only by a complete workbook. Throws Fault with the reason.
void saveWorkbook(const Workbook& book, const std::filesystem::path& path);

}  // namespace vantor
