#include "schedule/schedule_xlsx.h"

#include <cerrno>
#include <string>

#include "export/statement_workbook.h"
#include "export/xlsx_cells.h"
#include "seams/fault.h"

namespace vantor::schedule {

namespace {

constexpr const char* kSubject = "Culvert schedule";

using xlsx::check;
using xlsx::fail;

}  // namespace

void writeScheduleXlsx(const ScheduleSheet& sheet, const std::filesystem::path& path) {
    // Not the constant-memory mode: it writes every text inline, and the schedule's repeated
    // texts ("--", the materials) made that mode half as fast again as the shared-string table.
    xlsx::WorkbookHandle workbook(workbook_new(path.string().c_str()));
    if (!workbook) fail(LXW_ERROR_CREATING_TMPFILE, errno);

    xlsx::setProperties(workbook.get(), kWorkbookTitle, kSubject);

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
            xlsx::writeCell(worksheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(cell.column), cell.cell,
                            heading ? bold : nullptr);
    }

    xlsx::close(std::move(workbook));
}

}  // namespace vantor::schedule
