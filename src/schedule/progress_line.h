#pragma once
// The one-line progress display of a run on a terminal.

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace vantor::schedule {

// "120/1000 culverts  85.3/s  0:10 left"; the rate and time left once a second has passed.
std::string progressText(std::size_t done, std::size_t total, double elapsedSeconds, const char* what = "culverts");

// Redraws the line on `stream` with a carriage return, at most ten times a second.
class ProgressLine {
public:
    explicit ProgressLine(std::FILE* stream) : stream_(stream) {}
    void update(std::size_t done, std::size_t total, const char* what = "culverts");
    void finish();  // ends the line, if one was drawn

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* stream_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point lastDrawn_{};
    bool drawn_ = false;
};

}  // namespace vantor::schedule
