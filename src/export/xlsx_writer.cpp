#include "export/xlsx_writer.h"

#include <QFile>
#include <QTemporaryFile>
#include <string>
#include <system_error>

#include "export/xlsx_cells.h"
#include "seams/fault.h"

namespace vantor {

using xlsx::check;
using xlsx::fail;
using xlsx::faultNumberFor;

void writeXlsx(const Workbook& book, const std::filesystem::path& path) {
    xlsx::WorkbookHandle workbook(workbook_new(path.string().c_str()));
    if (!workbook) fail(LXW_ERROR_MEMORY_MALLOC_FAILED, 0);

    xlsx::setProperties(workbook.get(), book.title, book.subject);

    check(workbook_validate_sheet_name(workbook.get(), book.sheetName.c_str()));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook.get(), book.sheetName.c_str());
    if (!sheet) fail(LXW_ERROR_MEMORY_MALLOC_FAILED, 0);
    lxw_format* bold = workbook_add_format(workbook.get());
    format_set_bold(bold);

    for (const Cell& cell : book.cells)
        xlsx::writeCell(sheet, lxw_name_to_row(cell.ref.c_str()), lxw_name_to_col(cell.ref.c_str()), cell,
                        cell.bold ? bold : nullptr);

    xlsx::close(std::move(workbook));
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
