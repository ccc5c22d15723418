#!/usr/bin/python3
"""Reads the files ExportToSpreadsheet.kvs wrote with openpyxl and checks that a
spreadsheet program sees what the inquiry showed: numbers as numbers, dates as
dates, texts as texts, the number formats, bold titles, red negative numbers
and the footer total in a last row. Usage: check_export.py FOLDER"""
import datetime
import os
import sys

import openpyxl

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def colour(cell):
    rgb = cell.font.color.rgb if cell.font.color is not None else None
    return rgb[-6:].upper() if isinstance(rgb, str) else None


def check_payables(path, formatted):
    sheet = openpyxl.load_workbook(path).active
    name = os.path.basename(path)
    titles = ["单别", "单号", "账款日期", "币种", "汇率", "蓝红字", "应付金额", "已付金额", "未付余额"]
    check([sheet.cell(1, column).value for column in range(1, 10)] == titles, f"{name}: the titles")
    check(all(sheet.cell(1, column).font.b == formatted for column in range(1, 10)),
          f"{name}: titles bold only with formats")
    check(sheet["A2"].data_type == "s" and sheet["A2"].value == "7101", f"{name}: A2 is the text 7101")
    check(sheet["B2"].value == "00000000006", f"{name}: B2 keeps its leading zeros")
    check(sheet["C2"].is_date and sheet["C2"].value == datetime.datetime(2023, 3, 6),
          f"{name}: C2 is the date 2023-03-06, not {sheet['C2'].value!r}")
    check(sheet["C2"].number_format == "yyyy/mm/dd", f"{name}: C2 in the date style, not {sheet['C2'].number_format}")
    check(sheet["E2"].data_type == "n" and sheet["E2"].value == 1, f"{name}: E2 is the number 1")
    check(sheet["F2"].value == "2.红字", f"{name}: F2 shows the combo's text, not {sheet['F2'].value!r}")
    for cell in ("G2", "I2"):
        check(sheet[cell].data_type == "n" and sheet[cell].value == -79343.86, f"{name}: {cell} is -79343.86")
        check(sheet[cell].number_format == "#,##0.00_ ", f"{name}: {cell} has the money format")
        check((colour(sheet[cell]) == "FF0000") == formatted, f"{name}: {cell} red only with formats")
    check(colour(sheet["H2"]) != "FF0000" and colour(sheet["G3"]) != "FF0000", f"{name}: no red for zero or more")
    check(all(sheet.cell(row, 1).value == "7101" for row in range(2, 18)), f"{name}: sixteen records")
    check(sheet["H18"].value == "截止日总账款 RMB", f"{name}: the total's caption, not {sheet['H18'].value!r}")
    check(sheet["I18"].data_type == "n" and sheet["I18"].value == 436705.59, f"{name}: the footer total in I18")
    check(sheet["I18"].number_format == "#,##0.00_ ", f"{name}: the total has the money format")
    check(sheet["I18"].font.b == formatted, f"{name}: the totals bold only with formats")
    check(sheet.max_row == 18, f"{name}: nothing after the totals, {sheet.max_row} rows")


def check_suppliers(path):
    sheet = openpyxl.load_workbook(path).active
    check(sheet["A1"].value == "委外供应商" and sheet["A1"].font.b, "suppliers: bold title")
    check(sheet["A2"].value == "S001" and sheet["B2"].value == "苏州精密", "suppliers: the first supplier")
    check(sheet["F2"].is_date and sheet["F2"].value == datetime.datetime(2023, 1, 5), "suppliers: F2 a date")
    check(sheet.max_row == 42, f"suppliers: 41 records, {sheet.max_row - 1} written")


def main(folder):
    check_payables(os.path.join(folder, "payables.xlsx"), formatted=True)
    check_payables(os.path.join(folder, "payables-plain.xlsx"), formatted=False)
    check_suppliers(os.path.join(folder, "suppliers.xlsx"))
    check(not os.path.exists(os.path.join(folder, "before-query.xlsx")), "no file before a query")
    for failure in failures:
        print("FAILED:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
