#!/usr/bin/python3
"""Puzzles drawn by tools that are not typesetters or browsers' print views,
in faces the other prints do not use: an SVG drawing rendered by
rsvg-convert, ImageMagick's own drawing, a gnuplot chart made into a grid,
LibreOffice Writer's table; each scanned as make_prints.py scans. Also
puzzles posted as text (a grid of box-drawing characters, or of ASCII with
'.' for an empty cell) shown by Chromium, and, with no puzzle, a chart
whose grid holds numbers.

usage: make_drawn.py [NAME...]   (all the pictures, or those named)
Needs: librsvg2-bin, imagemagick, gnuplot-nox, libreoffice-writer-nogui
(or any LibreOffice with Writer), chromium, poppler-utils, python3-opencv,
fonts-linuxlibertine, fonts-crosextra-carlito, fonts-crosextra-caladea,
fonts-roboto, fonts-ebgaramond, fonts-dejavu-core, fonts-liberation."""
import os
import subprocess
import sys
import tempfile

import cv2

import common
import degrade
import make_pages
import make_prints

HEADER = ('<text x="%(margin)d" y="%(top)d" font-family="%(face)s" font-size="%(title)d" font-weight="bold">'
          '%(heading)s</text><text x="%(margin)d" y="%(line)d" font-family="%(face)s" font-size="%(small)d">'
          'Place a digit from 1 to 9 in each empty square so that no row, column or box repeats one.</text>')


def _gnuplot(lines, work):
    """Runs a gnuplot script that writes p.png in `work`, and reads it."""
    script = os.path.join(work, 'p.gp')
    with open(script, 'w') as f:
        f.write('\n'.join(lines) + '\n')
    subprocess.run(['gnuplot', script], check=True)
    return cv2.imread(os.path.join(work, 'p.png'))


def svg(puzzle, face, cell=64, thin=1.5, thick=4.5, ink='#000', rules='#000', gap=0, radius=0, weight='normal',
        heading='Number Place No. 212', style='normal', high=False):
    """A puzzle drawn as an SVG picture: one rectangle a cell, or a box of
    cells standing apart from the others with rounded corners (`gap`,
    `radius`), the digits in `face`; `high` sets each digit on a baseline
    through the cell's middle, as a careless layout does."""
    margin, top = 60, 150
    side = 9 * cell + 2 * gap
    width, height = side + 2 * margin, side + top + margin
    parts = [HEADER % dict(margin=margin, top=60, line=100, face=face, title=cell // 2, small=cell // 4,
                           heading=heading)]
    for box in range(9):
        bx, by = margin + box % 3 * (3 * cell + gap), top + box // 3 * (3 * cell + gap)
        if gap:
            parts.append('<rect x="%g" y="%g" width="%d" height="%d" rx="%d" fill="none" stroke="%s" '
                         'stroke-width="%g"/>' % (bx, by, 3 * cell, 3 * cell, radius, rules, thick))
        for k in range(1, 3):
            parts.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"/>'
                         % (bx + k * cell, by, bx + k * cell, by + 3 * cell, rules, thin))
            parts.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g"/>'
                         % (bx, by + k * cell, bx + 3 * cell, by + k * cell, rules, thin))
    if not gap:
        for k in (0, 3, 6, 9):
            parts.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="square"/>'
                         % (margin + k * cell, top, margin + k * cell, top + side, rules, thick))
            parts.append('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="square"/>'
                         % (margin, top + k * cell, margin + side, top + k * cell, rules, thick))
    for i, d in enumerate(puzzle):
        if d == '0':
            continue
        r, c = divmod(i, 9)
        x = margin + c * cell + c // 3 * gap + cell / 2
        # The baseline put where a digit's middle comes to the cell's, as
        # rsvg-convert does not place text by its dominant-baseline.
        size = int(cell * 0.62)
        y = top + r * cell + r // 3 * gap + cell * 0.5 + (0 if high else size * 0.36)
        parts.append('<text x="%g" y="%g" font-family="%s" font-size="%d" font-weight="%s" font-style="%s" '
                     'fill="%s" text-anchor="middle">%s</text>' % (x, y, face, size, weight, style, ink, d))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"><rect width="100%%" height="100%%" '
            'fill="#fff"/>%s</svg>' % (width, height, ''.join(parts)))


def rsvg(drawing, work, zoom=1.0):
    source, out = os.path.join(work, 'p.svg'), os.path.join(work, 'p.png')
    with open(source, 'w') as f:
        f.write(drawing)
    subprocess.run(['rsvg-convert', '-z', str(zoom), '-b', 'white', '-o', out, source], check=True)
    return cv2.imread(out)


def magick(puzzle, work, face, cell=70, thin=2, thick=6, size=44, ink='black'):
    """A puzzle drawn by ImageMagick's `-draw` and `-annotate`, each digit
    placed from the middle of the picture as its gravity puts it."""
    font = subprocess.run(['fc-match', '-f', '%{file}', face], capture_output=True, text=True, check=True).stdout
    margin = 50
    side = 9 * cell
    width = height = side + 2 * margin
    args = ['convert', '-size', '%dx%d' % (width, height), 'xc:white', '-fill', 'none', '-stroke', 'black']
    for k in range(10):
        args += ['-strokewidth', str(thick if k % 3 == 0 else thin),
                 '-draw', 'line %d,%d %d,%d' % (margin + k * cell, margin, margin + k * cell, margin + side),
                 '-draw', 'line %d,%d %d,%d' % (margin, margin + k * cell, margin + side, margin + k * cell)]
    args += ['-stroke', 'none', '-fill', ink, '-font', font, '-pointsize', str(size), '-gravity', 'center']
    for i, d in enumerate(puzzle):
        if d != '0':
            r, c = divmod(i, 9)
            dx = margin + c * cell + cell // 2 - width // 2
            dy = margin + r * cell + cell // 2 - height // 2
            args += ['-annotate', '%+d%+d' % (dx, dy), d]
    out = os.path.join(work, 'p.png')
    subprocess.run(args + [out], check=True)
    return cv2.imread(out)


def gnuplot(puzzle, work, face='Roboto', size=900, grid='black'):
    """A chart with no data: its grid ruled by arrows without heads and the
    digits as labels, as someone who plots everything would draw it."""
    lines = ['set terminal pngcairo size %d,%d font "%s,%d" background "white"' % (size, size + 80, face, size // 34),
             'set output "%s"' % os.path.join(work, 'p.png'), 'unset border', 'unset tics', 'unset key',
             'set title "Sudoku of the week" font "%s,%d"' % (face, size // 40),
             'set xrange [0:9]', 'set yrange [0:9]', 'set size ratio -1', 'set lmargin 4', 'set rmargin 4']
    for k in range(10):
        width = 4 if k % 3 == 0 else 1.2
        lines.append('set arrow from %d,0 to %d,9 nohead lw %g lc rgb "%s" front' % (k, k, width, grid))
        lines.append('set arrow from 0,%d to 9,%d nohead lw %g lc rgb "%s" front' % (k, k, width, grid))
    for i, d in enumerate(puzzle):
        if d != '0':
            r, c = divmod(i, 9)
            lines.append('set label "%s" at %g,%g center' % (d, c + 0.5, 8.5 - r))
    lines.append('plot NaN')
    return _gnuplot(lines, work)


def writer(puzzle, work, face='Caladea', size='22pt', cell=46):
    """A puzzle typed into a word processor's table, every cell framed and
    the boxes framed thicker, made into a PDF by LibreOffice Writer."""
    rows = []
    for r in range(9):
        cells = []
        for c in range(9):
            edges = tuple('%s solid #000' % ('2.4pt' if k else '0.6pt')
                          for k in (r % 3 == 0, c % 3 == 2, r % 3 == 2, c % 3 == 0))
            d = puzzle[r * 9 + c]
            cells.append('<td width="%d" height="%d" align="center" valign="middle" style="border-top:%s;'
                         'border-right:%s;border-bottom:%s;border-left:%s"><font face="%s" style="font-size:%s">'
                         '%s</font></td>' % ((cell, cell) + edges + (face, size, '' if d == '0' else d)))
        rows.append('<tr>%s</tr>' % ''.join(cells))
    html = ('<html><body style="font-family:%s"><h2>Puzzle corner</h2><p>This week\'s number place, for the '
            'members\' newsletter.</p><table width=%d cellspacing=0 cellpadding=0 style="border-collapse:collapse">%s'
            '</table></body></html>' % (face, 9 * cell, ''.join(rows)))
    source = os.path.join(work, 'p.html')
    with open(source, 'w') as f:
        f.write(html)
    subprocess.run(['soffice', '-env:UserInstallation=file://' + os.path.join(work, 'profile'), '--headless',
                    '--infilter=HTML (StarWriter)', '--convert-to', 'pdf:writer_pdf_Export', '--outdir', work, source],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return make_prints.crop_to_ink(make_prints.rasterise(os.path.join(work, 'p.pdf'), dpi=150))


def box_drawing(puzzle):
    """A grid of box-drawing characters: heavy lines between the boxes."""
    def rule(left, fill, cross, box, right):
        return left + box.join([cross.join([fill * 3] * 3)] * 3) + right

    thin = rule('┠', '─', '┼', '╂', '┨')
    out = [rule('┏', '━', '┯', '┳', '┓')]
    for r in range(9):
        cells = [' %s ' % (' ' if d == '0' else d) for d in puzzle[r * 9:r * 9 + 9]]
        out.append('┃' + '┃'.join('│'.join(cells[b * 3:b * 3 + 3]) for b in range(3)) + '┃')
        if r == 8:
            out.append(rule('┗', '━', '┷', '┻', '┛'))
        elif r % 3 == 2:
            out.append(rule('┣', '━', '┿', '╋', '┫'))
        else:
            out.append(thin)
    return '\n'.join(out)


def ascii_dots(puzzle):
    """The plainest: '.' for an empty cell, bars and dashes between the boxes."""
    rule = '+-------+-------+-------+'
    out = [rule]
    for r in range(9):
        row = puzzle[r * 9:r * 9 + 9].replace('0', '.')
        out.append('| ' + ' | '.join(' '.join(row[b * 3:b * 3 + 3]) for b in range(3)) + ' |')
        if r % 3 == 2:
            out.append(rule)
    return '\n'.join(out)


def posted(text, face, size=22, dark=False):
    colours = 'background:#1e1e1e;color:#d4d4d4' if dark else 'background:#fafafa;color:#222'
    return ('<!doctype html><meta charset=utf-8><style>body{font-family:sans-serif;margin:24px;%s}'
            'pre{font-family:"%s";font-size:%dpx;line-height:1.15}</style><p><b>Re: stuck on this one</b></p>'
            '<p>Can anyone see the next step? I have tried everything.</p><pre>%s</pre><p>Thanks in advance.</p>'
            % (colours, face, size, text))


def chart_with_numbers(work):
    """No puzzle: a heat map's table, a 9 by 9 grid of numbers up to 99."""
    lines = ['set terminal pngcairo size 900,860 font "Roboto,14"', 'set output "%s"' % os.path.join(work, 'p.png'),
             'set title "Rainfall by week and station (mm)"', 'set xrange [-0.5:8.5]', 'set yrange [-0.5:8.5]',
             'set size ratio -1', 'set palette defined (0 "white", 1 "#4a7ab8")', 'unset key',
             'set xtics 0,1,8', 'set ytics 0,1,8']
    for i in range(81):
        r, c = divmod(i, 9)
        lines.append('set label "%d" at %d,%d center front' % ((i * 37 + 11) % 97, c, r))
    lines.append('plot "-" matrix with image')
    for r in range(9):
        lines.append(' '.join(str((r * 9 + c) * 37 % 97) for c in range(9)))
    lines.append('e')
    return _gnuplot(lines, work)


def drawn():
    """name, how the page is drawn (from the puzzle and a working folder), its scan."""
    yield 'svg-libertine', lambda p, w: rsvg(svg(p, 'Linux Libertine O'), w), dict(turn=0.7, blur=0.8, noise=5)
    yield 'svg-carlito-rounded', lambda p, w: rsvg(svg(p, 'Carlito', gap=10, radius=14, thick=3), w), dict(
        turn=-1.3, blur=0.9, noise=6, grey=True, width=760)
    yield 'svg-caladea-blue', lambda p, w: rsvg(svg(p, 'Caladea', ink='#1b3f9c', rules='#555', thin=1, thick=3), w), \
        dict(turn=0.4, blur=1.1, noise=7, paper=(228, 240, 248), speckles=50)
    yield 'svg-roboto-light', lambda p, w: rsvg(svg(p, 'Roboto Light', weight='300', thin=1, thick=2.5), w, 0.8), \
        dict(turn=-0.5, blur=0.7, noise=5, contrast=0.85, brightness=25, width=640)
    yield 'svg-condensed-italic', lambda p, w: rsvg(svg(p, 'Roboto Condensed', style='italic', weight='bold'), w), \
        dict(turn=1.9, blur=1.0, noise=8, shadow=0.5)
    yield 'magick-garamond', lambda p, w: magick(p, w, 'EB Garamond'), dict(turn=-0.9, blur=1.0, noise=6)
    yield 'magick-libertine-mono-copy', lambda p, w: magick(p, w, 'Linux Libertine Mono O', cell=56, size=36), dict(
        turn=1.5, blur=1.4, noise=12, contrast=1.6, brightness=-70, grey=True, speckles=150, width=620)
    yield 'gnuplot-roboto', lambda p, w: gnuplot(p, w), dict(turn=0.3, blur=0.8, noise=5)
    yield 'writer-caladea', lambda p, w: writer(p, w), dict(turn=-0.6, blur=0.9, noise=6, paper=(236, 242, 248))
    yield 'writer-carlito-fax', lambda p, w: writer(p, w, face='Carlito', size='20pt', cell=42), dict(
        fax=True, turn=0.9, noise=10)
    yield 'svg-digits-high', lambda p, w: rsvg(svg(p, 'Caladea', high=True, thin=1.2, thick=3.5), w), dict(
        turn=-0.8, blur=0.9, noise=6)


# name, the text, its face, its size, on a dark page
POSTED = [
    ('text-box-drawing', box_drawing, 'DejaVu Sans Mono', 22, False),
    ('text-ascii-dots', ascii_dots, 'Liberation Mono', 20, False),
    ('text-box-drawing-dark', box_drawing, 'Liberation Mono', 20, True),
    ('text-ascii-dots-small', ascii_dots, 'DejaVu Sans Mono', 14, False),
]


def made(names=None):
    """Each drawn print's name, its puzzle, the page as drawn and how it is scanned."""
    sets = ['qqwing-expert', 'qqwing-easy', 'top1465', 'qqwing-intermediate', 'qqwing-simple']
    for n, (name, make, scan) in enumerate(drawn()):
        if names and name not in names:
            continue
        puzzle = common.puzzles(sets[n % len(sets)], 1, seed=5000 + n)[0]
        with tempfile.TemporaryDirectory() as work:
            page = make(puzzle, work)
        yield n, name, puzzle, page, dict(scan)


def main():
    names = set(sys.argv[1:])
    for n, name, puzzle, page, scan in made(names):
        if scan.pop('fax', False):
            # Fed in at the fax's fine mode, the page's own dots.
            path = 'print/%s.png' % name
            cv2.imwrite(os.path.join(common.HERE, path), degrade.fax(page, seed=50 + n, **scan),
                        [cv2.IMWRITE_PNG_BILEVEL, 1])
        else:
            path = 'print/%s.jpg' % name
            # Scanned a little smaller than the other prints, to keep the set small.
            scan.setdefault('width', 760)
            degrade.jpeg(os.path.join(common.HERE, path), degrade.scan(page, seed=50 + n, **scan), 68 + n % 4 * 4)
        common.record(path, 'print', puzzle)
    sets = ['top95', 'qqwing-intermediate', 'hardest', 'qqwing-easy']
    for n, (name, text, face, size, dark) in enumerate(POSTED):
        if names and name not in names:
            continue
        puzzle = common.puzzles(sets[n % len(sets)], 1, seed=5100 + n)[0]
        path = 'page/%s.png' % name
        make_pages.render(posted(text(puzzle), face, size, dark), (760, 720), os.path.join(common.HERE, path), 1)
        common.record(path, 'page', puzzle)
    if not names or 'chart-numbers' in names:
        with tempfile.TemporaryDirectory() as work:
            chart = chart_with_numbers(work)
        path = 'nogrid/chart-numbers.png'
        with tempfile.TemporaryDirectory() as work:
            cv2.imwrite(os.path.join(work, 'chart.png'), chart)
            subprocess.run(['convert', os.path.join(work, 'chart.png'), '-strip', '+dither', '-colors', '64',
                            'PNG8:' + os.path.join(common.HERE, path)], check=True)
        common.record(path, 'nogrid', None)


if __name__ == '__main__':
    main()
