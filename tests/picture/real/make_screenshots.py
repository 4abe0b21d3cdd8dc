#!/usr/bin/python3
"""Screenshots of other Sudoku programs in Debian, each given a known puzzle,
with digits typed in and a cell selected, under a virtual X server with a
window manager. The board of each comes from the puzzle and the keys typed.

usage: make_screenshots.py [PROGRAM|NAME...]   (solo, gnome, ksudoku, nudoku,
or the names of single screenshots)
Needs: xvfb, openbox, xdotool, x11-utils, imagemagick, sgt-puzzles,
gnome-sudoku, ksudoku, nudoku, xterm, rxvt-unicode, stterm."""
import json
import os
import sys
import tempfile

import common
import xsession as x

OUT = os.path.join(common.HERE, 'screenshot')
# The screenshots named on the command line, if any: only those are made.
ONLY = set()


def wanted(name):
    return not ONLY or name in ONLY


def solo_id(puzzle):
    """The puzzle as a game ID of sgt-puzzles' solo: digits, runs of empty
    cells as letters (a for one), and _ between two digits."""
    text, run, last_digit = '', 0, False
    for d in puzzle + '!':
        if d == '0':
            run += 1
            continue
        while run:
            step = min(run, 26)
            text += chr(ord('a') + step - 1)
            run -= step
            last_digit = False
        if d == '!':
            break
        text += ('_' if last_digit else '') + d
        last_digit = True
    return '3x3:' + text


class Cursor:
    """Solo's keyboard cursor: hidden on the top left cell until the first
    arrow moves it."""

    def __init__(self):
        self.row, self.col, self.shown = 0, 0, False

    def go(self, row, col):
        if not self.shown and (row, col) == (0, 0):
            x.key('Right', 'Left')
        keys = (['Down'] * (row - self.row) + ['Up'] * (self.row - row) + ['Right'] * (col - self.col) +
                ['Left'] * (self.col - col))
        x.key(*keys)
        self.row, self.col, self.shown = row, col, True


def solo(name, puzzle, filled, size=None, fill=False, wrong=None, select=None, margin=0, marks=None, env=None):
    """`wrong` is a cell and a digit typed there that breaks a rule, which
    solo shows in red; `select` the empty cell the cursor is left on;
    `marks` candidates pencilled into empty cells, which leave them empty."""
    board = dict(filled)
    with x.Program(['/usr/games/sgt-solo', solo_id(puzzle)], env=env, cls='solo') as p:
        if fill:
            x.fill_screen(p.window)
        elif size:
            x.resize(p.window, *size)
        x.settle()
        cursor = Cursor()
        typed = list(filled.items()) + ([wrong] if wrong else [])
        for cell, digit in typed:
            cursor.go(*divmod(cell, 9))
            x.key(digit)
            board[cell] = digit
        for cell, digits in (marks or {}).items():
            # Return switches the cursor to pencil marks and back.
            cursor.go(*divmod(cell, 9))
            x.key('Return', *digits, 'Return')
        if select is not None:
            cursor.go(*divmod(select, 9))
        x.settle()
        path = 'screenshot/%s.png' % name
        x.screenshot(p.window, os.path.join(common.HERE, path), margin=margin, whole=fill)
    common.record(path, 'screenshot', common.shown(puzzle, board))


def first_empty(puzzle, filled, after=40):
    return next(i for i in range(after, 81) if puzzle[i] == '0' and i not in filled)


def conflict(puzzle, filled):
    """An empty cell and a digit that its row already has."""
    board = common.shown(puzzle, filled)
    for i in range(81):
        if board[i] == '0':
            row = board[i - i % 9:i - i % 9 + 9]
            digit = next(d for d in row if d != '0')
            return i, digit
    raise ValueError('the board is full')


# Colours a player gives sgt-puzzles' games in the environment, as rrggbb:
# 0 the background, 2 the rules, 3 the givens, 4 the digits typed, 5 the
# cursor's cell.
COLOURS = {
    'solo-dark-colours': {'SOLO_COLOUR_0': '1e1e2e', 'SOLO_COLOUR_2': '7f849c', 'SOLO_COLOUR_3': 'cdd6f4',
                          'SOLO_COLOUR_4': '89b4fa', 'SOLO_COLOUR_5': '45475a'},
    'solo-sepia': {'SOLO_COLOUR_0': 'f4ecd8', 'SOLO_COLOUR_2': '5b4636', 'SOLO_COLOUR_3': '3b2f2f',
                   'SOLO_COLOUR_4': 'a0522d', 'SOLO_COLOUR_5': 'e0c9a6'},
}


def make_solo():
    shots = [
        # name, set, typed, window size or 'fill', a wrong digit, margin
        ('solo-default', 'qqwing-easy', 12, None, False, 0),
        ('solo-small', 'qqwing-simple', 8, (230, 270), False, 0),
        ('solo-tiny', 'qqwing-intermediate', 6, (190, 225), False, 10),
        ('solo-wide', 'qqwing-expert', 10, (900, 520), True, 0),
        ('solo-large', 'top95', 15, (760, 800), False, 30),
        ('solo-maximised', 'qqwing-easy', 20, 'fill', True, 0),
        ('solo-fresh', 'qqwing-intermediate', 0, (420, 470), False, 0),
        # A tall narrow window, and GTK's scale 2 of a HiDPI screen.
        ('solo-narrow', 'qqwing-simple', 9, (330, 620), False, 0),
        ('solo-scale2', 'qqwing-expert', 11, None, False, 0),
        # Colours of the player's own choice (see COLOURS).
        ('solo-dark-colours', 'top95', 10, (520, 560), False, 0),
        ('solo-sepia', 'qqwing-intermediate', 13, None, False, 0),
    ]
    for n, (name, source, count, size, wrong, margin) in enumerate(shots):
        if not wanted(name):
            continue
        puzzle = common.puzzles(source, 1, seed=100 + n)[0]
        filled = common.typed(puzzle, count, seed=n)
        solo(name, puzzle, filled, size=None if size == 'fill' else size, fill=size == 'fill',
             wrong=conflict(puzzle, filled) if wrong else None, select=first_empty(puzzle, filled), margin=margin,
             env={'GDK_SCALE': '2'} if name.endswith('scale2') else COLOURS.get(name))
    for n, (name, size) in enumerate((('solo-pencil', None), ('solo-pencil-small', (300, 340)))):
        if not wanted(name):
            continue
        puzzle = common.puzzles('qqwing-intermediate', 1, seed=150 + n)[0]
        filled = common.typed(puzzle, 7, seed=50 + n)
        empty = [i for i in range(81) if puzzle[i] == '0' and i not in filled]
        marks = {i: [str(d) for d in range(1, 10) if (d + i) % 3 != n] for i in empty[1::3]}
        solo(name, puzzle, filled, size=size, marks=marks, select=empty[0])


def gnome_save(home, puzzle, filled, earmarks):
    """gnome-sudoku's save file, which it resumes on start: the givens fixed,
    the typed digits not, and earmarks (its candidates) in some cells."""
    cells = []
    for i in range(81):
        value = puzzle[i] if puzzle[i] != '0' else filled.get(i)
        marks = earmarks.get(i, [])
        if value or marks:
            cells.append({'position': list(divmod(i, 9)), 'value': int(value or 0), 'fixed': puzzle[i] != '0',
                          'earmarks': marks})
    folder = os.path.join(home, '.local', 'share', 'gnome-sudoku')
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, 'savefile'), 'w') as f:
        json.dump({'difficulty_category': 'Easy Difficulty', 'time_elapsed': 61.0, 'cells': cells}, f)


def make_gnome():
    shots = [
        # name, set, typed, window size or 'fill', dark theme, earmarks
        ('gnome-default', 'qqwing-easy', 10, None, False, False),
        ('gnome-dark', 'qqwing-intermediate', 14, None, True, False),
        ('gnome-small', 'qqwing-simple', 8, (300, 330), False, False),
        ('gnome-small-dark', 'qqwing-expert', 5, (260, 300), True, False),
        ('gnome-earmarks', 'top95', 12, (640, 660), False, True),
        ('gnome-maximised', 'qqwing-easy', 20, 'fill', False, True),
        ('gnome-maximised-dark', 'qqwing-intermediate', 9, 'fill', True, False),
        # A tall window, and GTK's scale 2 of a HiDPI screen (the size in the
        # screen's pixels).
        ('gnome-tall', 'top95', 7, (420, 720), False, False),
        ('gnome-scale2-dark', 'qqwing-easy', 11, (880, 960), True, False),
    ]
    with tempfile.TemporaryDirectory() as home:
        for n, (name, source, count, size, dark, marks) in enumerate(shots):
            if not wanted(name):
                continue
            puzzle = common.puzzles(source, 1, seed=400 + n)[0]
            filled = common.typed(puzzle, count, seed=500 + n)
            empty = [i for i in range(81) if puzzle[i] == '0' and i not in filled]
            earmarks = {i: [d for d in range(1, 10) if (d * 7 + i) % 4 == 0] for i in empty[::4]} if marks else {}
            gnome_save(home, puzzle, filled, earmarks)
            env = {'HOME': home, 'XDG_DATA_HOME': os.path.join(home, '.local', 'share'),
                   'XDG_CONFIG_HOME': os.path.join(home, '.config'), 'NO_AT_BRIDGE': '1'}
            if dark:
                env['GTK_THEME'] = 'Adwaita:dark'
            if 'scale2' in name:
                env.update(GDK_SCALE='2', GDK_BACKEND='x11')
            with x.Program(['/usr/games/gnome-sudoku'], env=env, name='^Sudoku$') as p:
                if size == 'fill':
                    x.fill_screen(p.window)
                elif size:
                    x.resize(p.window, *size)
                x.settle(1.5)
                # Selects a cell near the middle, whichever it is, and closes
                # the digit chooser that a click opens over the board.
                x.click_in(p.window, 0.5 + 0.05 * (n % 3), 0.55)
                x.settle()
                x.key('Escape')
                x.settle()
                path = 'screenshot/%s.png' % name
                x.screenshot(p.window, os.path.join(common.HERE, path), whole=size == 'fill')
            common.record(path, 'screenshot', common.shown(puzzle, filled))


def ksudoku_file(path, puzzle, filled):
    """A game of ksudoku as it saves one: the cells column by column, a
    letter each (a for 0, _ empty), and the digits typed as its history."""
    solution = common.solve(puzzle)
    order = [r * 9 + c for c in range(9) for r in range(9)]
    letters = lambda digits: ''.join('_' if digits[i] == '0' else chr(ord('a') + int(digits[i])) for i in order)
    events = ''.join('   <simple-event index="%d" value="%s"/>\n' % (order.index(i), d) for i, d in filled.items())
    with open(path, 'w') as f:
        f.write('<!DOCTYPE ksudoku>\n<ksudoku>\n <game msecs-elapsed="95000" had-help="0">\n  <puzzle>\n'
                '   <graph type="sudoku" order="9" specific-type="Plain"/>\n   <values>%s</values>\n'
                '   <solution>%s</solution>\n  </puzzle>\n  <history>\n%s  </history>\n </game>\n</ksudoku>\n'
                % (letters(puzzle), letters(solution), events))


def make_ksudoku():
    shots = [
        # name, set, typed, theme, window size or 'fill', cursor moves
        ('ksudoku-egyptian-small', 'qqwing-easy', 10, 'default', None, 3),
        ('ksudoku-egyptian', 'qqwing-intermediate', 12, 'default', (700, 640), 7),
        ('ksudoku-egyptian-maximised', 'top95', 8, 'default', 'fill', 11),
        ('ksudoku-abstraction', 'qqwing-simple', 15, 'abstraction', (640, 600), 5),
        ('ksudoku-abstraction-small', 'qqwing-expert', 6, 'abstraction', (420, 380), 9),
        ('ksudoku-abstraction-maximised', 'qqwing-easy', 18, 'abstraction', 'fill', 2),
        ('ksudoku-scribble', 'qqwing-intermediate', 9, 'ksudoku_scrible', (660, 620), 6),
        ('ksudoku-scribble-small', 'qqwing-simple', 12, 'ksudoku_scrible', (460, 400), 4),
        ('ksudoku-scribble-maximised', 'top95', 11, 'ksudoku_scrible', 'fill', 13),
        # A wide window, and Qt's scale 2 of a HiDPI screen.
        ('ksudoku-egyptian-wide', 'qqwing-expert', 9, 'default', (980, 560), 8),
        ('ksudoku-abstraction-scale2', 'top95', 10, 'abstraction', (1000, 940), 6),
    ]
    with tempfile.TemporaryDirectory() as home:
        config = os.path.join(home, '.config')
        os.makedirs(config)
        for n, (name, source, count, theme, size, moves) in enumerate(shots):
            if not wanted(name):
                continue
            puzzle = common.puzzles(source, 1, seed=600 + n)[0]
            filled = common.typed(puzzle, count, seed=700 + n)
            game = os.path.join(home, 'game.ksudoku')
            ksudoku_file(game, puzzle, filled)
            with open(os.path.join(config, 'ksudokurc'), 'w') as f:
                f.write('[Themes]\ntheme=themes/%s.desktop\n' % theme)
            env = {'HOME': home, 'XDG_CONFIG_HOME': config}
            if 'scale2' in name:
                env['QT_SCALE_FACTOR'] = '2'
            with x.Program(['/usr/games/ksudoku', game], env=env, cls='ksudoku') as p:
                if size == 'fill':
                    x.fill_screen(p.window)
                elif size:
                    x.resize(p.window, *size)
                x.settle(1.5)
                # The keyboard's cursor, which starts on the top left cell. A
                # click would put the chosen digit in the cell clicked.
                x.key(*(['Down', 'Right'] * moves))
                x.settle()
                path = 'screenshot/%s.png' % name
                x.screenshot(p.window, os.path.join(common.HERE, path), whole=size == 'fill')
            common.record(path, 'screenshot', common.shown(puzzle, filled))


def make_nudoku():
    shots = [
        # name, set, typed, the terminal and its options (xterm's if only
        # options), nudoku's, fill the screen
        ('nudoku-light', 'qqwing-easy', 10, ['-fa', 'DejaVu Sans Mono', '-fs', '12'], [], False),
        ('nudoku-dark', 'qqwing-intermediate', 14, ['-fa', 'DejaVu Sans Mono', '-fs', '14', '-bg', 'black', '-fg',
                                                    '#d0d0d0'], [], False),
        ('nudoku-solarized', 'qqwing-simple', 8, ['-fa', 'Liberation Mono', '-fs', '11', '-bg', '#002b36', '-fg',
                                                  '#93a1a1'], [], False),
        ('nudoku-nocolour-small', 'qqwing-expert', 6, ['-fa', 'DejaVu Sans Mono', '-fs', '8'], ['-c'], False),
        ('nudoku-large', 'top95', 12, ['-fa', 'Liberation Mono', '-fs', '22', '-geometry', '70x30'], [], False),
        ('nudoku-bitmap', 'qqwing-easy', 9, ['-fn', '9x15', '-bg', '#1e1e1e', '-fg', '#e0e0e0'], [], False),
        ('nudoku-paper', 'qqwing-intermediate', 11, ['-fa', 'Liberation Mono', '-fs', '16', '-bg', '#fdf6e3', '-fg',
                                                     '#586e75'], ['-c'], False),
        ('nudoku-cjk', 'qqwing-simple', 15, ['-fa', 'Noto Sans Mono CJK JP', '-fs', '13', '-bg', '#300a24', '-fg',
                                             '#ffffff'], [], False),
        ('nudoku-maximised', 'qqwing-expert', 7, ['-fa', 'DejaVu Sans Mono', '-fs', '26'], [], True),
        ('nudoku-maximised-dark', 'top95', 10, ['-fa', 'Liberation Mono', '-fs', '24', '-bg', 'black', '-fg',
                                                '#c0c0c0'], ['-c'], True),
        # Other terminals and faces: rxvt-unicode, st, xterm in reverse video
        # and in bold.
        ('nudoku-urxvt', 'qqwing-intermediate', 10, ('urxvt', '-title', ['-fn', 'xft:DejaVu Sans Mono:size=14',
                                                                          '-bg', '#282a36', '-fg', '#f8f8f2']),
         [], False),
        ('nudoku-urxvt-small', 'qqwing-easy', 8, ('urxvt', '-title', ['-fn', 'xft:FreeMono:size=10', '-bg',
                                                                        '#ffffdd', '-fg', '#333333']), [], False),
        ('nudoku-st', 'qqwing-simple', 12, ('st', '-t', ['-f', 'Liberation Mono:size=15']), [], False),
        ('nudoku-reverse', 'top95', 9, ['-fa', 'Noto Sans Mono CJK JP', '-fs', '15', '-rv', '-geometry',
                                                    '110x32'], ['-c'], False),
        ('nudoku-bold', 'qqwing-expert', 11, ['-fa', 'DejaVu Sans Mono:style=Bold', '-fs', '13', '-bg', '#0c2340',
                                              '-fg', '#e8e8e8'], [], False),
    ]
    for n, (name, source, count, terminal, options, fill) in enumerate(shots):
        if not wanted(name):
            continue
        puzzle = common.puzzles(source, 1, seed=800 + n)[0]
        filled = common.typed(puzzle, count, seed=900 + n)
        stream = puzzle.replace('0', '.')
        title = 'nudoku-%d' % n
        program, title_option, terminal = terminal if isinstance(terminal, tuple) else ('xterm', '-title', terminal)
        with x.Program([program, title_option, title] + terminal + ['-e', '/usr/games/nudoku', '-s', stream] +
                       options, name=title) as p:
            if fill:
                x.fill_screen(p.window)
            x.settle(1.5)
            # nudoku's cursor starts on the top left cell.
            row, col = 0, 0
            for cell, digit in filled.items():
                r, c = divmod(cell, 9)
                keys = ['Down'] * (r - row) + ['Up'] * (row - r) + ['Right'] * (c - col) + ['Left'] * (col - c)
                x.key(*keys)
                x.key(digit)
                row, col = r, c
            x.key(*(['Up'] * (n % 4) + ['Left'] * (n % 3)))
            x.settle()
            path = 'screenshot/%s.png' % name
            x.screenshot(p.window, os.path.join(common.HERE, path), whole=fill)
        common.record(path, 'screenshot', common.shown(puzzle, filled))


PROGRAMS = {'solo': make_solo, 'gnome': make_gnome, 'ksudoku': make_ksudoku, 'nudoku': make_nudoku}

if __name__ == '__main__':
    x.ensure_display(os.path.abspath(__file__))
    ONLY.update(a for a in sys.argv[1:] if a not in PROGRAMS)
    chosen = [a for a in sys.argv[1:] if a in PROGRAMS]
    for program in chosen or PROGRAMS:
        PROGRAMS[program]()
