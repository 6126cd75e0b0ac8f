#include "schedule/schedule_xlsx.h"

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "export/statement_workbook.h"
#include "seams/fault.h"

namespace vantor::schedule {

namespace {

constexpr int kFileAccessError = 75;
constexpr const char* kSubject = "Culvert schedule";

struct WorkbookFree {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookFree>;

[[noreturn]] void fail(lxw_error error, int systemError) {
    std::string reason = lxw_strerror(error);
    if (systemError != 0) reason += std::string(" (") + std::strerror(systemError) + ")";
    throw Fault(kFileAccessError, reason);
}

void check(lxw_error error) {
    if (error != LXW_NO_ERROR) fail(error, 0);
}

void writeCell(lxw_worksheet* sheet, lxw_row_t row, const SheetCell& at, lxw_format* format) {
    const auto col = static_cast<lxw_col_t>(at.column);
    const Cell& cell = at.cell;
    switch (cell.kind) {
        case CellKind::Empty:
            if (format) check(worksheet_write_blank(sheet, row, col, format));
            return;
        case CellKind::Text: check(worksheet_write_string(sheet, row, col, cell.text.c_str(), format)); return;
        case CellKind::Number: check(worksheet_write_number(sheet, row, col, cell.number, format)); return;
        case CellKind::Formula:
            if (cell.cached.error)
                check(worksheet_write_formula_str(sheet, row, col, cell.text.c_str(), format,
                                                  cell.cached.error->c_str()));
            else
                check(worksheet_write_formula_num(sheet, row, col, cell.text.c_str(), format, cell.cached.number));
            return;
    }
}

}  // namespace

void writeScheduleXlsx(const ScheduleSheet& sheet, const std::filesystem::path& path) {
    // Not the constant-memory mode: it writes every text inline, and the schedule's repeated
    // texts ("--", the materials) made that mode half as fast again as the shared-string table.
    WorkbookHandle workbook(workbook_new(path.string().c_str()));
    if (!workbook) fail(LXW_ERROR_CREATING_TMPFILE, errno);

    std::string title = kWorkbookTitle;
    std::string subject = kSubject;
    lxw_doc_properties properties{};
    properties.title = title.data();
    properties.subject = subject.data();
    check(workbook_set_properties(workbook.get(), &properties));

    lxw_worksheet* worksheet = workbook_add_worksheet(workbook.get(), sheet.name.c_str());
    if (!worksheet) fail(LXW_ERROR_MEMORY_MALLOC_FAILED, 0);
    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);

    for (std::size_t c = 0; c < sheet.columnWidths.size(); ++c) {
        const auto col = static_cast<lxw_col_t>(c);
        check(worksheet_set_column(worksheet, col, col, sheet.columnWidths[c], nullptr));
    }
    worksheet_freeze_panes(worksheet, static_cast<lxw_row_t>(sheet.headingRows), 1);

    for (std::size_t r = 0; r < sheet.rows.size(); ++r) {
        const bool heading = r < sheet.headingRows || (sheet.boldLastRow && r + 1 == sheet.rows.size());
        for (const SheetCell& cell : sheet.rows[r])
            writeCell(worksheet, static_cast<lxw_row_t>(r), cell, heading ? bold : nullptr);
    }

    errno = 0;
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) fail(closed, errno);
}

}  // namespace vantor::schedule
