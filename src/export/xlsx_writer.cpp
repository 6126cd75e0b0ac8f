#include "export/xlsx_writer.h"

#include <xlsxwriter.h>

#include <QFile>
#include <QTemporaryFile>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>

#include "seams/fault.h"

namespace vantor {

namespace {

constexpr int kDiskFull = 61;
constexpr int kFileAccessError = 75;

// Until workbook_close() takes it over, the workbook is freed unwritten.
struct WorkbookFree {
    void operator()(lxw_workbook* workbook) const { lxw_workbook_free(workbook); }
};
using WorkbookHandle = std::unique_ptr<lxw_workbook, WorkbookFree>;

int faultNumberFor(int error) {
    switch (error) {
        case ENOENT:
        case ENOTDIR: return fault::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS: return fault::kPermissionDenied;
        case ENOSPC: return kDiskFull;
        default: return kFileAccessError;
    }
}

[[noreturn]] void fail(lxw_error error, int systemError) {
    std::string reason = lxw_strerror(error);
    if (systemError != 0) reason += std::string(" (") + std::strerror(systemError) + ")";
    throw Fault(systemError != 0 ? faultNumberFor(systemError) : kFileAccessError, reason);
}

void check(lxw_error error) {
    if (error != LXW_NO_ERROR) fail(error, 0);
}

void writeCell(lxw_worksheet* sheet, const Cell& cell, lxw_format* bold) {
    const lxw_row_t row = lxw_name_to_row(cell.ref.c_str());
    const lxw_col_t col = lxw_name_to_col(cell.ref.c_str());
    lxw_format* format = cell.bold ? bold : nullptr;
    switch (cell.kind) {
        case CellKind::Empty:
            // A fresh sheet's cell is already empty; only a format needs writing.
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

void writeXlsx(const Workbook& book, const std::filesystem::path& path) {
    WorkbookHandle workbook(workbook_new(path.string().c_str()));
    if (!workbook) fail(LXW_ERROR_MEMORY_MALLOC_FAILED, 0);

    std::string title = book.title;
    std::string subject = book.subject;
    lxw_doc_properties properties{};
    properties.title = title.data();
    properties.subject = subject.data();
    check(workbook_set_properties(workbook.get(), &properties));

    check(workbook_validate_sheet_name(workbook.get(), book.sheetName.c_str()));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), book.sheetName.c_str());
    if (!sheet) fail(LXW_ERROR_MEMORY_MALLOC_FAILED, 0);
    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);

    for (const Cell& cell : book.cells) writeCell(sheet, cell, bold);

    errno = 0;
    const lxw_error closed = workbook_close(workbook.release());
    if (closed != LXW_NO_ERROR) fail(closed, errno);
}

void saveWorkbook(const Workbook& book, const std::filesystem::path& path) {
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec))
        throw Fault(fault::kPathNotFound, "The folder " + folder.string() + " does not exist");

    // Hidden, and unique, so neither a reader nor a second export sees it half written.
    const QString name = QStringLiteral(".%1.XXXXXX").arg(QString::fromStdString(path.filename().string()));
    QTemporaryFile temporary(QString::fromStdString(folder.string()) + QLatin1Char('/') + name);
    if (!temporary.open())
        throw Fault(fault::kPermissionDenied, "Cannot write in the folder " + folder.string() + " (" +
                                                  temporary.errorString().toStdString() + ")");
    temporary.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser |
                             QFile::ReadGroup | QFile::ReadOther);
    temporary.close();
    const std::filesystem::path temporaryPath = temporary.fileName().toStdString();

    writeXlsx(book, temporaryPath);

    std::filesystem::rename(temporaryPath, path, ec);
    if (ec) throw Fault(faultNumberFor(ec.value()), "Cannot save as " + path.string() + " (" + ec.message() + ")");
    temporary.setAutoRemove(false);
}

}  // namespace vantor
