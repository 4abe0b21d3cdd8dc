"""What a scanner and a camera do to a picture, with OpenCV: a page scanned
slightly turned, blurred, noisy, with its contrast and paper; a photo of a
page or a screen, in perspective on a table, in uneven light, out of focus,
with the moire that a screen's pixels make in a camera."""
import cv2
import numpy as np


def _rng(seed):
    return np.random.default_rng(seed)


def _noise(image, sigma, rng):
    noisy = image.astype(np.float32) + rng.normal(0, sigma, image.shape).astype(np.float32)
    return np.clip(noisy, 0, 255).astype(np.uint8)


def jpeg(path, image, quality):
    cv2.imwrite(path, image, [cv2.IMWRITE_JPEG_QUALITY, quality, cv2.IMWRITE_JPEG_OPTIMIZE, 1])


def scan(page, seed, turn=0.8, blur=0.7, noise=5, contrast=1.0, brightness=0, paper=(242, 246, 250),
         grey=False, shadow=0.0, speckles=0, width=900):
    """A page as a flatbed scanner gives it back: `page` is the printed page
    as rendered, white paper, BGR."""
    rng = _rng(seed)
    h, w = page.shape[:2]
    # The paper's own colour under the ink: white becomes the paper, black stays.
    tint = np.array(paper, np.float32) / 255
    image = (page.astype(np.float32) * tint).astype(np.uint8)
    # Turned a little on the glass, the uncovered glass white.
    matrix = cv2.getRotationMatrix2D((w / 2, h / 2), turn, 1.0)
    image = cv2.warpAffine(image, matrix, (w, h), flags=cv2.INTER_LINEAR, borderValue=(250, 250, 250))
    if shadow:
        # The shadow where the page lifts off the glass, at its left edge.
        fall = np.clip(1 - shadow * np.exp(-np.arange(w, dtype=np.float32) / (0.06 * w)), 0, 1)
        image = (image.astype(np.float32) * fall[None, :, None]).astype(np.uint8)
    if speckles:
        for _ in range(speckles):
            cv2.circle(image, (int(rng.integers(w)), int(rng.integers(h))), int(rng.integers(1, 3)),
                       (40, 40, 40), -1)
    image = cv2.convertScaleAbs(image, alpha=contrast, beta=brightness)
    if blur:
        image = cv2.GaussianBlur(image, (0, 0), blur)
    scale = width / w
    image = cv2.resize(image, (width, int(h * scale)), interpolation=cv2.INTER_AREA)
    image = _noise(image, noise, rng)
    if grey:
        image = cv2.cvtColor(cv2.cvtColor(image, cv2.COLOR_BGR2GRAY), cv2.COLOR_GRAY2BGR)
    return image


def fax(page, seed, turn=0.5, noise=8, speckles=0, stretch=1.0, width=1700):
    """A page sent by fax: fed in slightly turned, each dot black or white,
    the rows `stretch` times as far apart as the dots in a row, shown again
    at the dots' own spacing by repeating each row. `page` is scanned at the
    fax's resolution; it is scaled down only if wider than `width`."""
    rng = _rng(seed)
    h, w = page.shape[:2]
    grey = cv2.cvtColor(page, cv2.COLOR_BGR2GRAY)
    matrix = cv2.getRotationMatrix2D((w / 2, h / 2), turn, 1.0)
    grey = cv2.warpAffine(grey, matrix, (w, h), flags=cv2.INTER_LINEAR, borderValue=255)
    if w > width:
        grey = cv2.resize(grey, (width, int(h * width / w)), interpolation=cv2.INTER_AREA)
        h, w = grey.shape
    grey = _noise(grey, noise, rng)
    for _ in range(speckles):
        cv2.circle(grey, (int(rng.integers(w)), int(rng.integers(h))), int(rng.integers(1, 3)), 0, -1)
    _, dots = cv2.threshold(grey, 140, 255, cv2.THRESH_BINARY)
    if stretch > 1.05:
        dots = cv2.resize(dots, (w, int(round(h * stretch))), interpolation=cv2.INTER_NEAREST)
    return dots


def screen_pixels(screenshot, factor=4, leak=0.55, gap=0.7):
    """A screenshot as the screen shows it to a camera close up: each pixel
    three stripes of red, green and blue, each leaking some light into the
    others, with a darker gap below; as bright as before on the whole."""
    big = cv2.resize(screenshot, None, fx=factor, fy=factor, interpolation=cv2.INTER_NEAREST).astype(np.float32)
    mask = np.full((factor, factor, 3), leak, np.float32)
    third = max(1, factor // 3)
    for channel, start in ((2, 0), (1, third), (0, 2 * third)):
        mask[:, start:start + third, channel] = 1.0
    mask[factor - 1] *= gap
    mask /= mask.mean(axis=(0, 1))
    tiles = np.tile(mask, (screenshot.shape[0], screenshot.shape[1], 1))
    return np.clip(big * tiles, 0, 255).astype(np.uint8)


def curled(picture, amount):
    """A page whose right side lifts off the table and curls towards the
    camera: its print drawn in along the curl, its rules bent, the curl in
    its own shade."""
    h, w = picture.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    t = np.clip((xx / w - 0.55) / 0.45, 0, 1) ** 2
    map_x = xx + amount * w * 0.35 * t
    map_y = yy + amount * h * 0.25 * t * (yy / h - 0.5)
    bent = cv2.remap(picture, map_x, map_y, cv2.INTER_LINEAR, borderMode=cv2.BORDER_REPLICATE)
    return (bent.astype(np.float32) * (1 - 0.35 * amount * t)[..., None]).astype(np.uint8)


def barrel(image, k):
    """A wide lens's barrel distortion: straight lines bow outwards, the
    more the farther they are from the middle of the frame."""
    h, w = image.shape[:2]
    yy, xx = np.mgrid[0:h, 0:w].astype(np.float32)
    nx, ny = (xx - w / 2) / (w / 2), (yy - h / 2) / (w / 2)
    # Scaled so that the frame's corners stay its corners.
    factor = (1 + k * (nx * nx + ny * ny)) / (1 + k * (1 + (h / w) ** 2))
    return cv2.remap(image, w / 2 + nx * factor * w / 2, h / 2 + ny * factor * w / 2, cv2.INTER_LINEAR,
                     borderMode=cv2.BORDER_REPLICATE)


def hand_shadow(shape, rng, depth):
    """The soft shadow of a hand held over the picture, from one side."""
    h, w = shape
    mask = np.zeros((h, w), np.float32)
    palm = (int(w * rng.uniform(0.75, 0.95)), int(h * rng.uniform(0.6, 0.9)))
    cv2.ellipse(mask, palm, (int(w * 0.16), int(h * 0.2)), -30, 0, 360, 1.0, -1)
    for finger in range(4):
        angle = np.deg2rad(200 + finger * 14)
        tip = (int(palm[0] + np.cos(angle) * w * 0.32), int(palm[1] + np.sin(angle) * h * 0.42))
        cv2.line(mask, palm, tip, 1.0, int(w * 0.035))
    mask = cv2.GaussianBlur(mask, (0, 0), w * 0.025)
    return 1 - depth * mask


def photo(picture, seed, tilt=0.12, turn=4.0, blur=1.2, noise=6, light=0.35, dark_side=0.0, size=(1024, 768),
          background=(70, 90, 110), screen=False, cast=(1.0, 1.0, 1.0), motion=0, fill=0.75, curl=0.0, lens=0.0,
          hand=0.0):
    """A photo of `picture` (BGR) held in front of the camera: it covers about
    `fill` of the frame's width, turned by `turn` degrees, its far corners
    drawn together by `tilt`, in light that falls off across the frame;
    `curl` curls a page's side, `lens` bows the frame's lines as a wide lens
    does, `hand` is how dark a hand's shadow falls across it."""
    rng = _rng(seed)
    source = screen_pixels(picture) if screen else picture
    if curl:
        source = curled(source, curl)
    h, w = source.shape[:2]
    out_w, out_h = size
    # Where the picture's corners land: fitted into the frame, then moved
    # apart or together to look slanted, and turned.
    scale = min(fill * out_w / w, fill * out_h / h)
    if not screen and scale < 1:
        # Paper is seen through the lens, smoothed; only a screen's pixels
        # are sampled without smoothing, which is where moire comes from.
        source = cv2.resize(source, None, fx=scale, fy=scale, interpolation=cv2.INTER_AREA)
        h, w = source.shape[:2]
        scale = min(fill * out_w / w, fill * out_h / h)
    cw, ch = w * scale, h * scale
    cx, cy = out_w / 2 + rng.uniform(-0.05, 0.05) * out_w, out_h / 2 + rng.uniform(-0.05, 0.05) * out_h
    corners = np.array([[-cw / 2, -ch / 2], [cw / 2, -ch / 2], [cw / 2, ch / 2], [-cw / 2, ch / 2]], np.float32)
    # The edge farther from the camera comes out shorter.
    side = int(rng.integers(4))
    near = [side, (side + 1) % 4]
    axis = 0 if side % 2 == 0 else 1
    corners[near, axis] *= 1 - tilt
    corners += rng.uniform(-0.015, 0.015, corners.shape).astype(np.float32) * np.array([cw, ch], np.float32)
    angle = np.deg2rad(turn)
    rotation = np.array([[np.cos(angle), -np.sin(angle)], [np.sin(angle), np.cos(angle)]], np.float32)
    corners = corners @ rotation.T + np.array([cx, cy], np.float32)
    matrix = cv2.getPerspectiveTransform(np.array([[0, 0], [w, 0], [w, h], [0, h]], np.float32), corners)
    # A table under the picture, not quite even.
    table = np.zeros((out_h, out_w, 3), np.float32) + np.array(background, np.float32)
    table += rng.normal(0, 12, (out_h // 8 + 1, out_w // 8 + 1, 1)).repeat(8, 0).repeat(8, 1)[:out_h, :out_w]
    table = cv2.GaussianBlur(table, (0, 0), 3)
    warped = cv2.warpPerspective(source, matrix, (out_w, out_h), flags=cv2.INTER_LINEAR,
                                 borderMode=cv2.BORDER_CONSTANT, borderValue=(0, 0, 0))
    inside = cv2.warpPerspective(np.full((h, w), 255, np.uint8), matrix, (out_w, out_h), flags=cv2.INTER_LINEAR)
    alpha = (inside.astype(np.float32) / 255)[..., None]
    image = warped.astype(np.float32) * alpha + table * (1 - alpha)
    # Light: brighter where the lamp is, darker away from it, and a dark side.
    yy, xx = np.mgrid[0:out_h, 0:out_w].astype(np.float32)
    lamp = np.array([rng.uniform(0, out_w), rng.uniform(0, out_h)], np.float32)
    distance = np.hypot(xx - lamp[0], yy - lamp[1]) / np.hypot(out_w, out_h)
    field = 1 - light * distance
    if dark_side:
        field *= 1 - dark_side * np.clip((xx / out_w - 0.45) * 2, 0, 1) ** 1.5
    if hand:
        field *= hand_shadow((out_h, out_w), rng, hand)
    image *= field[..., None] * np.array(cast, np.float32)
    if lens:
        image = barrel(image, lens)
    if motion:
        kernel = np.zeros((motion, motion), np.float32)
        kernel[motion // 2, :] = 1 / motion
        image = cv2.filter2D(image, -1, kernel)
    if blur:
        image = cv2.GaussianBlur(image, (0, 0), blur)
    image = _noise(np.clip(image, 0, 255).astype(np.uint8), noise, rng)
    return image
