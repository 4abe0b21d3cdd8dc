#!/usr/bin/python3
"""Printed puzzles scanned back: pages typeset with LaTeX's sudoku package
and as LaTeX tables, set by groff's tbl, printed by sgt-puzzles' solo, by
Chromium from web pages and by LibreOffice Calc from a spreadsheet,
rasterised with pdftoppm and degraded as a scanner or a copier does it, or
sent by fax. A print shows the givens only.

usage: make_prints.py [NAME...]   (all the prints, or those named)
Needs: texlive-games, texlive-latex-base, ghostscript, sgt-puzzles, chromium,
poppler-utils, groff-base, libreoffice-calc-nogui, python3-opencv, and the
fonts of make_pages.py."""
import os
import subprocess
import sys
import tempfile

import cv2

import common
import degrade
import make_pages
import make_screenshots

LATEX = r'''\documentclass[a4paper]{article}
\usepackage{sudoku}
\pagestyle{empty}
\setlength\sudokusize{%(size)s}
\setlength\sudokuthickline{%(thick)s}
\renewcommand*\sudokuformat[1]{%(face)s#1}
\begin{document}
\section*{%(title)s}
Fill in the grid so that every row, every column and every box holds the digits 1 to 9.
\bigskip

\begin{center}
\begin{sudoku}
%(rows)s
\end{sudoku}
\end{center}
\end{document}
'''


def latex(puzzle, work, size='11cm', thick='1.4pt', face=r'\Huge', title='Puzzle 17'):
    rows = '\n'.join('|' + '|'.join(' ' if d == '0' else d for d in puzzle[r * 9:r * 9 + 9]) + '|.'
                     for r in range(9))
    with open(os.path.join(work, 'p.tex'), 'w') as f:
        f.write(LATEX % {'size': size, 'thick': thick, 'face': face, 'title': title, 'rows': rows})
    subprocess.run(['pdflatex', '-interaction=batchmode', 'p.tex'], cwd=work, stdout=subprocess.DEVNULL, check=True)
    return os.path.join(work, 'p.pdf')


TABULAR = r'''\documentclass[a4paper]{article}
\usepackage{array}
\pagestyle{empty}
\setlength\arrayrulewidth{%(rule)s}
\begin{document}
\noindent\textbf{Sudoku} --- %(title)s
\bigskip

\begin{center}%(face)s
\begin{tabular}{%(columns)s}
%(rows)s
\end{tabular}
\end{center}
\end{document}
'''


def tabular(puzzle, work, face=r'\Huge', cell='1.25cm', rule='0.4pt', thick=r'!{\vrule width 2pt}',
            title='a table of the week'):
    """A puzzle set as a LaTeX table, not with the sudoku package: the box
    rules thick rules of the table, or its double rules."""
    strut = r'\rule[-0.32\dimexpr%s\relax]{0pt}{%s}' % (cell, cell)
    column = '>{\\centering\\arraybackslash}m{%s}' % cell
    boxes = '|'.join([column] * 3)
    columns = thick + (thick.join([boxes] * 3)) + thick
    across = r'\noalign{\hrule height 2pt}' if thick.startswith('!') else r'\hline\hline'
    rows = [across]
    for r in range(9):
        digits = ['' if d == '0' else d for d in puzzle[r * 9:r * 9 + 9]]
        rows.append(' & '.join(digits) + strut + r' \\')
        rows.append(across if r % 3 == 2 else r'\hline')
    with open(os.path.join(work, 'p.tex'), 'w') as f:
        f.write(TABULAR % {'face': face, 'rule': rule, 'columns': columns, 'rows': '\n'.join(rows),
                           'title': title})
    subprocess.run(['pdflatex', '-interaction=batchmode', 'p.tex'], cwd=work, stdout=subprocess.DEVNULL, check=True)
    return os.path.join(work, 'p.pdf')


def groff(puzzle, work, family='T', size=22, width='0.36i'):
    """A puzzle set by groff's tbl, as a manual or a club's leaflet would:
    every cell boxed, double rules between the boxes, in groff's PostScript
    faces (T Times, H Helvetica, N New Century Schoolbook, P Palatino...)."""
    # A digit's column: its width, and one en between it and the next.
    column = 'c1w(%s)' % width
    format_ = ' || '.join(' | '.join([column] * 3) for _ in range(3))[:-len(column)] + 'cw(%s)' % width
    lines = ['.fam %s' % family, '.ps 11', '.vs 13', '.ce', '\\fBNumber Place\\fP',
             '.sp', 'Each row, column and box holds every digit once.', '.sp 2',
             '.ps %d' % size, '.vs %d' % (size * 16 // 10), '.TS', 'center box tab(:);', format_ + '.']
    for r in range(9):
        lines.append(':'.join('' if d == '0' else d for d in puzzle[r * 9:r * 9 + 9]))
        if r in (2, 5):
            lines.append('=')
        elif r < 8:
            lines.append('_')
    lines.append('.TE')
    source = os.path.join(work, 'p.tr')
    with open(source, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    with open(os.path.join(work, 'p.ps'), 'w') as f:
        subprocess.run(['groff', '-t', '-Tps', '-P-pa4', source], stdout=f, check=True)
    subprocess.run(['ps2pdf', '-sPAPERSIZE=a4', 'p.ps', 'p.pdf'], cwd=work, check=True)
    return os.path.join(work, 'p.pdf')


FODS = """<?xml version="1.0" encoding="UTF-8"?>
<office:document xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0"
 xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0"
 xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0"
 xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0"
 xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"
 office:version="1.2" office:mimetype="application/vnd.oasis.opendocument.spreadsheet">
<office:automatic-styles>
<style:style style:name="co" style:family="table-column"><style:table-column-properties style:column-width="%(cell)s"/></style:style>
<style:style style:name="ro" style:family="table-row"><style:table-row-properties style:row-height="%(cell)s"/></style:style>
<style:style style:name="title" style:family="table-cell"><style:text-properties fo:font-size="14pt" fo:font-weight="bold" style:font-name="%(face)s"/></style:style>
<style:style style:name="ta" style:family="table" style:master-page-name="Plain"/>
<style:page-layout style:name="pl"><style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm"/></style:page-layout>
%(styles)s
</office:automatic-styles>
<office:master-styles><style:master-page style:name="Plain" style:page-layout-name="pl"/></office:master-styles>
<office:body><office:spreadsheet><table:table table:name="Sudoku" table:style-name="ta">
<table:table-column table:style-name="co" table:number-columns-repeated="9"/>
<table:table-row><table:table-cell table:style-name="title" office:value-type="string"><text:p>%(title)s</text:p></table:table-cell></table:table-row>
<table:table-row><table:table-cell/></table:table-row>
%(rows)s
</table:table></office:spreadsheet></office:body></office:document>
"""


def calc(puzzle, work, face='Liberation Sans', size='20pt', cell='1.3cm', thin='0.5pt', thick='2.2pt',
         title='Sudoku from the club\'s spreadsheet'):
    """A puzzle typed into a spreadsheet, each cell framed, the boxes framed
    thicker, printed by LibreOffice Calc on a page with no header or footer."""
    styles, rows = {}, []
    for r in range(9):
        cells = []
        for c in range(9):
            edges = tuple(thick if k else thin for k in (r % 3 == 0, c % 3 == 2, r % 3 == 2, c % 3 == 0))
            name = styles.setdefault(edges, 'c%d' % len(styles))
            digit = puzzle[r * 9 + c]
            cells.append('<table:table-cell table:style-name="%s"%s>%s</table:table-cell>'
                         % (name, ' office:value-type="float" office:value="%s"' % digit if digit != '0' else '',
                            '<text:p>%s</text:p>' % digit if digit != '0' else ''))
        rows.append('<table:table-row table:style-name="ro">%s</table:table-row>' % ''.join(cells))
    style_xml = ''.join(
        '<style:style style:name="%s" style:family="table-cell"><style:table-cell-properties fo:border-top="%s solid '
        '#000000" fo:border-right="%s solid #000000" fo:border-bottom="%s solid #000000" fo:border-left="%s solid '
        '#000000" style:vertical-align="middle"/><style:paragraph-properties fo:text-align="center"/>'
        '<style:text-properties fo:font-size="%s" style:font-name="%s"/></style:style>'
        % ((name,) + edges + (size, face)) for edges, name in styles.items())
    with open(os.path.join(work, 'p.fods'), 'w') as f:
        f.write(FODS % {'cell': cell, 'face': face, 'styles': style_xml, 'rows': '\n'.join(rows), 'title': title})
    subprocess.run(['soffice', '-env:UserInstallation=file://' + os.path.join(work, 'profile'), '--headless',
                    '--convert-to', 'pdf', '--outdir', work, os.path.join(work, 'p.fods')],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return os.path.join(work, 'p.pdf')


def solo(puzzle, work, scale=1.6):
    """solo prints PostScript of the games it reads; ghostscript makes the PDF."""
    args = ['/usr/games/sgt-solo', '--print', '1x1', '--scale', str(scale)]
    with open(os.path.join(work, 'p.ps'), 'w') as f:
        subprocess.run(args, input=make_screenshots.solo_id(puzzle) + '\n', text=True, stdout=f, check=True)
    subprocess.run(['ps2pdf', '-sPAPERSIZE=a4', 'p.ps', 'p.pdf'], cwd=work, check=True)
    return os.path.join(work, 'p.pdf')


def chromium(html, work):
    source = os.path.join(work, 'p.html')
    with open(source, 'w') as f:
        f.write(html)
    out = os.path.join(work, 'p.pdf')
    subprocess.run(['chromium', '--headless', '--no-sandbox', '--disable-gpu', '--no-pdf-header-footer',
                    '--print-to-pdf=' + out, 'file://' + source],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return out


def printed_page(face, puzzle, lines='#000', given_bg=None, cell=15, inner='solid', outer=0.8):
    """A puzzle page from a web site's print view; sizes in millimetres."""
    css = ('@page{size:A4;margin:18mm} body{font-family:%s} table{border-collapse:collapse;border:%smm solid %s;'
           'margin:10mm auto} td{width:%dmm;height:%dmm;border:0.25mm %s %s;text-align:center;font-size:%dmm;'
           'padding:0} td.br{border-right:0.8mm solid %s} td.bb{border-bottom:0.8mm solid %s}%s'
           % (face, outer, lines, cell, cell, inner, lines, cell * 6 // 10, lines, lines,
              (' td.g{background:%s}' % given_bg) if given_bg else ''))
    return ('<!doctype html><meta charset=utf-8><style>%s</style><h2>Number Place</h2><p>%s</p>%s<p>Difficulty: '
            'medium. The answer is printed in next week\'s issue.</p>'
            % (css, make_pages.LOREM, make_pages.table(puzzle, {})))


def rasterise(pdf, dpi, grey=False):
    base = pdf[:-4]
    resolution = ['-rx', str(dpi[0]), '-ry', str(dpi[1])] if isinstance(dpi, tuple) else ['-r', str(dpi)]
    subprocess.run(['pdftoppm'] + resolution + ['-f', '1', '-l', '1', '-png'] + (['-gray'] if grey else []) +
                   [pdf, base], check=True)
    found = [f for f in os.listdir(os.path.dirname(pdf)) if f.startswith(os.path.basename(base) + '-')]
    image = cv2.imread(os.path.join(os.path.dirname(pdf), sorted(found)[0]))
    return image


def crop_to_ink(image, margin=0.05):
    """What of the page is printed on, with a margin, as a scan of that part."""
    grey = cv2.cvtColor(image, cv2.COLOR_BGR2GRAY)
    x, y, w, h = cv2.boundingRect(cv2.findNonZero((grey < 200).astype('uint8')))
    pad = int(margin * image.shape[1])
    return image[max(0, y - pad):y + h + pad, max(0, x - pad):x + w + pad]


def prints():
    """name, how the page is made, its scan."""
    yield 'latex-cm', lambda p, w: latex(p, w), dict(turn=0.6, blur=0.8, noise=5)
    yield 'latex-sans', lambda p, w: latex(p, w, face=r'\sffamily\Huge', size='9cm'), dict(turn=-1.2, blur=1.0,
                                                                                           noise=7, grey=True)
    yield 'latex-bold', lambda p, w: latex(p, w, face=r'\bfseries\huge', thick='2pt', size='8cm'), dict(
        turn=1.8, blur=0.6, noise=4, paper=(215, 235, 245), shadow=0.5)
    yield 'latex-typewriter', lambda p, w: latex(p, w, face=r'\ttfamily\Huge', size='12cm'), dict(
        turn=-0.4, blur=1.3, noise=9, contrast=1.4, brightness=-40, speckles=60)
    yield 'latex-small', lambda p, w: latex(p, w, face=r'\Large', size='6cm', thick='1pt'), dict(
        turn=0.3, blur=0.5, noise=4, width=1100)
    yield 'solo-print', lambda p, w: solo(p, w), dict(turn=-0.8, blur=0.9, noise=6)
    yield 'solo-print-copy', lambda p, w: solo(p, w, scale=1.0), dict(turn=2.2, blur=1.1, noise=10, contrast=1.6,
                                                                        brightness=-60, grey=True, speckles=120)
    yield 'web-century', lambda p, w: chromium(printed_page("'C059'", p), w), dict(turn=0.9, blur=0.8, noise=5)
    yield 'web-bookman', lambda p, w: chromium(printed_page("'URW Bookman'", p, given_bg='#ddd'), w), dict(
        turn=-1.5, blur=1.0, noise=6, paper=(225, 240, 248))
    yield 'web-mincho', lambda p, w: chromium(printed_page("'IPAMincho'", p, cell=13), w), dict(
        turn=0.4, blur=0.7, noise=5, grey=True)
    yield 'web-palatino', lambda p, w: chromium(printed_page("'P052'", p, lines='#444'), w), dict(
        turn=-0.6, blur=1.4, noise=8, shadow=0.6)
    yield 'web-sans-grey', lambda p, w: chromium(printed_page("'Nimbus Sans'", p, lines='#777', cell=12), w), dict(
        turn=1.1, blur=0.9, noise=6, contrast=0.8, brightness=30)
    yield 'web-mono', lambda p, w: chromium(printed_page("'Nimbus Mono PS'", p), w), dict(
        turn=-2.0, blur=0.8, noise=5, paper=(230, 245, 250))
    yield 'web-gothic-faded', lambda p, w: chromium(printed_page("'URW Gothic'", p, lines='#222'), w), dict(
        turn=0.2, blur=1.6, noise=7, contrast=0.6, brightness=80)
    yield 'web-serif-cjk', lambda p, w: chromium(printed_page("'Noto Serif CJK JP'", p, given_bg='#eee'), w), dict(
        turn=-0.9, blur=0.8, noise=5, speckles=40)
    # Harder: a coarse scan, a page turned further, a copy of a copy, and a
    # scan saved at a low quality.
    yield 'latex-coarse', lambda p, w: latex(p, w, size='10cm'), dict(turn=-1.0, blur=0.9, noise=6, width=480)
    yield 'web-century-turned', lambda p, w: chromium(printed_page("'C059'", p, cell=11), w), dict(
        turn=3.5, blur=1.0, noise=6, width=700)
    yield 'web-bookman-copied', lambda p, w: chromium(printed_page("'URW Bookman'", p, lines='#333'), w), dict(
        turn=-2.6, blur=1.8, noise=14, contrast=1.8, brightness=-90, grey=True, speckles=200, width=650)
    yield 'solo-print-lowquality', lambda p, w: solo(p, w, scale=1.2), dict(turn=1.4, blur=1.5, noise=8, width=560,
                                                                           quality=35)
    # Made by other means: groff's tbl, LaTeX tables in other faces, a page
    # with dashed rules; scanned at a low resolution or sent by fax (one bit,
    # rows twice as tall as the dots are wide, as a fax machine's standard
    # mode sends them); `dpi` is the resolution the page is scanned at.
    yield 'groff-times-fax', lambda p, w: groff(p, w, 'T'), dict(fax=True, dpi=(204, 98), turn=0.7, noise=10)
    yield 'groff-helvetica', lambda p, w: groff(p, w, 'H', size=20), dict(turn=-0.7, blur=0.7, noise=6, dpi=100,
                                                                          width=0)
    yield 'groff-schoolbook-fine-fax', lambda p, w: groff(p, w, 'N', size=24, width='0.4i'), dict(
        fax=True, dpi=(204, 196), turn=-1.1, noise=14, speckles=30)
    yield 'latex-table-sans-bold', lambda p, w: tabular(p, w, face=r'\sffamily\bfseries\Huge'), dict(
        turn=1.2, blur=0.9, noise=6, dpi=75, width=0)
    yield 'latex-table-italic-fax', lambda p, w: tabular(p, w, face=r'\itshape\Huge', thick='||', cell='1.1cm'), dict(
        fax=True, dpi=(204, 98), turn=-0.5, noise=8)
    yield 'latex-table-slanted', lambda p, w: tabular(p, w, face=r'\slshape\huge', cell='1cm', rule='0.6pt'), dict(
        turn=0.4, blur=1.1, noise=7, contrast=1.3, brightness=-30, grey=True, width=620)
    yield 'web-dashed-fax', lambda p, w: chromium(printed_page("'DejaVu Sans Condensed'", p, inner='dashed', outer=2.5),
                                                  w), dict(fax=True, dpi=(204, 98), turn=1.6, noise=12)
    yield 'calc-liberation', lambda p, w: calc(p, w), dict(turn=-0.9, blur=0.9, noise=6, paper=(236, 244, 250))
    yield 'calc-dejavu-serif-fax', lambda p, w: calc(p, w, face='DejaVu Serif', size='18pt', cell='1.1cm'), dict(
        fax=True, dpi=(204, 98), turn=0.8, noise=10, speckles=20)


def made(names=None):
    """Each print's name, its puzzle, the page as printed and how it is scanned."""
    sets = ['qqwing-intermediate', 'qqwing-expert', 'top95', 'qqwing-easy', 'qqwing-simple']
    for n, (name, make, scan) in enumerate(prints()):
        if names and name not in names:
            continue
        puzzle = common.puzzles(sets[n % len(sets)], 1, seed=1000 + n)[0]
        dpi = scan.pop('dpi', 150)
        if isinstance(dpi, tuple):
            # Dots taller than wide, as a fax's receiver shows them again.
            scan['stretch'] = dpi[0] / dpi[1]
        with tempfile.TemporaryDirectory() as work:
            page = crop_to_ink(rasterise(make(puzzle, work), dpi=dpi))
        yield n, name, puzzle, page, scan


def main():
    for n, name, puzzle, page, scan in made(set(sys.argv[1:])):
        if scan.pop('fax', False):
            path = 'print/%s.png' % name
            cv2.imwrite(os.path.join(common.HERE, path), degrade.fax(page, seed=n, **scan),
                        [cv2.IMWRITE_PNG_BILEVEL, 1])
        else:
            quality = scan.pop('quality', 70 + n % 4 * 5)
            if scan.get('width') == 0:
                # Scanned at its own resolution, not scaled afterwards.
                scan['width'] = page.shape[1]
            path = 'print/%s.jpg' % name
            degrade.jpeg(os.path.join(common.HERE, path), degrade.scan(page, seed=n, **scan), quality)
        common.record(path, 'print', puzzle)


if __name__ == '__main__':
    main()
