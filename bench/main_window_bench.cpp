// The main window's own share of a Calculate: reading the controls and writing the 31 labels,
// around the core's calculation. Offscreen.
#include <QApplication>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include "design/window/frm_vantor.h"
#include "seams/app_context.h"

namespace {

struct QuietMessages : vantor::MessageSink {
    vantor::MessageAnswer show(const vantor::Message&) override { return vantor::MessageAnswer::Ok; }
};

QApplication& application() {
    static int argc = 1;
    static char name[] = "main_window_bench";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BM_CalButton(benchmark::State& state) {
    application();
    QuietMessages messages;
    vantor::AppContext context;
    context.messages = &messages;
    vantor::frmVantor window(context, {});
    auto* cmdCal = window.findChild<QPushButton*>("cmdCal");
    for (auto _ : state) cmdCal->click();
    benchmark::DoNotOptimize(window.statement());
}
BENCHMARK(BM_CalButton);

void BM_ConstructWindow(benchmark::State& state) {
    application();
    QuietMessages messages;
    vantor::AppContext context;
    context.messages = &messages;
    for (auto _ : state) {
        vantor::frmVantor window(context, {});
        benchmark::DoNotOptimize(window.selectedPipe());
    }
}
BENCHMARK(BM_ConstructWindow);

}  // namespace
