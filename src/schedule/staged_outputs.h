#pragma once
// The run's output files, written under temporary names in a hidden folder inside the output
// folder and moved into place together at the end, so a reader never sees half a run.

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

namespace vantor::schedule {

class StagedOutputs {
public:
    // Creates the output folder when missing. Throws vantor::Fault when it cannot.
    explicit StagedOutputs(std::filesystem::path outputFolder);

    StagedOutputs(const StagedOutputs&) = delete;
    StagedOutputs& operator=(const StagedOutputs&) = delete;

    // Where to write `fileName` for now; it is moved into place by commit().
    std::filesystem::path stage(const std::string& fileName);

    // Renames every staged file into the output folder, in the order staged, replacing files
    // of the same names. Throws vantor::Fault when a rename fails.
    void commit();

    const std::filesystem::path& outputFolder() const { return outputFolder_; }

private:
    std::filesystem::path outputFolder_;
    QTemporaryDir staging_;  // removed with whatever is left in it
    std::vector<std::string> staged_;
};

}  // namespace vantor::schedule
