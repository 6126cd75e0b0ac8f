#!/usr/bin/python3
"""Times Vantor's DXF writer and python3-ezdxf writing the same 50-row drawing, side by side.

    /usr/bin/python3 bench/dxf_write_vs_ezdxf.py BUILD/bench/dxf_write_bench

The benchmark program leaves its drawing behind; ezdxf reads the entities from it, then
builds and saves a new drawing with the same entities (dimensions rendered into their
geometry blocks, as Vantor writes them) as many times as needed for a steady median.
"""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

import ezdxf


def entities_of(path):
    doc = ezdxf.readfile(path)
    out = []
    for e in doc.modelspace():
        kind = e.dxftype()
        if kind == "LWPOLYLINE":
            out.append(("poly", [tuple(p) for p in e.get_points("xy")]))
        elif kind == "CIRCLE":
            out.append(("circle", tuple(e.dxf.center)[:2], e.dxf.radius))
        elif kind == "TEXT":
            out.append(("text", e.dxf.text, tuple(e.dxf.insert)[:2], e.dxf.height, e.dxf.rotation))
        elif kind == "LEADER":
            out.append(("leader", [tuple(v)[:2] for v in e.vertices]))
        elif kind == "DIMENSION" and e.dimtype == 1:
            out.append(("aligned", tuple(e.dxf.defpoint2)[:2], tuple(e.dxf.defpoint3)[:2],
                        tuple(e.dxf.text_midpoint)[:2], e.override().get("dimdec", 4)))
        elif kind == "DIMENSION":
            out.append(("diameter", tuple(e.dxf.defpoint)[:2], tuple(e.dxf.defpoint4)[:2],
                        e.override().get("dimdec", 4)))
    return out


def write_with_ezdxf(entities, path):
    doc = ezdxf.new("R2000", setup=["linetypes"])
    doc.header["$INSUNITS"] = 6
    msp = doc.modelspace()
    for e in entities:
        if e[0] == "poly":
            msp.add_lwpolyline(e[1])
        elif e[0] == "circle":
            msp.add_circle(e[1], e[2])
        elif e[0] == "text":
            msp.add_text(e[1], dxfattribs={"insert": e[2], "height": e[3], "rotation": e[4]})
        elif e[0] == "leader":
            msp.add_leader(e[1])
        elif e[0] == "aligned":
            p1, p2, mid = e[1], e[2], e[3]
            dx, dy = p2[0] - p1[0], p2[1] - p1[1]
            length = (dx * dx + dy * dy) ** 0.5 or 1.0
            nx, ny = -dy / length, dx / length
            distance = (mid[0] - p1[0]) * nx + (mid[1] - p1[1]) * ny
            dim = msp.add_aligned_dim(p1=p1, p2=p2, distance=distance,
                                      override={"dimdec": e[4], "dimtxt": 0.1, "dimasz": 0.1})
            dim.render()
        else:
            dim = msp.add_diameter_dim_2p(e[1], e[2], override={"dimdec": e[3], "dimtxt": 0.1, "dimasz": 0.1})
            dim.render()
    doc.saveas(path)


def main(bench):
    with tempfile.TemporaryDirectory() as folder:
        drawing = os.path.join(folder, "vantor-50-rows.dxf")
        run = subprocess.run([bench, "--drawing=" + drawing, "--benchmark_filter=WriteNew|DxfText",
                              "--benchmark_repetitions=5", "--benchmark_format=json"],
                             check=True, capture_output=True, text=True)
        results = json.loads(run.stdout)["benchmarks"]
        medians = {r["run_name"]: r["real_time"] for r in results if r.get("aggregate_name") == "median"}
        vantor_ms = medians["BM_WriteNewDxfFiftyRows"]
        text_ms = medians["BM_DxfTextFiftyRows"]

        entities = entities_of(drawing)
        target = os.path.join(folder, "ezdxf-50-rows.dxf")
        times = []
        for _ in range(7):
            start = time.perf_counter()
            write_with_ezdxf(entities, target)
            times.append((time.perf_counter() - start) * 1000.0)
        ezdxf_ms = statistics.median(times)

    print(f"entities: {len(entities)}")
    print(f"Vantor, DXF text in memory:   {text_ms:8.2f} ms (median)")
    print(f"Vantor, Save As to a new file: {vantor_ms:8.2f} ms (median)")
    print(f"ezdxf {ezdxf.__version__}, same entities:   {ezdxf_ms:8.2f} ms (median of 7)")
    print(f"ratio ezdxf / Vantor:          {ezdxf_ms / vantor_ms:8.1f}")


if __name__ == "__main__":
    main(sys.argv[1])
