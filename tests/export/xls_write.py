"""Writes an .xls file with xlwt from a JSON description read from argv[2]:
{"sheets": {"Sheet1": [[cell, ...], ...], ...}} where a cell is a string,
a number, null (no cell), {"date": "2026-05-01"} or a number in a number
format, {"value": 0.5, "format": "[h]:mm"}, or a time in seconds in a number
format, {"seconds": 83.45, "format": "[ss].0"} (the value a day's fraction)."""
import datetime
import json
import sys

import xlwt

layout = json.load(open(sys.argv[2], encoding="utf-8"))
book = xlwt.Workbook(encoding="utf-8")
date_style = xlwt.easyxf(num_format_str="YYYY-MM-DD")
for name, rows in layout["sheets"].items():
    sheet = book.add_sheet(name)
    for r, row in enumerate(rows):
        for c, value in enumerate(row):
            if value is None:
                continue
            if isinstance(value, dict) and "format" in value:
                number = value["seconds"] / 86400 if "seconds" in value else value["value"]
                sheet.write(r, c, number, xlwt.easyxf(num_format_str=value["format"]))
            elif isinstance(value, dict):
                sheet.write(r, c, datetime.datetime.strptime(value["date"], "%Y-%m-%d"), date_style)
            else:
                sheet.write(r, c, value)
book.save(sys.argv[1])
