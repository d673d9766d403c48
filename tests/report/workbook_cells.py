#!/usr/bin/python3
"""Reads a workbook with openpyxl, a reader independent of the writer, and prints every cell as
JSON: per sheet, rows of [value, type, number format]; the workbook's title; and per sheet how
it prints (orientation, pages wide and tall to fit, repeated rows) and its columns' widths."""
import json
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheets = {}
printing = {}
for sheet in book.worksheets:
    sheets[sheet.title] = [[[cell.value, cell.data_type, cell.number_format] for cell in row]
                           for row in sheet.iter_rows()]
    setup = sheet.page_setup
    printing[sheet.title] = {
        "orientation": setup.orientation,
        "fitToPage": bool(sheet.sheet_properties.pageSetUpPr is not None
                          and sheet.sheet_properties.pageSetUpPr.fitToPage),
        # An attribute left out has the file format's default, 1.
        "fitToWidth": 1 if setup.fitToWidth is None else int(setup.fitToWidth),
        "fitToHeight": 1 if setup.fitToHeight is None else int(setup.fitToHeight),
        "paperSize": setup.paperSize,
        "widths": [sheet.column_dimensions[openpyxl.utils.get_column_letter(c)].width
                   for c in range(1, sheet.max_column + 1)],
    }
json.dump({"order": book.sheetnames, "title": book.properties.title, "sheets": sheets,
           "printing": printing}, sys.stdout, ensure_ascii=False)
