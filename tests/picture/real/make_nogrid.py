#!/usr/bin/python3
"""Pictures with no Number Place puzzle in them: other programs' windows
(sgt-puzzles' keen and map, the start screens of gnome-sudoku and ksudoku, a
manual page in xterm, sgt-puzzles' pattern and filling, whose grids hold
numbers too), a crossword, a calendar, a table of figures and a bingo card
as web pages, a chessboard photographed, and a photo-like picture.

usage: make_nogrid.py [NAME...]   (all the pictures, or those named)
Needs: what make_screenshots.py, make_pages.py and make_photos.py need."""
import os
import sys
import tempfile

import cv2
import numpy as np

import common
import degrade
import make_pages
import xsession as x

ONLY = set(sys.argv[1:])


def wanted(name):
    return not ONLY or name in ONLY


def shoot(name, args, find, env=None, size=None):
    if not wanted(name):
        return
    with x.Program(args, env=env, **find) as p:
        if size:
            x.resize(p.window, *size)
        x.settle(1.5)
        path = 'nogrid/%s.png' % name
        x.screenshot(p.window, os.path.join(common.HERE, path))
    common.record(path, 'nogrid', None)


def windows():
    shoot('keen', ['/usr/games/sgt-keen', '6'], dict(cls='keen'))
    shoot('map', ['/usr/games/sgt-map'], dict(cls='map'), size=(500, 520))
    with tempfile.TemporaryDirectory() as home:
        env = {'HOME': home, 'XDG_DATA_HOME': os.path.join(home, 'share'), 'NO_AT_BRIDGE': '1'}
        shoot('gnome-sudoku-start', ['/usr/games/gnome-sudoku'], dict(name='Select Difficulty'), env=env)
        shoot('ksudoku-start', ['/usr/games/ksudoku'], dict(cls='ksudoku'), env={'HOME': home},
              size=(640, 520))
    shoot('manual-page', ['xterm', '-title', 'manual', '-fa', 'DejaVu Sans Mono', '-fs', '11', '-geometry', '90x36',
                          '-e', 'man', 'nudoku'], dict(name='manual'))
    shoot('pattern', ['/usr/games/sgt-pattern', '10x10:2/3.2/1.1.1/5/4.1/2.2/1.3/6/3.1/2.1/1.2/4/2.2/3.3/1.1/5/2.1/3/'
                      '1.4/2'], dict(cls='pattern'), size=(520, 560))
    shoot('filling', ['/usr/games/sgt-filling', '9x7'], dict(cls='filling'), size=(560, 480))


def crossword():
    cells = ''
    for r in range(13):
        cells += '<tr>' + ''.join('<td class=b></td>' if (r * 7 + c * 3) % 11 == 0 else
                                  '<td><sup>%d</sup></td>' % (r * 13 + c) if (r + c) % 5 == 0 else '<td></td>'
                                  for c in range(13)) + '</tr>'
    clues = ''.join('<li>%d. A word of %d letters</li>' % (k * 3 + 1, 3 + k % 6) for k in range(14))
    return ('<style>body{font-family:"Liberation Serif"} table{border-collapse:collapse;border:2px solid #000;'
            'float:left;margin-right:20px} td{width:30px;height:30px;border:1px solid #000;vertical-align:top;'
            'padding:0} td.b{background:#000} sup{font-size:9px}</style><h2>Crossword</h2><table>%s</table><ol>%s'
            '</ol>' % (cells, clues))


def calendar():
    days = ''.join('<tr>' + ''.join('<td>%s</td>' % (w * 7 + d - 2 if 0 < w * 7 + d - 2 <= 31 else '')
                                    for d in range(7)) + '</tr>' for w in range(6))
    return ('<style>body{font-family:"DejaVu Sans"} table{border-collapse:collapse} td,th{border:1px solid #999;'
            'width:60px;height:50px;text-align:right;vertical-align:top;font-size:18px;padding:4px}</style>'
            '<h2>March</h2><table><tr>%s</tr>%s</table>'
            % (''.join('<th>%s</th>' % d for d in ('Mon', 'Tue', 'Wed', 'Thu', 'Fri', 'Sat', 'Sun')), days))


def figures():
    rows = ''.join('<tr><td>%d</td>%s</tr>' % (2000 + r, ''.join('<td>%d</td>' % ((r * 37 + c * 91) % 1000)
                                                                 for c in range(8))) for r in range(16))
    return ('<style>body{font-family:"Liberation Sans"} table{border-collapse:collapse} td{border:1px solid #bbb;'
            'padding:3px 10px;text-align:right;font-size:14px} tr:nth-child(even){background:#f0f4fa}</style>'
            '<h3>Sales by year</h3><table>%s</table>' % rows)


def bingo():
    card = ''.join('<tr>%s</tr>' % ''.join('<td>%s</td>' % ('FREE' if (r, c) == (2, 2) else 1 + c * 15 + (r * 7 + c * 4) % 15)
                                           for c in range(5)) for r in range(5))
    return ('<style>body{font-family:"Liberation Sans"} table{border-collapse:collapse;border:3px solid #123}'
            ' td,th{border:1px solid #123;width:64px;height:64px;text-align:center;font-size:26px}'
            ' th{background:#123;color:#fff;font-size:34px}</style><h2>Bingo night</h2><table><tr>%s</tr>%s</table>'
            % (''.join('<th>%s</th>' % letter for letter in 'BINGO'), card))


def pages():
    for name, html, size in (('crossword', crossword(), (760, 520)), ('calendar', calendar(), (520, 420)),
                             ('figures', figures(), (720, 560)), ('bingo', bingo(), (420, 480))):
        if not wanted(name):
            continue
        path = 'nogrid/%s.png' % name
        make_pages.render(make_pages.page('', html), size, os.path.join(common.HERE, path), 1)
        common.record(path, 'nogrid', None)


def chessboard_photo():
    if not wanted('chessboard-photo'):
        return
    board = np.zeros((480, 480, 3), np.uint8)
    for i in range(64):
        colour = (60, 90, 140) if (i // 8 + i % 8) % 2 else (190, 220, 235)
        cv2.rectangle(board, (i % 8 * 60, i // 8 * 60), (i % 8 * 60 + 59, i // 8 * 60 + 59), colour, -1)
    for i in range(0, 64, 5):
        cv2.circle(board, (i % 8 * 60 + 30, i // 8 * 60 + 30), 20, (20, 20, 20) if i % 2 else (245, 245, 245), -1)
    path = 'nogrid/chessboard-photo.jpg'
    degrade.jpeg(os.path.join(common.HERE, path), degrade.photo(board, seed=3, tilt=0.2, turn=9, blur=1.2), 75)
    common.record(path, 'nogrid', None)


def landscape_photo():
    if not wanted('landscape'):
        return
    rng = np.random.default_rng(5)
    h, w = 600, 800
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    sky = np.stack([235 - yy * 0.15, 200 - yy * 0.1, 150 + yy * 0.05], -1)
    image = sky.copy()
    ridge = 330 + 40 * np.sin(xx[0] / 90) + 25 * np.sin(xx[0] / 37 + 1)
    ground = yy > ridge[None, :]
    image[ground] = np.array([60, 120, 70], np.float32)
    for _ in range(40):
        cx, cy = int(rng.integers(w)), int(rng.integers(380, h))
        cv2.circle(image, (cx, cy), int(rng.integers(8, 30)), (30, 80 + float(rng.integers(60)), 40), -1)
    cv2.rectangle(image, (520, 300), (600, 400), (50, 60, 140), -1)
    cv2.fillPoly(image, [np.array([[510, 300], [560, 250], [610, 300]], np.int32)], (40, 40, 90))
    for k in range(4):
        cv2.rectangle(image, (530 + k % 2 * 40, 320 + k // 2 * 40), (550 + k % 2 * 40, 340 + k // 2 * 40),
                      (180, 220, 240), -1)
    image = cv2.GaussianBlur(image, (0, 0), 1.2) + rng.normal(0, 6, image.shape)
    path = 'nogrid/landscape.jpg'
    degrade.jpeg(os.path.join(common.HERE, path), np.clip(image, 0, 255).astype(np.uint8), 78)
    common.record(path, 'nogrid', None)


if __name__ == '__main__':
    x.ensure_display(os.path.abspath(__file__))
    windows()
    pages()
    chessboard_photo()
    landscape_photo()
