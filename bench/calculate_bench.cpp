#include <benchmark/benchmark.h>

#include "design/calculate.h"

namespace {

// One press of Calculate on the start values, writing over the previous statement as the
// window does.
void BM_CalculateStartValues(benchmark::State& state) {
    vantor::CulvertInputs inputs;
    vantor::SelectedPipe pipe;
    vantor::QuantityStatement statement;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vantor::calculate(inputs, pipe, statement));
        benchmark::DoNotOptimize(statement);
    }
}
BENCHMARK(BM_CalculateStartValues);

}  // namespace
