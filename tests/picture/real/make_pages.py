#!/usr/bin/python3
"""Web pages with a puzzle, in the styles of real puzzle sites, rendered by
Debian's Chromium at 100% and 200%: separate boxes with gaps, rounded cells,
light and coloured lines, dark pages, coloured digits, grids without an outer
frame, givens on grey, a grid in a busy page, serif, Mincho and mono faces.
Each page shows its givens and digits a player typed; some a selected cell
and candidates in small digits, which a person does not take for the board.

usage: make_pages.py [NAME...]   (all the pages, or those named)
Needs: chromium, imagemagick, fonts-urw-base35, fonts-ipafont-mincho,
fonts-ipaexfont-mincho, fonts-dejavu-core, fonts-dejavu-extra, fonts-liberation, fonts-noto-cjk,
fonts-open-sans, fonts-cantarell, fonts-freefont-ttf, fonts-lmodern, fonts-comic-neue."""
import os
import subprocess
import sys
import tempfile

import common

MARKS = '<div class=m>%s</div>'


def cell_html(i, puzzle, filled, selected, marks, tag='td'):
    classes = []
    text = ''
    if puzzle[i] != '0':
        classes.append('g')
        text = puzzle[i]
    elif i in filled:
        classes.append('u')
        text = filled[i]
    elif marks and i % 7 == 3:
        text = MARKS % ' '.join(str(d) for d in range(1, 10) if (d + i) % 3)
    r, c = divmod(i, 9)
    if selected is not None:
        sr, sc = divmod(selected, 9)
        if i == selected:
            classes.append('s')
        elif r == sr or c == sc or (r // 3, c // 3) == (sr // 3, sc // 3):
            classes.append('h')
    if c % 3 == 2 and c < 8:
        classes.append('br')
    if r % 3 == 2 and r < 8:
        classes.append('bb')
    return '<%s class="%s">%s</%s>' % (tag, ' '.join(classes), text, tag)


def table(puzzle, filled, selected=None, marks=False):
    rows = []
    for r in range(9):
        rows.append('<tr>' + ''.join(cell_html(r * 9 + c, puzzle, filled, selected, marks)
                                     for c in range(9)) + '</tr>')
    return '<table class=sud>%s</table>' % ''.join(rows)


def boxes(puzzle, filled, selected=None, marks=False):
    """Nine boxes, each a block of its own."""
    html = '<div class=boxes>'
    for b in range(9):
        html += '<div class=box>'
        for k in range(9):
            i = (b // 3 * 3 + k // 3) * 9 + b % 3 * 3 + k % 3
            html += cell_html(i, puzzle, filled, selected, marks, tag='div')
        html += '</div>'
    return html + '</div>'


BASE_TABLE = ('table.sud{border-collapse:collapse} .sud td{width:%(cell)dpx;height:%(cell)dpx;padding:0;'
              'text-align:center;vertical-align:middle;font-size:%(size)dpx}')
BOXES = ('.boxes{display:grid;grid-template-columns:repeat(3,auto);gap:%(gap)dpx;width:max-content}'
         '.box{display:grid;grid-template-columns:repeat(3,%(cell)dpx);grid-auto-rows:%(cell)dpx;gap:%(inner)dpx}'
         '.box div{display:flex;align-items:center;justify-content:center;font-size:%(size)dpx}')
MARK_STYLE = ('.m{font-size:%(msize)dpx;line-height:1.1;color:#777;width:%(mwidth)dpx;word-spacing:2px;'
              'margin:auto;text-align:left}')
LOREM = ('The council met on Tuesday to discuss the opening hours of the library, the state of the roads '
         'after the storm and a new bus timetable for the villages in the valley. ')


def page(style, body, title=''):
    return ('<!doctype html><meta charset=utf-8><style>body{margin:14px} %s</style>%s%s'
            % (style, ('<h3>%s</h3>' % title) if title else '', body))


def styles():
    """Each page: its name, the window, and how to make it from the puzzle,
    the typed digits, the selected cell."""
    def simple(css, cell=44, size=28, title='', builder=table, marks=False, extra=''):
        def make(p, f, s):
            return page((BASE_TABLE % {'cell': cell, 'size': size}) +
                        (MARK_STYLE % {'msize': cell // 4, 'mwidth': cell * 3 // 4}) + css,
                        builder(p, f, s, marks) + extra, title)
        return make

    def boxed(css, cell=42, size=26, gap=8, inner=0, title='', marks=False):
        def make(p, f, s):
            return page((BOXES % {'cell': cell, 'size': size, 'gap': gap, 'inner': inner}) +
                        (MARK_STYLE % {'msize': cell // 4, 'mwidth': cell * 3 // 4}) + css,
                        boxes(p, f, s, marks), title)
        return make

    lines = '.sud td{border:1px solid %s} .sud td.br{border-right:%s} .sud td.bb{border-bottom:%s} table.sud{border:%s}'
    yield 'gap-boxes', (640, 560), boxed(
        "body{font-family:'Liberation Sans';background:#fff} .box{border:2px solid #333} .box div{border:1px solid #bbb}"
        ' .g{color:#111} .u{color:#2a5db0} .s{background:#ffe58a}', gap=8, title='Daily Sudoku')
    yield 'rounded-cells', (620, 600), boxed(
        "body{font-family:'DejaVu Sans';background:#f2f4f8} .box div{background:#fff;border-radius:9px;"
        'box-shadow:0 1px 2px #0002} .g{color:#222;font-weight:bold} .u{color:#3b7} .s{background:#cfe3ff!important}',
        cell=44, gap=12, inner=4, size=24)
    yield 'light-lines', (600, 560), simple(
        "body{font-family:'Nimbus Sans';color:#333} " + lines % ('#e2e2e2', '2px solid #b8b8b8', '2px solid #b8b8b8',
                                                                 '2px solid #b8b8b8') +
        ' .u{color:#888}', title='Puzzle 214')
    yield 'dark-page', (620, 580), simple(
        "body{font-family:'Noto Sans CJK JP';background:#121212;color:#e6e6e6} " +
        lines % ('#3a3a3a', '2px solid #9a9a9a', '2px solid #9a9a9a', '3px solid #9a9a9a') +
        ' .u{color:#66c2ff} .s{background:#2d3f55} .h{background:#1c232c}', title='Night mode')
    yield 'coloured-digits', (600, 560), simple(
        "body{font-family:'URW Gothic';background:#fffdf6} " +
        lines % ('#c9b48a', '3px solid #7a5c2e', '3px solid #7a5c2e', '3px solid #7a5c2e') +
        ' .g{color:#1d2b6b;font-weight:bold} .u{color:#c0392b} tr:nth-child(odd) .u{color:#27864a}', size=30)
    yield 'no-outer-frame', (560, 540), simple(
        "body{font-family:'C059';background:#fff} .sud td{border:1px solid #999} .sud tr:first-child td{border-top:0}"
        ' .sud tr:last-child td{border-bottom:0} .sud td:first-child{border-left:0} .sud td:last-child{border-right:0}'
        ' .sud td.br{border-right:3px solid #000} .sud td.bb{border-bottom:3px solid #000} .u{color:#555}', size=30)
    yield 'given-grey', (600, 560), simple(
        "body{font-family:'URW Bookman'} " + lines % ('#888', '3px solid #000', '3px solid #000', '3px solid #000') +
        ' .g{background:#d3d3d3} .u{color:#0645ad}', size=27)
    yield 'pastel-boxes', (600, 580), boxed(
        "body{font-family:'Liberation Serif';background:#fff} .box:nth-child(odd){background:#fde2e4}"
        ' .box:nth-child(even){background:#dff3e4} .box div{border:1px solid #fff} .g{font-weight:bold;color:#333}'
        ' .u{color:#7b4bb7} .s{outline:3px solid #e67e22;outline-offset:-3px}', gap=0, size=28)
    yield 'mincho', (600, 560), simple(
        "body{font-family:'IPAMincho'} " + lines % ('#666', '2px solid #000', '2px solid #000', '3px solid #000') +
        ' .u{color:#a00}', size=30, title='数独　第十二回')
    yield 'mincho-fullwidth', (600, 560), simple(
        "body{font-family:'IPAexMincho'} " + lines % ('#777', '3px solid #222', '3px solid #222', '3px solid #222'),
        size=28, title='ナンバープレース')
    yield 'mono', (560, 520), simple(
        "body{font-family:'DejaVu Sans Mono';background:#fafafa} " +
        lines % ('#aaa', '2px solid #444', '2px solid #444', '2px solid #444') + ' .u{color:#0a7}', cell=40, size=24)
    yield 'selected-region', (620, 580), simple(
        "body{font-family:'Liberation Sans'} " + lines % ('#bec6d4', '2px solid #344861', '2px solid #344861',
                                                          '2px solid #344861') +
        ' .g{color:#344861} .u{color:#325aaf} .h{background:#e2ebf3} .s{background:#bbdefb}', size=30)
    yield 'pencil-marks', (620, 580), simple(
        "body{font-family:'Nimbus Sans'} " + lines % ('#999', '3px solid #000', '3px solid #000', '3px solid #000') +
        ' .u{color:#1565c0}', marks=True, cell=48, size=30)
    yield 'small-grid', (420, 360), simple(
        "body{font-family:'DejaVu Sans';font-size:12px} " +
        lines % ('#999', '2px solid #000', '2px solid #000', '2px solid #000') + ' .u{color:#d35400}',
        cell=19, size=13, title='Mini puzzle', extra='<p>Solve it on the bus.</p>')
    yield 'noto-serif-bold', (600, 560), simple(
        "body{font-family:'Noto Serif CJK JP';font-weight:bold;background:#fff} " +
        lines % ('#555', '4px solid #000', '4px solid #000', '5px solid #000') + ' .u{color:#666;font-weight:normal}',
        size=28)
    yield 'italic-magazine', (600, 560), simple(
        "body{font-family:'DejaVu Serif';font-style:italic;background:#fff8e7} " +
        lines % ('#b9a', '2px solid #624', '2px solid #624', '3px solid #624') + ' .u{color:#369}', size=28)
    yield 'narrow-bold', (560, 540), simple(
        "body{font-family:'Liberation Sans Narrow';font-weight:bold} " +
        lines % ('#777', '3px solid #000', '3px solid #000', '3px solid #000') + ' .u{color:#1a73e8}', size=32)
    yield 'blue-lines', (600, 560), simple(
        "body{font-family:'P052';background:#fff} " + lines % ('#8fb3e8', '3px solid #1f4e9c', '3px solid #1f4e9c',
                                                               '3px solid #1f4e9c') +
        ' .g{color:#0d2a5c} .u{color:#1f4e9c}', size=29)

    def busy(p, f, s):
        css = ((BASE_TABLE % {'cell': 32, 'size': 21}) +
               "body{font:14px 'P052';background:#f5f1e8;margin:0} header{background:#8b0000;color:#fff;"
               "padding:10px 16px;font:bold 30px 'Nimbus Sans'} nav{background:#333;color:#ddd;padding:6px 16px}"
               ' .wrap{display:flex;gap:16px;padding:12px} .side{width:170px} .ad{height:120px;margin-bottom:10px;'
               "background:linear-gradient(135deg,#f6d365,#fda085);font:bold 18px 'Nimbus Sans';color:#fff;"
               'padding:8px} .ad2{background:linear-gradient(45deg,#667eea,#764ba2)} .col{flex:1;text-align:justify}'
               ' .sud td{border:1px solid #999;background:#fff} .sud td.br{border-right:2px solid #000}'
               ' .sud td.bb{border-bottom:2px solid #000} table.sud{border:2px solid #000} .u{color:#444}'
               ' .sched td{border:1px solid #bbb;padding:2px 6px} .sched{border-collapse:collapse;margin-top:10px}')
        sched = '<table class=sched>' + ''.join(
            '<tr><td>%02d:%02d</td><td>Platform %d</td><td>%d min</td></tr>' % (7 + k, k * 7 % 60, k % 4 + 1, 5 + k)
            for k in range(8)) + '</table>'
        return ('<!doctype html><meta charset=utf-8><style>%s</style><header>The Valley Courier</header>'
                '<nav>News · Sport · Weather · Puzzles · Letters</nav><div class=wrap><div class=col><h2>Roads to '
                'reopen</h2><p>%s</p><p>%s</p>%s</div><div><h3>Sudoku No. 3812</h3>%s<p>Medium. Answer '
                'tomorrow.</p></div><div class=side><div class=ad>Sale now on</div><div class="ad ad2">Holidays'
                '</div><p>%s</p></div></div>' % (css, LOREM * 3, LOREM * 2, sched, table(p, f, s), LOREM))
    yield 'busy-page', (1000, 720), busy

    # Drawn otherwise: inner rules dotted or dashed, cells boxed apart, a
    # very thick frame, digits in a hand-lettered or condensed face, a grid
    # drawn in SVG or on a canvas, a grid among a newspaper's columns.
    yield 'dotted-lines', (600, 560), simple(
        "body{font-family:'Open Sans'} .sud td{border:2px dotted #666} .sud td.br{border-right:3px solid #000}"
        ' .sud td.bb{border-bottom:3px solid #000} table.sud{border:3px solid #000} .u{color:#b03060}', size=28)
    yield 'dashed-lines', (600, 560), simple(
        "body{font-family:'Cantarell';background:#f7f7f2} .sud td{border:1px dashed #777}"
        ' .sud td.br{border-right:2px solid #222} .sud td.bb{border-bottom:2px solid #222}'
        ' table.sud{border:2px solid #222} .u{color:#2e7d32} .s{background:#fff3b0}', size=27, title='Sudoku')
    yield 'separate-borders', (620, 600), simple(
        "body{font-family:'FreeSans'} table.sud{border-collapse:separate;border-spacing:3px;border:2px solid #444}"
        ' .sud td{border:1px solid #888;border-radius:3px} .sud td.br{border-right:3px solid #444}'
        ' .sud td.bb{border-bottom:3px solid #444} .g{background:#eef} .u{color:#c05000}', cell=42, size=26)
    yield 'thick-frame', (620, 600), simple(
        "body{font-family:'Latin Modern Roman'} " +
        lines % ('#999', '2px solid #000', '2px solid #000', '14px solid #000') + ' .u{color:#555}', size=30)
    yield 'hand-lettered', (600, 560), simple(
        "body{font-family:'Comic Neue'} " + lines % ('#aab', '3px solid #335', '3px solid #335', '3px solid #335') +
        ' .g{font-weight:bold;color:#223} .u{color:#1a5fb4} .h{background:#eef3ff} .s{background:#cddcff}', size=31,
        title='Kids\' corner')
    yield 'condensed', (560, 540), simple(
        "body{font-family:'Open Sans Condensed';font-weight:bold} " +
        lines % ('#888', '2px solid #000', '2px solid #000', '2px solid #000') + ' .u{color:#8e44ad}', cell=40, size=30)

    def svg(p, f, s):
        cell, size = 46, 28
        parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d">' % (cell * 9 + 8, cell * 9 + 8),
                 '<g transform="translate(4,4)">']
        sr, sc = divmod(s, 9)
        parts.append('<rect x="%d" y="%d" width="%d" height="%d" fill="#d7f0e8"/>' % (sc * cell, sr * cell, cell,
                                                                                       cell))
        for k in range(10):
            width, colour = (3, '#0b3d2e') if k % 3 == 0 else (1, '#7fa89a')
            parts.append('<line x1="0" y1="%d" x2="%d" y2="%d" stroke="%s" stroke-width="%d"/>'
                         % (k * cell, 9 * cell, k * cell, colour, width))
            parts.append('<line x1="%d" y1="0" x2="%d" y2="%d" stroke="%s" stroke-width="%d"/>'
                         % (k * cell, k * cell, 9 * cell, colour, width))
        for i in range(81):
            digit = p[i] if p[i] != '0' else f.get(i)
            if digit:
                r, c = divmod(i, 9)
                parts.append('<text x="%d" y="%d" font-size="%d" text-anchor="middle" dominant-baseline="central" '
                             'fill="%s" font-family="FreeSerif"%s>%s</text>'
                             % (c * cell + cell // 2, r * cell + cell // 2, size,
                                '#0b3d2e' if p[i] != '0' else '#d35400',
                                ' font-weight="bold"' if p[i] != '0' else '', digit))
        parts.append('</g></svg>')
        return page('body{background:#fff}', ''.join(parts), 'An SVG puzzle')
    yield 'svg-grid', (520, 540), svg

    def canvas(p, f, s):
        script = ('var c=document.getElementById("c"),x=c.getContext("2d"),n=44,p="%s",t=%s;'
                  'x.fillStyle="#fbfaf5";x.fillRect(0,0,420,420);x.translate(12,12);'
                  'for(var k=0;k<10;k++){x.beginPath();x.lineWidth=k%%3?1:3;x.strokeStyle=k%%3?"#9a8f7a":"#3b3020";'
                  'x.moveTo(0,k*n);x.lineTo(9*n,k*n);x.moveTo(k*n,0);x.lineTo(k*n,9*n);x.stroke();}'
                  'x.textAlign="center";x.textBaseline="middle";'
                  'for(var i=0;i<81;i++){var d=p[i]!="0"?p[i]:t[i];if(!d)continue;'
                  'x.font=(p[i]!="0"?"bold ":"")+"27px \'DejaVu Serif Condensed\'";'
                  'x.fillStyle=p[i]!="0"?"#3b3020":"#2255aa";x.fillText(d,(i%%9)*n+n/2,Math.floor(i/9)*n+n/2+1);}'
                  % (p, '{%s}' % ','.join('%d:"%s"' % (i, d) for i, d in f.items())))
        return page('body{background:#e9e4d8}', '<canvas id=c width=420 height=420></canvas><script>%s</script>'
                    % script, 'Canvas puzzle')
    yield 'canvas-grid', (480, 500), canvas

    def newspaper(p, f, s):
        css = ((BASE_TABLE % {'cell': 30, 'size': 20}) +
               "body{font:13px/1.35 'FreeSerif';background:#f4f1ea;color:#222;margin:10px} h1{font:bold 34px "
               "'FreeSerif';text-align:center;border-bottom:3px double #222;margin:0 0 8px}"
               ' .cols{column-count:3;column-gap:18px;column-rule:1px solid #999;text-align:justify}'
               ' .cols h2{font-size:17px;margin:4px 0} .puz{break-inside:avoid;margin:8px 0}'
               ' .sud td{border:1px solid #555} .sud td.br{border-right:2px solid #111}'
               ' .sud td.bb{border-bottom:2px solid #111} table.sud{border:2px solid #111}')
        text = '<p>%s</p>' % (LOREM * 2)
        return ('<!doctype html><meta charset=utf-8><style>%s</style><h1>The Morning Ledger</h1><div class=cols>'
                '<h2>Storm closes the pass</h2>%s%s<h2>Puzzles</h2><div class=puz>%s<p><i>Fill every row, column and '
                'box with 1 to 9.</i></p></div>%s<h2>Letters</h2>%s%s</div>'
                % (css, text, text, table(p, f, None), text, text, text))
    yield 'newspaper', (900, 700), newspaper


def fullwidth(html):
    """Digits in the cells as full-width characters, as Japanese pages set them."""
    out = html
    for d in '123456789':
        out = out.replace('>%s<' % d, '>%s<' % chr(0xFF10 + int(d)))
    return out


def render(html, size, out, scale):
    with tempfile.TemporaryDirectory() as work:
        source, shot = os.path.join(work, 'page.html'), os.path.join(work, 'page.png')
        with open(source, 'w') as f:
            f.write(html)
        subprocess.run(['chromium', '--headless', '--no-sandbox', '--disable-gpu', '--hide-scrollbars',
                        '--force-device-scale-factor=%g' % scale, '--window-size=%d,%d' % size,
                        '--screenshot=' + shot, 'file://' + source],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        subprocess.run(['convert', shot, '-strip', '-alpha', 'off', '+dither', '-colors', '64', 'PNG8:' + out],
                       check=True)


DOUBLE = {'gap-boxes', 'light-lines', 'dark-page', 'given-grey', 'no-outer-frame', 'mincho', 'rounded-cells'}
# Pages seen zoomed in or out as well, as a browser's zoom shows them.
ZOOMED = {'svg-grid': 1.5, 'canvas-grid': 1.5, 'dotted-lines': 0.67, 'newspaper': 1.5, 'thick-frame': 0.67}


def main():
    sets = ['qqwing-easy', 'qqwing-intermediate', 'qqwing-expert', 'qqwing-simple', 'top95']
    names = set(sys.argv[1:])
    for n, (name, size, make) in enumerate(styles()):
        if names and name not in names:
            continue
        puzzle = common.puzzles(sets[n % len(sets)], 1, seed=200 + n)[0]
        filled = common.typed(puzzle, 6 + n % 12, seed=300 + n)
        empty = [i for i in range(81) if puzzle[i] == '0' and i not in filled]
        selected = empty[n * 5 % len(empty)]
        html = make(puzzle, filled, selected)
        if name == 'mincho-fullwidth':
            html = fullwidth(html)
        board = common.shown(puzzle, filled)
        for scale in (1, 2) if name in DOUBLE else (1, ZOOMED[name]) if name in ZOOMED else (1,):
            path = 'page/%s%s.png' % (name, '@%gx' % scale if scale != 1 else '')
            render(html, size, os.path.join(common.HERE, path), scale)
            common.record(path, 'page', board)


if __name__ == '__main__':
    main()
