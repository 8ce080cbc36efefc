"""Checks that every include of the product and the board points downward."""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]

# Each folder, with the folders that it may include besides itself.
LAYERS = {"uefi": []}
LAYERS["engine"] = LAYERS["board"] = LAYERS["gui/raster"] = ["uefi", "resources"]
LAYERS["gui/framework"] = [*LAYERS["gui/raster"], "gui/raster"]
LAYERS["gui/widgets"] = [*LAYERS["gui/framework"], "gui/framework"]
LAYERS["frontend"] = [*LAYERS["gui/widgets"], "gui/widgets", "engine"]
LAYERS["update"] = [*LAYERS["frontend"], "frontend"]
LAYERS["driver"] = [*LAYERS["update"], "update"]


def violations():
    for layer, lower in LAYERS.items():
        allowed = tuple(f"{folder}/" for folder in [layer, *lower])
        for source in sorted(file for file in (ROOT / layer).rglob("*") if file.suffix in (".h", ".cpp")):
            for included in re.findall(r'^#include "(.*)"', source.read_text(), re.MULTILINE):
                if not included.startswith(allowed):
                    yield f"{source.relative_to(ROOT)} may not include {included}"


if __name__ == "__main__":
    sys.exit("\n".join(violations()) or None)
