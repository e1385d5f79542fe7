"""Prints what xlrd reads from an .xls file, as JSON on standard output:
{"sheets": [names], "rows": [[[ctype, value], ...], ...] of Sheet1,
 "red": [[row, col], ...] cells of Sheet1 whose font colour is red}."""
import json
import sys

import xlrd

book = xlrd.open_workbook(sys.argv[1], formatting_info=True)
sheet = book.sheet_by_name("Sheet1")
rows = []
red = []
for r in range(sheet.nrows):
    row = []
    for c in range(sheet.ncols):
        cell = sheet.cell(r, c)
        row.append([cell.ctype, cell.value])
        if cell.ctype != xlrd.XL_CELL_EMPTY:
            font = book.font_list[book.xf_list[cell.xf_index].font_index]
            if font.colour_index == 10:
                red.append([r, c])
    rows.append(row)
json.dump({"sheets": book.sheet_names(), "rows": rows, "red": red}, sys.stdout, ensure_ascii=False)
