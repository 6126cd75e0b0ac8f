"""Reads a DXF back with ezdxf and prints its model space as JSON: entity counts and texts.

Usage: read_drawing.py FILE.dxf
"""
import collections
import json
import sys

import ezdxf


def main(path):
    doc = ezdxf.readfile(path)
    space = doc.modelspace()
    print(json.dumps({
        "counts": collections.Counter(e.dxftype() for e in space),
        "texts": [t.dxf.text for t in space.query("TEXT")],
        "linetypes": [t.dxf.name for t in doc.linetypes],
    }))


if __name__ == "__main__":
    main(sys.argv[1])
