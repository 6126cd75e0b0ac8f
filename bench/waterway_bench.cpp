// The waterway figures and the report text for one catchment, as each keystroke and Export run them.
#include <benchmark/benchmark.h>

#include "waterway/waterway_report.h"

namespace {

using vantor::waterway::WaterwayFields;

void BM_CatchmentChanged(benchmark::State& state) {
    for (auto _ : state) {
        WaterwayFields f;
        f.cboUnit = 1;
        f.txtCatchment = "1";
        benchmark::DoNotOptimize(vantor::waterway::catchmentChanged(f));
        benchmark::DoNotOptimize(f);
    }
}
BENCHMARK(BM_CatchmentChanged);

void BM_ReportText(benchmark::State& state) {
    WaterwayFields f;
    f.cboUnit = 1;
    f.txtCatchment = "1";
    (void)vantor::waterway::catchmentChanged(f);
    for (auto _ : state) benchmark::DoNotOptimize(vantor::waterway::reportText(f));
}
BENCHMARK(BM_ReportText);

}  // namespace
