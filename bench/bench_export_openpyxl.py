#!/usr/bin/python3
"""The openpyxl side of bench_export: writes the rows of ExportSample.h with
Debian's python3-openpyxl (its write-only workbook, the fast way), with the same
formats as our export with formats (bold titles, the grid's font, text cells as
text, dates in the date style, whole numbers "0_ ", money "#,##0.00_ ", prices
"#,##0.0000_ ", red negatives), and prints the processor seconds the writing
and saving took. Usage: bench_export_openpyxl.py ROWS FILE"""
import datetime
import sys
import time

from openpyxl import Workbook
from openpyxl.cell import WriteOnlyCell
from openpyxl.styles import Font

NAMES = ["苏州精密", "昆山五金", "江南精工", "东方电子", "北方机械", "华南塑胶", "新城包装", "远洋贸易"]
MODELS = ["A型", "B型", "M6x20", "304不锈钢", "Φ12"]
CURRENCIES = ["RMB", "USD", "JPY"]
TITLES = ["供应商", "简称", "品号", "规格", "单据日期", "到期日", "数量", "单价", "金额", "税额", "汇率", "币种"]


def sample_row(row):
    document = datetime.datetime(2023, 1, 1) + datetime.timedelta(days=row % 700)
    quantity = row % 500 + 1
    price = (row * 7919) % 100000
    sign = -1 if row % 10 == 3 else 1
    amount_cents = quantity * price // 100 * sign
    tax_cents = abs(amount_cents) * 13 // 100 * sign
    return [f"S{row:06d}", NAMES[row % 8], f"A1-{row % 997:05d}", MODELS[row % 5], document,
            document + datetime.timedelta(days=30), quantity, price / 10000.0, amount_cents / 100.0,
            tax_cents / 100.0, 1 + (row % 3) * 0.5, CURRENCIES[row % 3]]


def main(rows, path):
    samples = [sample_row(row) for row in range(rows)]
    font = Font(name="宋体", size=9.75)
    red = Font(name="宋体", size=9.75, color="FF0000")
    bold = Font(name="宋体", size=9.75, bold=True)
    formats = ["@", "@", "@", "@", "yyyy/mm/dd", "yyyy/mm/dd", "0_ ", "#,##0.0000_ ", "#,##0.00_ ", "#,##0.00_ ",
               "General", "@"]
    start = time.process_time()
    book = Workbook(write_only=True)
    sheet = book.create_sheet("Sheet1")

    def styled(value, number_format, cell_font):
        cell = WriteOnlyCell(sheet, value=value)
        cell.number_format = number_format
        cell.font = cell_font
        return cell

    sheet.append([styled(title, "@", bold) for title in TITLES])
    for sample in samples:
        sheet.append([styled(value, formats[column],
                             red if isinstance(value, (int, float)) and value < 0 else font)
                      for column, value in enumerate(sample)])
    book.save(path)
    print(f"{time.process_time() - start:.6f}")


if __name__ == "__main__":
    main(int(sys.argv[1]), sys.argv[2])
