#!/usr/bin/python3
"""Renders the artwork into the picture file of the firmware volume and names each picture for the code.

Every folder of the artwork has a manifest, `pictures.txt`, with one picture a line:

    ID  NAME  WIDTHxHEIGHT  SOURCE  [KEY=VALUE ...]

ID is a number where the code relies on it, and `-` otherwise. NAME becomes `Picture::NAME`. SOURCE is an SVG file,
relative to the manifest, or `icon:NAME` for a Bootstrap icon (keys: `color`, and `size` when it should not fill the
picture). `frames=N` makes a series with consecutive ids, of which NAME is the first.

An SVG file may hold `{{ expressions }}` in Python. They see the line's keys; `width` and `height`; `frame`, `frames`
and `phase` (frame / frames); the theme's constants without their `k` (`Accent`, `PanelRadius`), which a VALUE may name
too; `sin`, `cos` and `pi`; and `icon(name, x, y, size, color)`.

The picture file is little-endian: "BPIC", a u32 count, for each picture in order of id {u32 id, u32 offset, u32 size},
and then the PNG data.
"""

import argparse
import hashlib
import io
import math
import re
import struct
import subprocess
import sys
import zlib
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

from PIL import Image

ICON_FOLDER = Path("/usr/share/bootstrap-icons/svg")
FIRST_FREE_ID = 3000
PALETTE_SIZE = 256
PACKING = "unfiltered"  # Part of the cache's key: a change of how pictures are packed must render them again.
PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
SIGNATURE = b"BPIC"
ENTRY = struct.Struct("<III")
ICON_TEMPLATE = """<svg xmlns="http://www.w3.org/2000/svg" width="{{width}}" height="{{height}}">
{{ icon(name, (width - size) // 2, (height - size) // 2, size, color) }}</svg>"""


class ManifestError(Exception):
    pass


@dataclass
class Picture:
    id: int | None
    name: str
    width: int
    height: int
    frames: list[str]  # the SVG text of each


def read_theme(path):
    """The theme's constants by name, with colours in SVG's notation."""
    theme = {}
    for name, value in re.findall(r"constexpr \w+ k(\w+) = (\w+);", path.read_text()):
        theme[name] = f"#{value[4:]}{value[2:4]}" if value.startswith("0x") else int(value)
    return theme


def icon(name, x, y, size, color):
    shapes = re.search(r"<svg[^>]*>(.*)</svg>", (ICON_FOLDER / f"{name}.svg").read_text(), re.S).group(1)
    return f'<g transform="translate({x} {y}) scale({size / 16})" fill="{color}">{shapes}</g>'


def expand(template, names):
    return re.sub(r"\{\{(.*?)\}\}", lambda match: str(eval(match[1].strip(), dict(names))), template, flags=re.S)


def parse_value(text, theme):
    if re.fullmatch(r"-?\d+", text):
        return int(text)
    return float(text) if re.fullmatch(r"-?\d*\.\d+", text) else theme.get(text, text)


def parse_line(line, folder, theme):
    number, name, size, source, *options = line.split()
    width, height = map(int, size.split("x"))
    names = dict(theme, width=width, height=height, frames=1, icon=icon, sin=math.sin, cos=math.cos, pi=math.pi)
    if source.startswith("icon:"):
        template = ICON_TEMPLATE
        names.update(name=source.removeprefix("icon:"), size=min(width, height), color=theme["TextSoft"])
    else:
        template = (folder / source).read_text()
    for option in options:
        key, value = option.split("=")
        names[key] = parse_value(value, theme)
    count = names["frames"]
    frames = [expand(template, dict(names, frame=frame, phase=frame / count)) for frame in range(count)]
    return Picture(None if number == "-" else int(number), name, width, height, frames)


def read_manifests(art, theme):
    pictures = []
    for manifest in sorted(art.rglob("pictures.txt")):
        for number, line in enumerate(manifest.read_text().splitlines(), 1):
            if not line.strip() or line.startswith("#"):
                continue
            try:
                pictures.append(parse_line(line, manifest.parent, theme))
            except (OSError, ValueError, NameError, SyntaxError) as error:
                raise ManifestError(f"{manifest}:{number}: {error}") from error
    return pictures


def assign_ids(pictures):
    free = FIRST_FREE_ID
    owners = {}
    for picture in pictures:
        if picture.id is None:
            picture.id = free
            free += len(picture.frames)
        for key in (picture.name, *range(picture.id, picture.id + len(picture.frames))):
            if owners.setdefault(key, picture) is not picture:
                raise ManifestError(f"{owners[key].name} and {picture.name} both claim {key}")
    pictures.sort(key=lambda picture: picture.id)


def with_palette(png):
    """The same pixels as a palette image, if they have few enough colours. The driver decodes those much faster."""
    image = Image.open(io.BytesIO(png)).convert("RGBA")
    counts = image.getcolors(PALETTE_SIZE)
    if not counts:
        return png
    colors = sorted(color for _, color in counts)
    index_of = {color: index for index, color in enumerate(colors)}
    indexed = Image.frombytes("P", image.size, bytes(map(index_of.get, image.getdata())))
    indexed.putpalette([channel for color in colors for channel in color[:3]])
    output = io.BytesIO()
    indexed.save(output, "PNG", transparency=bytes(color[3] for color in colors))
    return output.getvalue()


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def unfiltered(png):
    """The same pixels with no row filters, packed as tightly as zlib can. Undoing a filter costs the driver more than
    inflating a few more bytes, and most of our drawings even come out smaller."""
    image = Image.open(io.BytesIO(png))
    color_types = {"RGB": 2, "RGBA": 6}
    if image.mode not in color_types:
        return png
    stride = image.width * len(image.mode)
    pixels = image.tobytes()
    rows = b"".join(b"\0" + pixels[y * stride : (y + 1) * stride] for y in range(image.height))
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, color_types[image.mode], 0, 0, 0)
    return PNG_SIGNATURE + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def render(picture, svg, cache):
    size = ["--width", str(picture.width), "--height", str(picture.height)]
    key = f"{size}{PALETTE_SIZE}{PACKING}{svg}"
    cached = cache / f"{picture.name}-{hashlib.sha1(key.encode()).hexdigest()[:12]}.png"
    if not cached.exists():
        result = subprocess.run(["rsvg-convert", *size], input=svg.encode(), capture_output=True)
        if result.returncode:
            raise ManifestError(f"{picture.name}: {result.stderr.decode().strip()}")
        return unfiltered(with_palette(result.stdout)), cached
    return cached.read_bytes(), cached


def pack(pictures, cache):
    cache.mkdir(parents=True, exist_ok=True)
    jobs = [(picture, index) for picture in pictures for index in range(len(picture.frames))]
    with ThreadPoolExecutor() as pool:
        rendered = list(pool.map(lambda job: render(job[0], job[0].frames[job[1]], cache), jobs))
    directory = SIGNATURE + struct.pack("<I", len(jobs))
    offset = len(directory) + len(jobs) * ENTRY.size
    for (picture, index), (png, cached) in zip(jobs, rendered):
        cached.write_bytes(png)
        directory += ENTRY.pack(picture.id + index, offset, len(png))
        offset += len(png)
    return directory + b"".join(png for png, _ in rendered)


def header_text(pictures):
    names = "".join(f"    {picture.name} = {picture.id},\n" for picture in pictures)
    return (
        "// The pictures of the image file. Generated from the artwork's manifests.\n"
        "#pragma once\n\n#include <cstdint>\n\n"
        f"enum class Picture : uint16_t {{\n    None = 0,\n{names}}};\n"
    )


def write_if_changed(path, text):
    """An untouched header spares the build from compiling every page again after a change to a drawing."""
    path.parent.mkdir(parents=True, exist_ok=True)
    if not path.exists() or path.read_text() != text:
        path.write_text(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("art", type=Path, help="the folder of the artwork")
    parser.add_argument("--theme", type=Path, required=True, help="the header with the theme's constants")
    parser.add_argument("--header", type=Path, help="where to write the names")
    parser.add_argument("--output", type=Path, help="where to write the picture file; the PNG files go beside it")
    arguments = parser.parse_args()
    try:
        pictures = read_manifests(arguments.art, read_theme(arguments.theme))
        assign_ids(pictures)
        if arguments.header:
            write_if_changed(arguments.header, header_text(pictures))
        if arguments.output:
            arguments.output.write_bytes(pack(pictures, arguments.output.with_suffix(".d")))
    except ManifestError as error:
        sys.exit(str(error))


if __name__ == "__main__":
    main()
