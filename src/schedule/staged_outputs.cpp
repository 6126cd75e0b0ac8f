#include "schedule/staged_outputs.h"

#include <system_error>

#include "seams/fault.h"

namespace vantor::schedule {

namespace {

std::filesystem::path createdFolder(std::filesystem::path folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec || !std::filesystem::is_directory(folder))
        throw Fault(fault::kPathNotFound, "cannot use the output folder " + folder.string() +
                                              (ec ? " (" + ec.message() + ")" : std::string(" (not a folder)")));
    return folder;
}

}  // namespace

StagedOutputs::StagedOutputs(std::filesystem::path outputFolder)
    : outputFolder_(createdFolder(std::move(outputFolder))),
      staging_(QString::fromStdString((outputFolder_ / ".vantor-schedule-XXXXXX").string())) {
    if (!staging_.isValid())
        throw Fault(fault::kPermissionDenied, "cannot write in the output folder " + outputFolder_.string() + " (" +
                                                  staging_.errorString().toStdString() + ")");
}

std::filesystem::path StagedOutputs::stage(const std::string& fileName) {
    staged_.push_back(fileName);
    return std::filesystem::path(staging_.path().toStdString()) / fileName;
}

void StagedOutputs::commit() {
    const std::filesystem::path staging = staging_.path().toStdString();
    for (const std::string& name : staged_) {
        std::error_code ec;
        std::filesystem::rename(staging / name, outputFolder_ / name, ec);
        if (ec)
            throw Fault(fault::kPermissionDenied,
                        "cannot move " + name + " into " + outputFolder_.string() + " (" + ec.message() + ")");
    }
    staged_.clear();
}

}  // namespace vantor::schedule
