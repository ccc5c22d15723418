#!/usr/bin/python3
"""Prints every written cell of an .xlsx file as one JSON object a line, as a
spreadsheet reader (openpyxl) sees it: sheet, cell, value type, value, number
format, font name, size, bold, italic, colour (RGB) and whether it reads as a
date. The export tests compare these lines with what the grid showed."""
import datetime
import json
import sys

import openpyxl


def colour_of(font):
    colour = font.color
    if colour is None or colour.type != "rgb" or not isinstance(colour.rgb, str):
        return None
    return colour.rgb[-6:].upper()


def value_of(cell):
    value = cell.value
    if isinstance(value, (datetime.datetime, datetime.date)):
        return value.isoformat()
    return value


def main(path):
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                print(json.dumps({
                    "sheet": sheet.title,
                    "cell": cell.coordinate,
                    "type": cell.data_type,
                    "value": value_of(cell),
                    "format": cell.number_format,
                    "font": cell.font.name,
                    "size": cell.font.sz,
                    "bold": bool(cell.font.b),
                    "italic": bool(cell.font.i),
                    "colour": colour_of(cell.font),
                    "date": bool(cell.is_date),
                }, ensure_ascii=False))


if __name__ == "__main__":
    main(sys.argv[1])
