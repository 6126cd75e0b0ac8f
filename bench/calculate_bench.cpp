#include <benchmark/benchmark.h>

#include "design/calculate.h"

namespace {

void BM_CalculateStartValues(benchmark::State& state) {
    for (auto _ : state) {
        vantor::CulvertInputs inputs;
        vantor::SelectedPipe pipe;
        vantor::QuantityStatement statement;
        benchmark::DoNotOptimize(vantor::calculate(inputs, pipe, statement));
        benchmark::DoNotOptimize(statement);
    }
}
BENCHMARK(BM_CalculateStartValues);

}  // namespace
