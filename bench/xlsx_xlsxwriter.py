# The benchmark's peer: the same workbook as exportar_excel2 (sheet "Relatório", a header, rows of
# 12 columns typed as the export types them) written by python xlsxwriter. Prints the seconds taken.
import sys
import time

import xlsxwriter

rows = int(sys.argv[2])
start = time.perf_counter()
book = xlsxwriter.Workbook(sys.argv[1], {"constant_memory": True})
sheet = book.add_worksheet("Relatório")
book.add_worksheet()
date = book.add_format({"num_format": "dd/mm/yyyy"})
for c in range(12):
    sheet.write_string(0, c, "COLUNA_%d" % c)
for r in range(rows):
    row = r + 1
    sheet.write_number(row, 0, r)
    sheet.write_string(row, 1, "Produto %d" % (r % 97))
    sheet.write_number(row, 2, r * 0.25)
    sheet.write_number(row, 3, 45000 + r % 30, date)
    for c in range(4, 12):
        sheet.write_number(row, c, r * c * 0.5)
book.close()
print(time.perf_counter() - start)
