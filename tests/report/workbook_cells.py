#!/usr/bin/python3
"""Reads a workbook with openpyxl, a reader independent of the writer, and prints every cell as
JSON: per sheet, rows of [value, type, number format]; and the workbook's title."""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheets = {}
for sheet in book.worksheets:
    sheets[sheet.title] = [[[cell.value, cell.data_type, cell.number_format] for cell in row]
                           for row in sheet.iter_rows()]
json.dump({"order": book.sheetnames, "title": book.properties.title, "sheets": sheets},
          sys.stdout, ensure_ascii=False)
