#include "waterway/waterway_report.h"

#include <QDir>
#include <cmath>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>
#include <QStringEncoder>

#include "design/conversions.h"
#include "design/number_format.h"
#include "seams/fault.h"
#include "seams/launcher.h"

namespace vantor::waterway {
namespace {

const std::string kCont17(17, ' ');
const std::string kCont16(16, ' ');

double strictOr(const std::string& text, const std::string& message) {
    try {
        return strictReal(text);
    } catch (const Fault&) {
        throw WaterwayProblem(message);
    }
}

QString qPath(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

double reportPipeCount(const WaterwayFields& fields) {
    // Before any catchment the square-metre label is empty.
    const double waterway = strictOr(fields.lblWW[1], "Enter a catchment area before exporting the report.");
    const double d =
        strictOr(fields.cboDia, "The pipe diameter \"" + fields.cboDia + "\" is not a number.") / 1000.0;
    const double divisor = 3.1415 / 4 * d * d;
    if (divisor == 0.0) throw WaterwayProblem("The pipe diameter must not be 0.");
    const double count = waterway / divisor;
    if (!std::isfinite(count)) throw WaterwayProblem("The figures are too large to work out.");
    return count;
}

std::vector<std::string> reportLines(const WaterwayFields& fields) {
    const std::string countFigure = formatNumber(reportPipeCount(fields), "0.0#");
    const std::string& acres = fields.lblCA;
    std::vector<std::string> lines{"Waterway Calculations", ""};
    if (fields.cboUnit > 0) {
        lines.push_back("Catchment Area = " + fields.txtCatchment + " " + kUnitTexts.at(static_cast<std::size_t>(fields.cboUnit)));
        lines.emplace_back();
    }
    lines.push_back("Catchment Area = " + acres + " Acres");
    lines.emplace_back();
    if (lenientReal(acres) < kThresholdAcres) {
        lines.push_back("Waterway in SqFt = Catchment Area / 2.5");
        lines.push_back(kCont17 + "= " + acres + " / 2.5");
    } else {
        lines.push_back("Waterway in SqFt = 0.225 x Catchment Area + 17.5");
        lines.push_back(kCont17 + "= 0.225 x " + acres + " + 17.5");
    }
    lines.push_back(kCont17 + "= " + fields.lblWW[0]);
    lines.push_back("Waterway in SqMt = Waterway in SqFt / 10.76");
    lines.push_back(kCont17 + "= " + fields.lblWW[0] + " / 10.76");
    lines.push_back(kCont17 + "= " + fields.lblWW[1]);
    lines.emplace_back();
    lines.push_back("Provide " + fields.cboDia + " mm. Dia Pipe.");
    lines.push_back("So No. of Pipes = Waterway in SqMt / Area of Pipe");
    lines.push_back(kCont16 + "= " + fields.lblWW[1] + " / (3.1415 / 4 x " + fields.cboDia + " x " + fields.cboDia + ")");
    lines.push_back(kCont16 + "= " + countFigure);
    lines.push_back(" Say, " + fields.txtNo + " Pipes.");
    return lines;
}

std::string reportText(const WaterwayFields& fields) {
    std::string text;
    for (const auto& line : reportLines(fields)) text += line + "\r\n";
    return text;
}

std::optional<std::string> writeReportFile(const std::filesystem::path& path, std::string_view utf8Text) {
    const QString target = qPath(path);
    const QString folder = QFileInfo(target).absolutePath();
    // The documents folder need not exist yet on a fresh account.
    if (!QDir().mkpath(folder)) return "the folder " + folder.toStdString() + " cannot be created";
    // Windows' ANSI code page there; UTF-8 on systems without a single-byte one.
    QStringEncoder encode(QStringConverter::System);
    const QByteArray bytes = encode(QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size())));
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly)) return file.errorString().toStdString();
    if (file.write(bytes) != bytes.size()) {
        const std::string reason = file.errorString().toStdString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit()) return file.errorString().toStdString();
    return std::nullopt;
}

std::optional<std::string> exportReport(const WaterwayFields& fields, const std::filesystem::path& path,
                                        Launcher& launcher) {
    std::string text;
    try {
        text = reportText(fields);
    } catch (const WaterwayProblem& p) {
        return p.what();
    }
    if (const auto reason = writeReportFile(path, text))
        return "The report could not be written to " + path.string() + ": " + *reason + ".";
#ifdef _WIN32
    const bool started = launcher.startProgram("notepad.exe", {QDir::toNativeSeparators(qPath(path)).toStdString()});
#else
    const bool started = launcher.openFile(path.string());
#endif
    if (!started) return "The report was written to " + path.string() + ", but the text editor could not be started.";
    return std::nullopt;
}

}  // namespace vantor::waterway
