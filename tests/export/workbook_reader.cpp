#include "workbook_reader.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>

namespace vantor::testing {

ReadWorkbook readWorkbook(const std::filesystem::path& path) {
    QProcess python;
    python.start("/usr/bin/python3", {VANTOR_READ_WORKBOOK_SCRIPT, QString::fromStdString(path.string())});
    const bool finished = python.waitForFinished(60000);
    const QByteArray output = python.readAllStandardOutput();
    ReadWorkbook book;
    if (!finished || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << "openpyxl could not read " << path << ": " << python.readAllStandardError().toStdString();
        return book;
    }
    const QJsonObject root = QJsonDocument::fromJson(output).object();
    book.title = root["title"].toString().toStdString();
    book.subject = root["subject"].toString().toStdString();
    for (const QJsonValue sheetValue : root["sheets"].toArray()) {
        const QJsonObject sheet = sheetValue.toObject();
        ReadSheet read{sheet["name"].toString().toStdString(), {}};
        const QJsonObject cells = sheet["cells"].toObject();
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonObject c = it.value().toObject();
            read.cells[it.key().toStdString()] = {c["type"].toString().toStdString(), c["value"], c["cached"],
                                                  c["bold"].toBool()};
        }
        book.sheets.push_back(std::move(read));
    }
    return book;
}

}  // namespace vantor::testing
