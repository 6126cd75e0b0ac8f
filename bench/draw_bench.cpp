#include <benchmark/benchmark.h>

#include <memory>

#include "drawing/builtin/builtin_cad.h"
#include "drawing/cad/recording_cad.h"
#include "drawing/draw_command.h"
#include "fifty_row_drawing.h"
#include "seams/app_context.h"

namespace {

using vantor::bench::fiftyRows;

// One press of Draw for a 50-row culvert into a fresh built-in drawing, no window: the
// connection, both linetypes from the support folder's file, and every entity.
void BM_DrawFiftyRowsIntoBuiltinDocument(benchmark::State& state) {
    const auto inputs = fiftyRows();
    std::size_t entities = 0;
    for (auto _ : state) {
        const auto document = vantor::bench::drawIntoBuiltinDocument(inputs);
        benchmark::DoNotOptimize(document.get());
        entities = document->entities().size();
    }
    state.counters["entities"] = double(entities);
}
BENCHMARK(BM_DrawFiftyRowsIntoBuiltinDocument)->Unit(benchmark::kMicrosecond);

// The same into the recording backend, which keeps every call with its arguments.
void BM_DrawFiftyRowsIntoRecording(benchmark::State& state) {
    const auto inputs = fiftyRows();
    std::size_t calls = 0;
    for (auto _ : state) {
        vantor::cad::RecordingCad cad;
        cad.running = {"AutoCAD.Application"};
        vantor::AppContext context;
        context.cadConnector = &cad.connector();
        vantor::DrawSession session;
        vantor::SelectedPipe pipe;
        benchmark::DoNotOptimize(vantor::draw(context, session, inputs, pipe));
        calls = cad.calls.size();
    }
    state.counters["calls"] = double(calls);
}
BENCHMARK(BM_DrawFiftyRowsIntoRecording)->Unit(benchmark::kMicrosecond);

}  // namespace
