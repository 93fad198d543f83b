#!/usr/bin/env python3
"""Writes the release ROM texts of the demo installation folder, as the programmer's "OBJ And OPT To ROM" builds
them, with options and code of their own (so that "ROM download to ICE board" visibly changes the chip's options
and body):

    releaseroms.py [--out DIR]    write the files into DIR (default: the repository's demo/)

    SAMPLES/kf02/kf02release.rom    kf02 (4-bit): 32 rows of code, the rest of the ROM filled as the assembler fills it
    SAMPLES/ki07/ki07release.rom    ki07 (8-bit table body): the sample program at F000 and, in the last rows, the
                                    code that the confirmation sheet's dump (SAMPLES/ki07/ki07.rom) shows

Every option line is the option tree's text of the chosen choice (make_trees.py), the CAD lines are the chip's CAD
file (chipfiles.py) and the mask-option bytes are those that the programmer's mask build gives for the chosen
options from the demo's mask-option file (tests/tools/demogen/test_demo_agrees.cpp checks them against that
build). Run it after make_trees.py, sheetdb.py, chipfiles.py and demomasks; the files are always rewritten.

Standard library only.
"""

import os
import sys

sys.dont_write_bytecode = True

from chipfiles import BYTES_TABLE, FILL_4BIT, FILL_4BIT_83FF, cad_of, local, rom_of, word_rows  # noqa: E402
from make_trees import B4, T8, chip_keys, out_argument, write_atomic  # noqa: E402
from sheetdb import Numbers, chip_of_type, seed_of  # noqa: E402


class Release:
    def __init__(self, chip_type, choices, mask_bytes):
        self.chip = chip_of_type(chip_type)
        self.choices = choices          # per option, the index of the chosen choice in the option tree
        self.mask_bytes = mask_bytes    # KORVAN_BYTE: the mask build's eight option bytes for these choices


RELEASES = [
    # kf02: RTC instead of RC, and the 64 kHz RC clock.
    Release(8, [1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0], "F8FFFFFFF1C5FFE2"),
    # ki07: PB0 as a CMOS output, and the system clock FSYS.
    Release(24, [1, 0, 0, 0, 0, 0, 0, 0, 1, 0], "0006FF3A6BD8AB89"),
]

# Rows of release code of the 4-bit release (eight words a row).
CODE_ROWS_4BIT = 32


def option_lines(chip, choices):
    options = chip.options.build(chip.type)
    if len(choices) != len(options):
        raise SystemExit("%s: %d choices for %d options" % (chip.name, len(choices), len(options)))
    return [texts[c] for texts, c in zip(options, choices)]


def code_4bit(chip):
    """Word lines without their "@": release words in the first rows, then the ROM's fill."""
    rnd = Numbers(seed_of(chip.name + "release"))
    first, last, _ = rom_of(chip)
    words = [rnd.next(12) for _ in range(CODE_ROWS_4BIT * 8)]
    fill = FILL_4BIT_83FF if chip.f83 else FILL_4BIT
    rows = word_rows(words, fill, last - first + 1)[1:]
    return [row[1:] for row in rows], sum(words + [fill] * (last - first + 1 - len(words))) & 0xFFFF


def dump_rows(out, chip):
    """address -> 16 bytes of the code rows of the chip's confirmation-sheet dump (its "romname" file)."""
    path = local(out, dict(chip_keys(chip))["romname"])
    rows = {}
    with open(path, "rb") as f:
        for line in f.read().decode("latin-1").split("\r\n"):
            head = line[:4]
            if len(line) >= 53 and line[4:6] == "  " and all(c in "0123456789ABCDEF" for c in head):
                rows[int(head, 16)] = [int(line[6 + 3 * k:8 + 3 * k], 16) for k in range(16)]
    return rows


def code_8bit(out, chip):
    """Dump rows from the ROM start to FFF0: the sample program at F000, the sheet dump's rows over the top."""
    first, _, _ = rom_of(chip)
    image = {a: [0] * 16 for a in range(first, 0x10000, 16)}
    for k, byte in enumerate(BYTES_TABLE):
        image[0xF000 + (k & ~15)][k & 15] = byte
    image.update(dump_rows(out, chip))
    rows = ["%04X  " % a + "".join("%02X " % b for b in image[a]) for a in sorted(image)]
    return rows, sum(sum(image[a]) for a in image) & 0xFFFF


def release_rom(out, release):
    chip = release.chip
    header = ["; %s code option" % chip.name.upper(), "; customer:", "; code:"]
    mask = bytes.fromhex(release.mask_bytes)
    mask_sum = sum(mask)
    if chip.body == B4:
        rows, code_sum = code_4bit(chip)
    elif chip.body == T8:
        rows, code_sum = code_8bit(out, chip)
    else:
        raise SystemExit("%s: no release of this body" % chip.name)
    return (header + option_lines(chip, release.choices)
            + ["KORVAN_BYTE " + release.mask_bytes, "KORVAN_SUM %04X" % (mask_sum & 0xFFFF),
               "KORVAN_TOTAL %04X" % ((code_sum + mask_sum) & 0xFFFF)]
            + cad_of(chip)[:-1] + rows
            + ["CHECKSUM %04X" % code_sum, "BANK 0 END", "ROM END", "Board SW Version 0000",
               "Board HW Version 0000", "Board Xilinx Version 0000"])


def main(argv):
    out = out_argument(argv)
    if out is None:
        print(__doc__)
        return 2
    for release in RELEASES:
        name = release.chip.name
        path = os.path.join(out, "SAMPLES", name, name + "release.rom")
        lines = release_rom(out, release)
        write_atomic(path, b"".join(line.encode("latin-1") + b"\r\n" for line in lines))
        print(os.path.relpath(path, out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
