#!/usr/bin/python3
"""One export timed side by side: Vantor's writer (export_bench) against openpyxl writing the
same workbook (same cells, formulas, bold heading, title and subject).

Usage: /usr/bin/python3 bench/export_vs_openpyxl.py [BUILD_DIR]   (default: build)
Goal: Vantor under 5 ms and at least 10 times faster than openpyxl.
"""
import json
import os
import subprocess
import sys
import tempfile
import time

import openpyxl
from openpyxl.styles import Font


def vantor_ms(bench, folder):
    out = subprocess.run(
        [bench, "--benchmark_filter=BM_ExportStatement$", "--benchmark_format=json",
         "--benchmark_repetitions=5", "--benchmark_report_aggregates_only=true"],
        cwd=folder, check=True, capture_output=True, text=True).stdout
    runs = json.loads(out)["benchmarks"]
    median = next(r for r in runs if r.get("aggregate_name") == "median")
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[median["time_unit"]]
    return median["real_time"] * scale


def cells_of(path):
    """The cells Vantor wrote, as openpyxl would be handed them."""
    book = openpyxl.load_workbook(path)
    sheet = book["Sheet1"]
    cells = [(c.coordinate, c.value, bool(c.font.b)) for row in sheet.iter_rows() for c in row if c.value is not None]
    return book.properties.title, book.properties.subject, cells


def write_with_openpyxl(path, title, subject, cells):
    book = openpyxl.Workbook()
    sheet = book.active
    sheet.title = "Sheet1"
    book.properties.title = title
    book.properties.subject = subject
    for ref, value, bold in cells:
        sheet[ref] = value
        if bold:
            sheet[ref].font = Font(bold=True)
    book.save(path)


def openpyxl_ms(folder, title, subject, cells, rounds=5, per_round=20):
    path = os.path.join(folder, "openpyxl.xlsx")
    times = []
    for _ in range(rounds):
        start = time.perf_counter()
        for _ in range(per_round):
            write_with_openpyxl(path, title, subject, cells)
        times.append((time.perf_counter() - start) * 1000 / per_round)
    return sorted(times)[len(times) // 2]


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    bench = os.path.abspath(os.path.join(build, "bench", "export_bench"))
    with tempfile.TemporaryDirectory() as folder:
        ours = vantor_ms(bench, folder)
        title, subject, cells = cells_of(os.path.join(folder, "export_bench.xlsx"))
        theirs = openpyxl_ms(folder, title, subject, cells)
    ratio = theirs / ours
    print(f"cells written: {len(cells)}")
    print(f"Vantor export:  {ours:.3f} ms (median of 5 repetitions)")
    print(f"openpyxl:       {theirs:.3f} ms (median of 5 rounds of 20)")
    print(f"ratio:          {ratio:.1f}x")
    met = ours < 5.0 and ratio >= 10.0
    print("goal (under 5 ms, at least 10x):", "met" if met else "NOT met")
    return 0 if met else 1


if __name__ == "__main__":
    sys.exit(main())
