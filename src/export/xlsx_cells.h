#pragma once
// The libxlsxwriter calls shared by every workbook the program writes: the handle, failures as
// Faults, document properties, and one cell with its cached formula result.

#include <xlsxwriter.h>

#include <memory>
#include <string>

#include "export/workbook.h"

namespace vantor::xlsx {

// Until workbook_close() takes it over, the workbook is freed unwritten.
struct WorkbookFree {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookFree>;

// The Fault number for an errno value met while writing a file.
int faultNumberFor(int systemError);

[[noreturn]] void fail(lxw_error error, int systemError);
void check(lxw_error error);

void setProperties(lxw_workbook* workbook, const std::string& title, const std::string& subject);

void writeCell(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t col, const Cell& cell, lxw_format* format);

// Closes and writes the workbook, taking the handle over.
void close(WorkbookHandle workbook);

}  // namespace vantor::xlsx
