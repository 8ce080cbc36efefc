#!/usr/bin/python3
"""Renders a boot logo on black, in a format that the POST screen decodes: baseline JPEG, or BMP with a palette.

The SVG file states its size, and may use the theme's constants as the artwork does (see pack_pictures.py).
`{{ include(PATH, WIDTH, HEIGHT) }}` stands for one of the artwork's drawings.
"""

import argparse
import io
import subprocess
from pathlib import Path

from PIL import Image

from pack_pictures import expand, read_theme

JPEG_QUALITY = 97
FULL_CHROMA = 0


def render(source, theme):
    names = read_theme(theme)

    def include(path, width, height):
        return expand((source.parent / path).read_text(), dict(names, width=width, height=height))

    svg = expand(source.read_text(), dict(names, include=include))
    png = subprocess.run(["rsvg-convert", "--background-color", "black"], input=svg.encode(), stdout=subprocess.PIPE,
                         check=True).stdout
    return Image.open(io.BytesIO(png)).convert("RGB")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("source", type=Path, help="the SVG file")
    parser.add_argument("--theme", type=Path, required=True, help="the header with the theme's constants")
    parser.add_argument("--output", type=Path, required=True, help="a .jpg or a .bmp file")
    arguments = parser.parse_args()
    picture = render(arguments.source, arguments.theme)
    if arguments.output.suffix == ".jpg":
        picture.save(arguments.output, quality=JPEG_QUALITY, subsampling=FULL_CHROMA)
    else:
        picture.quantize(method=Image.Quantize.MAXCOVERAGE, dither=Image.Dither.NONE).save(arguments.output)


if __name__ == "__main__":
    main()
