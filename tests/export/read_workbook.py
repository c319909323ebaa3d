#!/usr/bin/python3
"""Reads an Excel 97-2003 workbook with two independent readers and prints, as JSON, what
each of them finds: {"xlrd": {...}, "gnumeric": {...}}.

xlrd gives every sheet's name and cell texts, the kinds of the cells, the code page, the
default font and, per cell format used, its wrapping and font. Gnumeric's ssconvert turns
every sheet into CSV; its warnings are passed on, since it reports damaged records there.
"""
import csv
import glob
import json
import os
import subprocess
import sys
import tempfile

import xlrd


def read_with_xlrd(path):
    book = xlrd.open_workbook(path, formatting_info=True)
    sheets, kinds, formats = [], set(), set()
    for sheet in book.sheets():
        rows = []
        for r in range(sheet.nrows):
            cells = [sheet.cell(r, c) for c in range(sheet.ncols)]
            kinds.update(cell.ctype for cell in cells)
            formats.update(cell.xf_index for cell in cells)
            rows.append([cell.value for cell in cells])
        sheets.append({"name": sheet.name, "rows": rows})

    def font(index):
        f = book.font_list[index]
        return {"name": f.name, "points": f.height / 20}

    return {
        "sheets": sheets,
        "textCellsOnly": kinds <= {xlrd.XL_CELL_TEXT},
        "encoding": book.encoding,
        "defaultFont": font(0),
        "formats": [
            {"wrap": bool(book.xf_list[i].alignment.text_wrapped), "font": font(book.xf_list[i].font_index)}
            for i in sorted(formats)
        ],
    }


def read_with_gnumeric(path):
    with tempfile.TemporaryDirectory() as out:
        run = subprocess.run(
            ["ssconvert", "-S", "--export-type=Gnumeric_stf:stf_csv", path, os.path.join(out, "%n\t%s.csv")],
            capture_output=True, text=True)
        sheets = []
        files = glob.glob(os.path.join(out, "*.csv"))
        for name in sorted(files, key=lambda f: int(os.path.basename(f).split("\t")[0])):
            with open(name, newline="", encoding="utf-8") as f:
                rows = list(csv.reader(f))
            sheets.append({"name": os.path.basename(name).split("\t", 1)[1][:-4], "rows": rows})
        messages = [line for line in run.stderr.splitlines() if line.strip()]
        return {"status": run.returncode, "messages": messages, "sheets": sheets}


print(json.dumps({"xlrd": read_with_xlrd(sys.argv[1]), "gnumeric": read_with_gnumeric(sys.argv[1])}, ensure_ascii=False))
