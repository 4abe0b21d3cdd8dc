#!/usr/bin/python3
"""Photos ray-traced by POV-Ray, not warped: the page is a texture on a
sheet that lies on a table, flat or bent (curling, bulging as a book's page,
folded in four and opened, waving), lit by a lamp whose light is an area so
that shadows are soft, a mug's shadow across it or a glossy highlight on
it, seen by a camera from an angle, with depth of field or a wide lens. A
screen is a panel that gives light, its pixels' stripes sampled by the
camera, with the room reflected in its glass. The sensor's noise and JPEG
are added afterwards. Each shows the board of the picture it was made from.
Run after make_screenshots.py, make_pages.py, make_drawn.py and
make_nogrid.py.

usage: make_raytraced.py [NAME...]   (all the photos, or those named)
Needs: povray, python3-opencv, python3-numpy, and what make_drawn.py and
make_prints.py need."""
import math
import os
import subprocess
import sys
import tempfile

import cv2
import numpy as np

import common
import degrade
import make_drawn
import make_photos
import make_prints


def sheet(shape, bend, amount, steps=72):
    """A mesh2 of the page, `shape` its height over width, each vertex
    raised by the bend, each carrying where it is on the picture."""
    cols, rows = steps, max(8, int(steps * shape))

    def height(u, v):
        if bend == 'curl':
            return amount * max(0.0, (u - 0.6) / 0.4) ** 2
        if bend == 'book':
            return amount * (1 - math.exp(-u * 7)) * (1 - 0.4 * u)
        if bend == 'folded':
            return amount * (abs(u - 0.5) + abs(v - 0.5) * 0.6)
        if bend == 'wave':
            return amount * (0.5 + 0.5 * math.sin(math.pi * (1.6 * u + 0.2))) * (0.6 + 0.4 * math.sin(math.pi * v))
        return 0.0

    vertices, uvs, faces = [], [], []
    for j in range(rows + 1):
        v = j / rows
        for i in range(cols + 1):
            u = i / cols
            vertices.append('<%.5f,%.5f,%.5f>' % (u, height(u, v), (1 - v) * shape))
            uvs.append('<%.5f,%.5f>' % (u, 1 - v))
    for j in range(rows):
        for i in range(cols):
            a = j * (cols + 1) + i
            b, c, d = a + 1, a + cols + 1, a + cols + 2
            faces += ['<%d,%d,%d>' % (a, b, d), '<%d,%d,%d>' % (a, d, c)]
    return ('mesh2 { vertex_vectors { %d, %s } uv_vectors { %d, %s } face_indices { %d, %s } '
            % (len(vertices), ','.join(vertices), len(uvs), ','.join(uvs), len(faces), ','.join(faces)))


SCENE = '''#version 3.7;
global_settings { assumed_gamma 1.0 ambient_light rgb 0.25 }
camera { %(lens)s location %(eye)s look_at %(target)s angle %(angle)g %(focus)s }
light_source { %(lamp)s color rgb %(lamp_colour)s
  area_light <0.5,0,0>, <0,0,0.5>, 5, 5 adaptive 1 circular orient }
light_source { <-3, 4, -2> color rgb 0.18 shadowless }
plane { y, -0.002 pigment { %(table)s } finish { diffuse 0.7 specular 0.05 } }
%(things)s
'''

TABLES = {
    'wood': 'wood turbulence 0.08 color_map { [0 rgb <0.42,0.26,0.13>] [0.6 rgb <0.55,0.36,0.2>] '
            '[1 rgb <0.38,0.22,0.1>] } scale <0.06,0.06,1.5> rotate <0,87,0>',
    'cloth': 'bozo turbulence 0.4 color_map { [0 rgb <0.15,0.25,0.35>] [1 rgb <0.22,0.33,0.42>] } scale 0.02',
    'desk': 'granite color_map { [0 rgb <0.8,0.8,0.78>] [1 rgb <0.7,0.7,0.68>] } scale 0.5',
}


def paper(picture, bend, amount, glossy):
    shape = picture.shape[0] / picture.shape[1]
    finish = 'diffuse 0.8 specular 0.3 roughness 0.04 phong 0.2' if glossy else 'diffuse 0.85'
    return (sheet(shape, bend, amount) + 'uv_mapping texture { pigment { image_map { png "page.png" interpolate 2 } } '
            'finish { %s } } translate <-0.5,0,%g> }' % (finish, -shape / 2)), shape


def screen(picture):
    """A monitor standing on the desk: its panel gives light and reflects the room."""
    shape = picture.shape[0] / picture.shape[1]
    return ('union { box { <-0.54,-0.04,0.02>, <0.54,%g,0.08> pigment { rgb 0.05 } finish { specular 0.3 } } '
            'box { <-0.5,0,0>, <0.5,%g,0.0201> texture { pigment { image_map { png "page.png" interpolate 2 } '
            'scale <1,%g,1> translate <-0.5,0,0> } finish { emission 0.95 diffuse 0 reflection 0.05 } } } '
            'box { <-0.12,-0.5,0.05>, <0.12,-0.04,0.1> pigment { rgb 0.08 } } rotate <%g,0,0> translate <0,0.55,0> } '
            'box { <-6,-1,3>, <6,6,3.1> pigment { rgb <0.55,0.52,0.48> } } '
            'box { <-1.5,0.6,-4.1>, <1.5,2.4,-4> pigment { rgb <0.9,0.94,1> } finish { emission 0.8 } } '
            % (shape, shape, shape, -8), shape)


def mug():
    return ('difference { cylinder { <0,0,0>, <0,0.45,0>, 0.17 } cylinder { <0,0.03,0>, <0,0.5,0>, 0.15 } '
            'pigment { rgb <0.75,0.15,0.12> } finish { phong 0.5 } translate <0.75,0,0.45> }')


# name, the picture, how it is set up, how it is taken
PHOTOS = [
    ('rt-libertine-lamp', 'drawn:svg-libertine', dict(), dict(elevation=62, azimuth=15, lamp=(1.2, 2.2, 1.0))),
    ('rt-garamond-book', 'drawn:magick-garamond', dict(bend='book', amount=0.12), dict(elevation=70, azimuth=-8)),
    ('rt-gnuplot-folded', 'drawn:gnuplot-roboto', dict(bend='folded', amount=0.05), dict(elevation=55, azimuth=25)),
    ('rt-writer-curling', 'drawn:writer-caladea', dict(bend='curl', amount=0.22), dict(elevation=58, azimuth=-20)),
    ('rt-carlito-depth', 'drawn:svg-carlito-rounded', dict(), dict(elevation=35, azimuth=5, aperture=0.06,
                                                                    distance=2.0)),
    ('rt-caladea-mug', 'drawn:svg-caladea-blue', dict(mug=True), dict(elevation=60, azimuth=-30,
                                                                       lamp=(2.2, 1.6, 1.4))),
    ('rt-roboto-wave-dim', 'drawn:svg-roboto-light', dict(bend='wave', amount=0.06),
     dict(elevation=66, azimuth=40, lamp_colour=(0.55, 0.48, 0.38), noise=9, table='cloth')),
    ('rt-condensed-glossy', 'drawn:svg-condensed-italic', dict(glossy=True),
     dict(elevation=50, azimuth=0, lamp=(0.1, 1.5, 1.3))),
    ('rt-latex-wide-angle', 'print:latex-cm', dict(), dict(elevation=75, azimuth=10, wide=True, distance=1.0)),
    ('rt-palatino-evening', 'print:web-palatino', dict(bend='book', amount=0.08),
     dict(elevation=52, azimuth=-12, lamp_colour=(0.9, 0.62, 0.35), noise=12, lamp=(-2.4, 1.5, 0.6))),
    ('rt-calc-curling-depth', 'print:calc-liberation', dict(bend='curl', amount=0.3),
     dict(elevation=45, azimuth=18, aperture=0.04, table='desk')),
    ('rt-newspaper-folded', 'page:newspaper.png', dict(bend='folded', amount=0.07),
     dict(elevation=68, azimuth=-35, table='desk', distance=1.05)),
    ('rt-screen-gnome', 'screenshot:gnome-default.png', dict(screen=True), dict(elevation=12, azimuth=-15)),
    ('rt-screen-ksudoku', 'screenshot:ksudoku-egyptian.png', dict(screen=True), dict(elevation=20, azimuth=22)),
    ('rt-screen-solo', 'screenshot:solo-sepia.png', dict(screen=True), dict(elevation=8, azimuth=5)),
    ('rt-screen-nudoku', 'screenshot:nudoku-urxvt.png', dict(screen=True), dict(elevation=15, azimuth=-28)),
    ('rt-screen-posted-text', 'page:text-box-drawing.png', dict(screen=True), dict(elevation=10, azimuth=12)),
]

# Pictures with no puzzle, taken the same way: they must still be refused.
NOGRID = [
    ('rt-chart-on-desk', 'nogrid:chart-numbers.png', dict(), dict(elevation=60, azimuth=10, table='desk')),
    ('rt-crossword-curling', 'nogrid:crossword.png', dict(bend='curl', amount=0.2), dict(elevation=55, azimuth=-10)),
]


def render(picture, seed, bend='flat', amount=0.0, glossy=False, screen_=False, with_mug=False, elevation=60,
           azimuth=0, distance=None, lamp=(1.5, 2.5, -1.0), lamp_colour=(1.0, 0.97, 0.9), aperture=0.0, wide=False,
           noise=4, table='wood', size=(1024, 768)):
    """Ray-traces one photo of `picture` (BGR) and returns it, BGR."""
    rng = np.random.default_rng(seed)
    with tempfile.TemporaryDirectory() as work:
        if screen_:
            # The panel's own pixels as the camera sees them close up.
            texture = degrade.screen_pixels(picture, factor=3)
            thing, shape = screen(picture)
            target = np.array([0.0, 0.55 + shape / 2, 0.0])
        else:
            # Ink on paper: white is the paper's own colour.
            texture = (picture.astype(np.float32) * np.array([0.93, 0.96, 0.98], np.float32)).astype(np.uint8)
            thing, shape = paper(picture, bend, amount, glossy)
            target = np.array([0.0, 0.0, 0.0])
        cv2.imwrite(os.path.join(work, 'page.png'), texture)
        things = thing + (mug() if with_mug else '')
        span = max(1.0, shape)
        distance = distance or 1.55 * span + 0.4
        e, a = math.radians(elevation), math.radians(azimuth)
        eye = target + distance * np.array([math.sin(a) * math.cos(e), math.sin(e), -math.cos(a) * math.cos(e)])
        focus = ('focal_point <%g,%g,%g> aperture %g blur_samples 24 variance 1/2000'
                 % tuple(list(target + np.array([0, 0, -0.25 * shape])) + [aperture]) if aperture else '')
        scene = SCENE % dict(
            lens='ultra_wide_angle' if wide else 'perspective', eye='<%g,%g,%g>' % tuple(eye),
            target='<%g,%g,%g>' % tuple(target), angle=110 if wide else 48, focus=focus,
            lamp='<%g,%g,%g>' % lamp, lamp_colour='<%g,%g,%g>' % lamp_colour,
            table=TABLES[table], things=things)
        with open(os.path.join(work, 'scene.pov'), 'w') as f:
            f.write(scene)
        width, height = size
        subprocess.run(['povray', '-D', '+WT3', '+W%d' % width, '+H%d' % height, '+A0.2', '+AM2', '+R2',
                        '+Iscene.pov', '+Ophoto.png', '+FN'], cwd=work, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, check=True)
        image = cv2.imread(os.path.join(work, 'photo.png'))
    # The sensor's noise, then its own small blur.
    image = np.clip(image.astype(np.float32) + rng.normal(0, noise, image.shape), 0, 255).astype(np.uint8)
    return cv2.GaussianBlur(image, (0, 0), 0.6)


def main():
    names = set(sys.argv[1:])
    # Numbered over the whole list, so that a photo made alone comes out the same.
    every = [(name, source, setup, shot, kind) for kind, photos in (('photo', PHOTOS), ('nogrid', NOGRID))
             for name, source, setup, shot in photos]
    chosen = [(n,) + photo for n, photo in enumerate(every) if not names or photo[0] in names]
    sources = {}
    for origin, maker in (('drawn', make_drawn), ('print', make_prints)):
        wanted = {photo[2].split(':')[1] for photo in chosen if photo[2].startswith(origin + ':')}
        if wanted:
            sources.update({name: (puzzle, page) for _, name, puzzle, page, _ in maker.made(wanted)})
    for n, name, source, setup, shot, kind in chosen:
        origin, what = source.split(':')
        if origin in ('drawn', 'print'):
            board, picture = sources[what]
        else:
            path = '%s/%s' % (origin, what)
            board = None if origin == 'nogrid' else make_photos.board_of(path)
            picture = cv2.imread(os.path.join(common.HERE, path))
        image = render(picture, seed=3000 + n, bend=setup.get('bend', 'flat'), amount=setup.get('amount', 0.0),
                       glossy=setup.get('glossy', False), screen_=setup.get('screen', False),
                       with_mug=setup.get('mug', False), **shot)
        out = '%s/%s.jpg' % (kind, name)
        degrade.jpeg(os.path.join(common.HERE, out), image, 66 + n % 4 * 4)
        common.record(out, kind, board)


if __name__ == '__main__':
    main()
