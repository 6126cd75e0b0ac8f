// The schedule workbook recalculated by a real spreadsheet engine: LibreOffice headless turns
// it into CSV, once forced to recalculate on load and once trusting the cached results.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cmath>
#include <sstream>

#include "design/conversions.h"
#include "schedule/csv_reader.h"
#include "schedule/schedule_command.h"

namespace vantor::schedule {
namespace {

enum class Recalc { Always = 0, Never = 1 };  // LibreOffice's OOXMLRecalcMode values

class ScheduleRecalculation : public ::testing::Test {
protected:
    void SetUp() override {
        soffice_ = QStandardPaths::findExecutable("soffice");
        if (soffice_.isEmpty())
            GTEST_SKIP() << "LibreOffice (soffice) is not installed: apt-get install libreoffice-calc-nogui";
        ASSERT_TRUE(folder_.isValid());
    }

    // Runs vantor-schedule's command on `table` and returns the workbook's path.
    QString schedule(const std::string& table) {
        QFile input(folder_.filePath("roads.csv"));
        EXPECT_TRUE(input.open(QIODevice::WriteOnly));
        input.write(table.data(), static_cast<qint64>(table.size()));
        input.close();
        std::ostringstream out, err;
        const auto command = parseCommandLine({input.fileName().toStdString(), folder_.filePath("out").toStdString()});
        EXPECT_EQ(runCommand(command, {VANTOR_APP_DIR, false}, out, err), ExitStatus::allWritten) << err.str();
        return folder_.filePath("out/schedule.xlsx");
    }

    // The sheet as LibreOffice shows it, in a private profile with the given recalculation mode.
    std::vector<std::vector<std::string>> convert(const QString& xlsx, Recalc mode) {
        const QString work = folder_.filePath(mode == Recalc::Always ? "always" : "never");
        QDir().mkpath(work + "/profile/user");
        QFile settings(work + "/profile/user/registrymodifications.xcu");
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>%1</value></prop></item>
</oor:items>
)")
                           .arg(static_cast<int>(mode))
                           .toUtf8());
        settings.close();

        QProcess lo;
        lo.start(soffice_, {"-env:UserInstallation=file://" + work + "/profile", "--headless", "--norestore",
                            "--convert-to", "csv", "--outdir", work, xlsx});
        EXPECT_TRUE(lo.waitForFinished(180000)) << "LibreOffice did not finish";
        QFile csv(work + "/schedule.csv");
        EXPECT_TRUE(csv.open(QIODevice::ReadOnly)) << "no CSV: " << lo.readAllStandardError().toStdString();
        const std::string text = csv.readAll().toStdString();
        std::vector<std::vector<std::string>> rows;
        for (CsvRecord& record : readCsv(text).records) rows.push_back(std::move(record.fields));
        return rows;
    }

    QString soffice_;
    QTemporaryDir folder_;
};

TEST_F(ScheduleRecalculation, EngineAgreesWithTheCachedValuesAndTheTotals) {
    const QString xlsx = schedule(
        "id,class,diameter,thickness,rows,slope,filling\n"
        "start,NP3,900,100,1,3.0,Concrete\n"
        "big,NP4,1800,150,3,3.0,Concrete\n"
        "flat,NP3,900,100,1,0,Sp. Murum\n");
    const auto recalculated = convert(xlsx, Recalc::Always);
    const auto cached = convert(xlsx, Recalc::Never);
    EXPECT_EQ(recalculated, cached);  // every cell, texts and numbers alike

    ASSERT_EQ(recalculated.size(), 6u);  // two headings, three culverts, totals
    const auto& totals = recalculated[5];
    EXPECT_EQ(totals[0], "Total");
    // The quantity columns K, P, U, Z, AB, AC, AH, AJ, AK.
    for (const std::size_t column : {10u, 15u, 20u, 25u, 27u, 28u, 33u, 35u, 36u}) {
        double sum = 0;
        for (std::size_t row = 2; row < 5; ++row) sum += lenientReal(recalculated[row].at(column));
        EXPECT_GT(sum, 0) << column;
        EXPECT_NEAR(lenientReal(totals.at(column)), sum, 1e-6 * sum) << column;
    }
}

}  // namespace
}  // namespace vantor::schedule
