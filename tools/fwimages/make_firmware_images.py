#!/usr/bin/env python3
"""Writes the program folder's firmware images, data/bin/<name>.bin.

One image per name that Config.ini gives a model (Drive<N>/MM for the mouse,
DM, D2M, D4M and D8M for its 1K, 2K, 4K and 8K receiver): the 728-byte header
the program reads (version, image type 210 mouse or 211 receiver, CID, MID,
name) and a body of our own that only the device library looks at.

Usage: make_firmware_images.py [Config.ini] [output folder]
(defaults: data/usersetting/Config.ini and data/bin beside this tool's repository)
"""

import base64
import configparser
import hashlib
import pathlib
import struct
import sys

HEADER_SIZE = 728
VERSION_OFFSET = 0x10
TYPE_OFFSET = 0x14
CID_OFFSET = 0x15
MID_OFFSET = 0x16
NAME_OFFSET = 0x57
NAME_LENGTH = 64
BODY_SIZE = 4096
MOUSE_IMAGE_TYPE = 210
RECEIVER_IMAGE_TYPE = 211
MARK = b"VELTRANE FW IMG\0"  # 16 bytes at the start, not read by the program

IMAGE_KEYS = ("MM", "DM", "D2M", "D4M", "D8M")

# Versions the images carry (major << 8 | minor). The simulated default world
# runs mouse 0x0108 and 4K receiver 0x0103, the versions shipped here: it is
# offered no upgrade.
VERSIONS = {
    "V21_MOUSE": 0x0202,
    "V21_RX1K": 0x0102,
    "V21_RX2K": 0x0103,
    "V21_RX4K": 0x0105,
    "V21_RX8K": 0x0109,
    "V25_MOUSE": 0x0108,
    "V25_RX1K": 0x0102,
    "V25_RX2K": 0x0102,
    "V25_RX4K": 0x0103,
    "V25_RX8K": 0x0104,
    "V30_MOUSE": 0x0209,
}


def decoded(text):
    return base64.b64decode(text.strip()).decode("utf-8") if text.strip() else ""


def body(name):
    """Deterministic bytes, so regenerating changes nothing."""
    out = bytearray()
    block = name.encode("ascii")
    while len(out) < BODY_SIZE:
        block = hashlib.sha256(block).digest()
        out += block
    return bytes(out[:BODY_SIZE])


def image(version, image_type, cid, mid, name):
    header = bytearray(HEADER_SIZE)
    header[0:len(MARK)] = MARK
    struct.pack_into("<I", header, VERSION_OFFSET, version)
    header[TYPE_OFFSET] = image_type
    header[CID_OFFSET] = cid
    header[MID_OFFSET] = mid
    encoded = name.encode("ascii")
    if not encoded or len(encoded) > NAME_LENGTH:
        raise ValueError(f"image name {name!r} does not fit the header")
    header[NAME_OFFSET:NAME_OFFSET + len(encoded)] = encoded
    return bytes(header) + body(name)


def main(argv):
    root = pathlib.Path(__file__).resolve().parents[2]
    config_path = pathlib.Path(argv[1]) if len(argv) > 1 else root / "data/usersetting/Config.ini"
    out_dir = pathlib.Path(argv[2]) if len(argv) > 2 else root / "data/bin"

    config = configparser.ConfigParser(interpolation=None, strict=False)
    config.optionxform = str  # keys are case-sensitive
    config.read(config_path, encoding="utf-8")
    cid = int(decoded(config["Option"]["CID"]))
    total = int(config["Option"]["DeviceTotal"])

    out_dir.mkdir(parents=True, exist_ok=True)
    for old in out_dir.glob("*.bin"):
        old.unlink()
    for n in range(1, total + 1):
        group = config[f"Drive{n}"]
        mid = int(group["MID"])
        for key in IMAGE_KEYS:
            name = decoded(group.get(key, ""))
            if not name:
                continue
            if name not in VERSIONS:
                raise SystemExit(f"no version chosen for image {name}")
            image_type = MOUSE_IMAGE_TYPE if key == "MM" else RECEIVER_IMAGE_TYPE
            (out_dir / f"{name}.bin").write_bytes(image(VERSIONS[name], image_type, cid, mid, name))
            print(f"{name}.bin  v{VERSIONS[name] >> 8}.{VERSIONS[name] & 0xFF:02X}  "
                  f"type {image_type}  CID {cid}  MID {mid}")


if __name__ == "__main__":
    main(sys.argv)
