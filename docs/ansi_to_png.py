#!/usr/bin/python3
"""Renders a terminal capture with colours (tmux capture-pane -e -p) as a PNG.

    ansi_to_png.py CAPTURE PNG      (python3-pil, fonts-dejavu-core)
"""
import re
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf'
BOLD = '/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf'
SIZE, COLUMNS, ROWS = 14, 80, 25
# The 16 colours of xterm, then its 6x6x6 cube and 24 greys.
BASIC = ['000000', 'cd0000', '00cd00', 'cdcd00', '0000ee', 'cd00cd', '00cdcd', 'e5e5e5',
         '7f7f7f', 'ff0000', '00ff00', 'ffff00', '5c5cff', 'ff00ff', '00ffff', 'ffffff']


def palette(n):
    if n < 16:
        return tuple(int(BASIC[n][i:i + 2], 16) for i in (0, 2, 4))
    if n < 232:
        n -= 16
        level = [0, 95, 135, 175, 215, 255]
        return level[n // 36], level[n // 6 % 6], level[n % 6]
    grey = 8 + 10 * (n - 232)
    return grey, grey, grey


DEFAULT_FG, DEFAULT_BG = palette(7), palette(0)


def apply(codes, state):
    codes = codes or [0]
    i = 0
    while i < len(codes):
        c = codes[i]
        if c == 0:
            state.update(fg=None, bg=None, bold=False, reverse=False)
        elif c == 1:
            state['bold'] = True
        elif c == 22:
            state['bold'] = False
        elif c == 7:
            state['reverse'] = True
        elif c == 27:
            state['reverse'] = False
        elif 30 <= c <= 37 or 90 <= c <= 97:
            state['fg'] = palette(c - 30 if c < 90 else c - 82)
        elif 40 <= c <= 47 or 100 <= c <= 107:
            state['bg'] = palette(c - 40 if c < 100 else c - 92)
        elif c in (38, 48) and i + 2 < len(codes) and codes[i + 1] == 5:
            state['fg' if c == 38 else 'bg'] = palette(codes[i + 2])
            i += 2
        elif c in (38, 48) and i + 4 < len(codes) and codes[i + 1] == 2:
            state['fg' if c == 38 else 'bg'] = tuple(codes[i + 2:i + 5])
            i += 4
        elif c == 39:
            state['fg'] = None
        elif c == 49:
            state['bg'] = None
        i += 1


def main(capture, png):
    regular, bold = ImageFont.truetype(FONT, SIZE), ImageFont.truetype(BOLD, SIZE)
    left, top, right, bottom = regular.getbbox('M')
    width, height = regular.getlength('M'), SIZE + 4
    image = Image.new('RGB', (int(width * COLUMNS) + 16, height * ROWS + 16), DEFAULT_BG)
    draw = ImageDraw.Draw(image)
    lines = open(capture, encoding='utf-8').read().split('\n')[:ROWS]
    state = dict(fg=None, bg=None, bold=False, reverse=False)
    for row, line in enumerate(lines):
        column = 0
        for piece in re.split(r'(\x1b\[[0-9;]*m)', line):
            if piece.startswith('\x1b['):
                apply([int(c) for c in piece[2:-1].split(';') if c], state)
                continue
            for ch in piece:
                fg, bg = state['fg'] or DEFAULT_FG, state['bg'] or DEFAULT_BG
                if state['reverse']:
                    fg, bg = bg, fg
                x, y = 8 + column * width, 8 + row * height
                draw.rectangle([x, y, x + width, y + height], fill=bg)
                draw.text((x, y + 2), ch, font=bold if state['bold'] else regular, fill=fg)
                column += 1
    image = image.quantize(colors=64)
    image.save(png, optimize=True)


if __name__ == '__main__':
    main(*sys.argv[1:])
