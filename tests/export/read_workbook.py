"""Reads a workbook back with openpyxl and prints what a test needs to check, as JSON.

Usage: read_workbook.py FILE.xlsx
"""
import json
import sys

import openpyxl


def main(path):
    book = openpyxl.load_workbook(path)
    cached = openpyxl.load_workbook(path, data_only=True)
    sheets = []
    for sheet in book.worksheets:
        cells = {}
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                value = cell.value
                cells[cell.coordinate] = {
                    "type": cell.data_type,
                    "value": value if isinstance(value, (int, float, str)) else str(value),
                    "cached": cached[sheet.title][cell.coordinate].value,
                    "bold": bool(cell.font.b),
                }
        sheets.append({"name": sheet.title, "cells": cells})
    print(json.dumps({
        "title": book.properties.title,
        "subject": book.properties.subject,
        "sheets": sheets,
    }))


if __name__ == "__main__":
    main(sys.argv[1])
