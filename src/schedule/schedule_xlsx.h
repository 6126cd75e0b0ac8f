#pragma once
// Writes the schedule sheet as an .xlsx file with libxlsxwriter.

#include <filesystem>

#include "schedule/schedule_sheet.h"

namespace vantor::schedule {

// Writes straight to `path`, row by row so that memory stays flat however long the schedule.
// Throws vantor::Fault with the reason when it cannot.
void writeScheduleXlsx(const ScheduleSheet& sheet, const std::filesystem::path& path);

}  // namespace vantor::schedule
