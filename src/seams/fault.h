#pragma once
// A failure as the handlers see it: a number and a description.

#include <stdexcept>
#include <string>

namespace vantor {

namespace fault {
inline constexpr int kOverflow = 6;
inline constexpr int kDivisionByZero = 11;
inline constexpr int kTypeMismatch = 13;
inline constexpr int kFileNotFound = 53;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathNotFound = 76;
inline constexpr int kObjectRequired = 424;
inline constexpr int kCannotCreateObject = 429;
inline constexpr int kAutomationError = 440;
}  // namespace fault

struct Failure {
    int number = 0;
    std::string description;
    friend bool operator==(const Failure&, const Failure&) = default;
};

// Thrown by every step that can fail; handlers catch it and apply their own style.
class Fault : public std::runtime_error {
public:
    Fault(int number, std::string description)
        : std::runtime_error(description), failure_{number, std::move(description)} {}
    explicit Fault(Failure f) : std::runtime_error(f.description), failure_(std::move(f)) {}

    const Failure& failure() const noexcept { return failure_; }
    int number() const noexcept { return failure_.number; }
    const std::string& description() const noexcept { return failure_.description; }

    static Fault overflow() { return {fault::kOverflow, "Overflow"}; }
    static Fault typeMismatch() { return {fault::kTypeMismatch, "Type mismatch"}; }
    static Fault divisionByZero() { return {fault::kDivisionByZero, "Division by zero"}; }

private:
    Failure failure_;
};

}  // namespace vantor
