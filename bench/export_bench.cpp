// One export of the start values' statement: the workbook content, then the .xlsx saved
// (temporary file, rename) as "export_bench.xlsx" in the working folder.
// bench/export_vs_openpyxl.py runs this beside openpyxl writing the same workbook.
#include <benchmark/benchmark.h>

#include "design/calculate.h"
#include "export/statement_workbook.h"
#include "export/xlsx_writer.h"

namespace {

struct Statement {
    vantor::QuantityStatement statement;
    vantor::SelectedPipe pipe;
    Statement() {
        vantor::CulvertInputs inputs;
        vantor::calculate(inputs, pipe, statement);
    }
};

void BM_StatementWorkbook(benchmark::State& state) {
    const Statement s;
    for (auto _ : state) benchmark::DoNotOptimize(vantor::statementWorkbook(s.statement, 0, s.pipe));
}
BENCHMARK(BM_StatementWorkbook);

void BM_ExportStatement(benchmark::State& state) {
    const Statement s;
    for (auto _ : state) vantor::saveWorkbook(vantor::statementWorkbook(s.statement, 0, s.pipe), "export_bench.xlsx");
}
BENCHMARK(BM_ExportStatement)->Unit(benchmark::kMillisecond);

}  // namespace
