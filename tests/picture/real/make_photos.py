#!/usr/bin/python3
"""Photos of the screenshots, pages and prints, synthesised with OpenCV: in
perspective on a table, turned, in uneven light with a dark side, out of
focus or shaken, with colour casts, JPEG, and screens photographed with the
moire their pixels make. Each shows the board of the picture it was made
from. Run after make_screenshots.py, make_pages.py and make_prints.py.

usage: make_photos.py [NAME...]   (all the photos, or those named)
Needs: python3-opencv, python3-numpy, and what make_prints.py needs."""
import os
import sys

import cv2

import common
import degrade
import make_prints

# name, the picture, on a screen (its pixels show), how the photo is taken
PHOTOS = [
    ('print-latex-cm', 'print:latex-cm', dict(tilt=0.15, turn=5, light=0.4, blur=1.0)),
    ('print-century-slanted', 'print:web-century', dict(tilt=0.28, turn=-8, dark_side=0.6, blur=1.1)),
    ('print-bookman-unfocused', 'print:web-bookman', dict(tilt=0.08, turn=15, blur=2.4, noise=8)),
    ('print-mincho-shaken', 'print:web-mincho', dict(tilt=0.12, turn=-2, motion=7, light=0.5)),
    ('print-solo-lamp', 'print:solo-print', dict(tilt=0.1, turn=3, cast=(0.75, 0.92, 1.1), noise=10)),
    ('print-sans-close', 'print:latex-sans', dict(tilt=0.05, turn=2, fill=0.97, blur=1.3)),
    ('print-cjk-far', 'print:web-serif-cjk', dict(tilt=0.1, turn=-3, fill=0.45, blur=0.8)),
    ('print-palatino-shadow', 'print:web-palatino', dict(tilt=0.18, turn=6, dark_side=0.85, light=0.15)),
    ('print-gothic-dim', 'print:web-gothic-faded', dict(tilt=0.12, turn=-11, light=0.6, noise=12, cast=(0.8, 0.85,
                                                                                                          0.9))),
    ('screen-solo', 'screenshot:solo-default', dict(screen=True, tilt=0.1, turn=3, blur=1.0)),
    ('screen-gnome-dark', 'screenshot:gnome-dark', dict(screen=True, tilt=0.2, turn=-6, blur=1.2)),
    ('screen-ksudoku', 'screenshot:ksudoku-abstraction', dict(screen=True, tilt=0.12, turn=2, blur=1.6)),
    ('screen-nudoku', 'screenshot:nudoku-light', dict(screen=True, tilt=0.08, turn=10, blur=1.0)),
    ('screen-nudoku-dark', 'screenshot:nudoku-dark', dict(screen=True, tilt=0.15, turn=-4, fill=0.92, blur=1.1)),
    ('screen-gap-boxes', 'page:gap-boxes', dict(screen=True, tilt=0.15, turn=-5, blur=1.0, light=0.45)),
    ('screen-dark-page', 'page:dark-page', dict(screen=True, tilt=0.1, turn=4, dark_side=0.5, blur=1.2)),
    ('screen-light-lines', 'page:light-lines', dict(screen=True, tilt=0.06, turn=-2, blur=0.9)),
    ('screen-given-grey', 'page:given-grey', dict(screen=True, tilt=0.1, turn=20, blur=1.1, noise=9)),
    ('print-bold-straight', 'print:latex-bold', dict(tilt=0.04, turn=1, light=0.25, blur=0.8, fill=0.85)),
    ('pastel-boxes-printed', 'page:pastel-boxes', dict(tilt=0.2, turn=7, light=0.5, blur=1.3)),
    # Taken otherwise: a wide lens, a phone's small picture, a steep angle,
    # a hand's shadow, a page curling off the table, a dim room's noise.
    ('print-groff-wide-lens', 'print:groff-helvetica', dict(tilt=0.1, turn=-3, lens=0.12, fill=0.8)),
    ('page-svg-small', 'page:svg-grid', dict(tilt=0.12, turn=6, size=(640, 480), blur=0.9)),
    ('print-table-steep', 'print:latex-table-sans-bold', dict(tilt=0.42, turn=-4, blur=1.0)),
    ('print-slanted-hand', 'print:latex-table-slanted', dict(tilt=0.1, turn=8, hand=0.6, light=0.2)),
    ('print-century-curling', 'print:web-century', dict(tilt=0.08, turn=-2, curl=0.8, fill=0.8)),
    ('print-latex-dim', 'print:latex-cm', dict(tilt=0.12, turn=3, noise=24, light=0.25, cast=(0.55, 0.6, 0.65))),
    ('page-newspaper-curling', 'page:newspaper', dict(tilt=0.15, turn=-5, curl=0.4, hand=0.45, fill=0.9)),
    ('screen-canvas-wide-lens', 'page:canvas-grid', dict(screen=True, tilt=0.08, turn=2, lens=0.1, blur=1.0)),
    ('print-calc-phone', 'print:calc-liberation', dict(tilt=0.25, turn=-7, size=(640, 480), fill=0.95, blur=0.8)),
    ('page-hand-lettered-printed', 'page:hand-lettered', dict(tilt=0.14, turn=12, curl=0.35, hand=0.5,
                                                              light=0.45)),
]


def board_of(path):
    with open(os.path.join(common.HERE, 'pictures.txt')) as f:
        for line in f:
            fields = line.split()
            if fields and fields[0] == path:
                return fields[2]
    raise KeyError(path + ' is not in the manifest')


def main():
    names = set(sys.argv[1:])
    chosen = [source for name, source, _ in PHOTOS if not names or name in names]
    pages = {name: (puzzle, page) for _, name, puzzle, page, _ in
             make_prints.made({source.split(':')[1] for source in chosen if source.startswith('print:')})}
    for n, (name, source, shot) in enumerate(PHOTOS):
        if names and name not in names:
            continue
        kind, what = source.split(':')
        if kind == 'print':
            board, picture = pages[what]
        else:
            path = '%s/%s.png' % (kind, what)
            board, picture = board_of(path), cv2.imread(os.path.join(common.HERE, path))
        image = degrade.photo(picture, seed=2000 + n, **shot)
        out = 'photo/%s.jpg' % name
        degrade.jpeg(os.path.join(common.HERE, out), image, 68 + n % 5 * 4)
        common.record(out, 'photo', board)


if __name__ == '__main__':
    main()
