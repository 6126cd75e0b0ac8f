#pragma once
// Writes the schedule sheet as an .xlsx file with libxlsxwriter.

#include <filesystem>

#include "schedule/schedule_sheet.h"

namespace vantor::schedule {

// Writes straight to `path`: headings bold, frozen with the id column, column widths set.
// Throws vantor::Fault with the reason when it cannot.
void writeScheduleXlsx(const ScheduleSheet& sheet, const std::filesystem::path& path);

}  // namespace vantor::schedule
