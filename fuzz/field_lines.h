#pragma once
// Splits a fuzz input into control texts, one line each, so a seed reads like a filled-in
// window and the fuzzer can grow or shrink any one field on its own.

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vantor::fuzzing {

class FieldLines {
public:
    FieldLines(const std::uint8_t* data, std::size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    // The next line without its line feed, or nothing once the input has run out.
    std::optional<std::string> next() {
        if (done_) return std::nullopt;
        const std::size_t end = rest_.find('\n');
        std::string line(rest_.substr(0, end));
        if (end == std::string_view::npos) {
            done_ = true;
            rest_ = {};
        } else {
            rest_.remove_prefix(end + 1);
        }
        return line;
    }

    // A control the input does not reach keeps the value it had.
    void into(std::string& field) {
        if (auto line = next()) field = std::move(*line);
    }
    // A state or list position written as a whole number; anything else keeps the value.
    void into(int& field) {
        if (const auto line = next()) {
            int value = 0;
            const auto [end, ec] = std::from_chars(line->data(), line->data() + line->size(), value);
            if (ec == std::errc{} && end == line->data() + line->size()) field = value;
        }
    }

private:
    std::string_view rest_;
    bool done_ = false;
};

}  // namespace vantor::fuzzing
