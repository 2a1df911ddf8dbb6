#!/usr/bin/env python3
"""The peer for bench_report_pdf: the same one-line-per-row list drawn with reportlab.

Usage: report_reportlab.py ROWS OUT.pdf
Prints "pages SECONDS" on one line (processor time, as the machines are shared).
"""
import sys
import time

from reportlab.lib.pagesizes import A4
from reportlab.lib.units import mm
from reportlab.pdfgen import canvas


def main():
    rows = int(sys.argv[1])
    out = sys.argv[2]
    start = time.process_time()
    width, height = A4
    c = canvas.Canvas(out, pagesize=A4)
    top = height - 6.35 * mm
    bottom = 6.35 * mm + 7 * mm
    line = 3.704 * mm
    page = 1

    def frame():
        c.setFont("Helvetica-Bold", 12)
        c.drawString(6.35 * mm, top - 6 * mm, "Lista de linhas")
        c.line(6.35 * mm, top - 8 * mm, width - 6.35 * mm, top - 8 * mm)
        c.setFont("Helvetica", 9)
        c.drawRightString(width - 6.35 * mm, 6.35 * mm + 2 * mm, str(page))

    frame()
    y = top - 10 * mm - line
    for n in range(1, rows + 1):
        if y < bottom:
            c.showPage()
            page += 1
            frame()
            y = top - 10 * mm - line
        c.setFont("Helvetica", 7)
        c.drawString(6.35 * mm, y, "Linha %d do relatório gerado" % n)
        c.drawRightString(120 * mm, y, "{:,.2f}".format(n * 1.25))
        y -= line
    c.showPage()
    c.save()
    print(page, time.process_time() - start)


if __name__ == "__main__":
    main()
