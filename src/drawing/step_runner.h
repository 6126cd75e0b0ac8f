#pragma once
// Draw's error regime: a step that fails is abandoned where it failed, its failure is
// remembered (a later one replaces it) and the next step runs.

#include <exception>
#include <optional>

#include "seams/fault.h"

namespace vantor {

class StepRunner {
public:
    template <class Step>
    void run(Step&& step) {
        try {
            step();
        } catch (const Fault& f) {
            pending_ = f.failure();
        } catch (const std::exception& e) {
            // A backend that breaks its contract must still not end the command.
            pending_ = Failure{fault::kAutomationError, e.what()};
        }
    }

    // The test of a conditional branch: a test that fails enters the branch.
    template <class Test>
    bool branch(Test&& test) {
        bool taken = true;
        run([&] { taken = test(); });
        return taken;
    }

    void remember(Failure f) { pending_ = std::move(f); }
    const std::optional<Failure>& pending() const { return pending_; }
    void clear() { pending_.reset(); }

private:
    std::optional<Failure> pending_;
};

}  // namespace vantor
