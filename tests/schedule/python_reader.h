#pragma once
// Runs one of the reader scripts beside these tests under Debian's python3 and returns its
// JSON; fails the current test when the script does.

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <filesystem>

namespace vantor::schedule::testing {

inline QJsonObject readBack(const char* script, const std::filesystem::path& file) {
    QProcess python;
    python.start("/usr/bin/python3", {QString(VANTOR_SCHEDULE_TEST_DIR) + "/" + script,
                                      QString::fromStdString(file.string())});
    const bool finished = python.waitForFinished(60000);
    if (!finished || python.exitStatus() != QProcess::NormalExit || python.exitCode() != 0) {
        ADD_FAILURE() << script << " could not read " << file << ": " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

}  // namespace vantor::schedule::testing
