#!/usr/bin/env python3
"""Completes the chip files of the demo installation folder: every file that a demo chip's keys name, that the
programs read when the chip is selected and its main commands run, is written here when it is missing.

    chipfiles.py [--out DIR]    write the missing files into DIR (default: the repository's demo/)
    chipfiles.py --list [DIR]   only list the files that are missing

A file that exists is never changed: the sheet fixtures of sheetdb.py, the assembler files of kf02, kw03 and ki02
and every file made by hand keep their bytes. Files written (paths under the installation folder; <name> is the
chip's name, <data> its data folder, <samples> its folder under SAMPLES):

    <samples>/<name>.asm        fileload: the demo program of the chip's core (4-bit, 8-bit RISC or table core; the
                                table core's program sets the reset vector, so a Reset starts it at its first line)
    <samples>/<name>.obj        confirmletterbody, bodyload or body4load: that program assembled, in the object form
                                of the chip's core (word lines over the whole ROM, or Intel HEX)
    <samples>/<name>.opt        confirmletteroption: the option file of the chip's marked (first) choices
    <data>/<name>cad.txt        cadfile: the ROM range of the chip's core (ROM_OF_BODY, or ROM_OF_TYPE for a chip
                                type whose ROM differs)
    <data>/<name>optioncad.txt  optioncad: the option template, one line per option; the touch-pad chips' template
                                holds the LVR line where the programmer writes it (line 6 of kp01, line 9 of kp04)
    <data>/<name>mask.hex       mask: a mask option file with a 16-byte option record (the bytes the chip's options
                                give are written into it afterwards by demomasks, below)
    <data>/<name>.lcd           lcdfilename (chips with lcdexe 1): the demo dot map of kf02
    <data>/<name>otp.hex,       otpexe, otpcommandload (chips with otpexeload 1): an OTP writer program and its
    <data>/<name>otpinfo.txt    information file
    the ICE board firmware of the chip types that have their own (Download loads it), the customer option files of
    the ROM builds of chip types 19, 36, 38, 39, 40, 42, 49, 53 and 54, and the touch-pad default configurations
    of chip types 42 and 49.

A new mask-option file holds record bytes of its own; the bytes that a chip's options give are then written into
it by the suite's own mask-option builder: run build-test/bin/demomasks DIR (tools/demogen/main.cpp) after this
script and sheetdb.py, and tests/tools/demogen/test_demo_agrees.cpp checks that every file is what its options give.

The object of a chip must fit the ROM its CAD file gives; tests/shared/test_demo_install.cpp walks every chip of
the selection tree and checks that each file named by its keys is there and that its object fits.

Standard library only.
"""

import os
import sys

sys.dont_write_bytecode = True

from make_trees import B4, CHIPS, GROUPS, INSTALL, R8, T8, chip_keys, intel_hex_line, write_atomic  # noqa: E402

# ROM of each core: (first address, last address, size text) as the CAD file gives it.
ROM_OF_BODY = {
    B4: (0x0000, 0x07FF, "2048 WORDS"),
    R8: (0x0000, 0x07FF, "2048 WORDS"),
    T8: (0xF000, 0xFFFF, "4096 BYTES"),
}
BODY_TEXT = {B4: "4BIT", R8: "8BIT RISC", T8: "8BIT TABLE"}

# Chip types whose ROM is not their core's. ki07 (type 24) copies data record 1152 of its OTP image (24 bytes a
# record from the ROM start) to 03F0, so its ROM must start below 93F0: a 32 KB ROM from 8000.
ROM_OF_TYPE = {
    24: (0x8000, 0xFFFF, "32768 BYTES"),
}

# The touch-pad chips: the line of the option template that carries the LVR option and its option number.
TOUCH_LVR = {40: (6, 4), 42: (9, 7), 49: (9, 7), 53: (9, 7), 54: (9, 7)}

# Board firmware of the chip types that do not use "iceboard.hex" (the programmer's Download loads it).
FIRMWARE = {
    5: "STD LCD\\KN01\\icekn01.hex",
    7: "CAMERA\\KZ01\\icekz01.hex",
    19: "IR\\KI04B\\iceki04B.hex",
    23: "IR\\KI07\\iceki07.hex",
    24: "IR\\KI07\\iceki07.hex",
    31: "IR\\KI04\\iceki04.hex",
    38: "IR\\KI04\\iceki04.hex",
    32: "IR\\KI04D\\iceki04D.hex",
    55: "IR\\KI04F\\iceki04F.hex",
}

# Customer option files that the ROM builds read for these chip types.
CUSTOMER_OPTIONS = {
    19: "IR\\KI04B\\ki04Bcustomer.opt",
    36: "IR\\KI01V\\ki01vcustomer.opt",
    38: "IR\\KI04C\\ki04Ccustomer.opt",
    39: "IR\\KI01W\\ki01wcustomer.opt",
    40: "TOUCH PAD\\KP01\\kp01customer.opt",
    42: "TOUCH PAD\\KP04\\kp04customer.opt",
    49: "TOUCH PAD\\KP04embedded\\kp04embeddedcustomer.opt",
    53: "TOUCH PAD\\KP04spi\\kp04spicustomer.opt",
    54: "TOUCH PAD\\KP04iic\\kp04iiccustomer.opt",
}

# Default configurations the programmer reads after a touch-pad tool's save, by chip type; the kp04 and
# kp04embedded ones are made from the SPI build's.
TOUCH_DEFAULTS = {42: "defaultk04.cfg", 49: "defaultk04embedded.cfg"}
TOUCH_DEFAULT_SOURCE = "defaultk04spi.cfg"

# The demo programs, one per core: (source lines, object maker).
FILL_4BIT = 0xC000
FILL_4BIT_83FF = 0x83FF


def program_4bit(name):
    return [
        ";%s demo program: counts RAM $010 up and copies it to $011" % name,
        "\t.ORG\t$000",
        "START:\tNOP",
        "\tLDA\t$010",
        "\tSTX\t$011",
        "LOOP:\tNOP",
        "\tJMP\tLOOP",
        "\t.END",
    ]


# NOP, LDA $010, STX $011, NOP, JMP $003
WORDS_4BIT = [0x8C01, 0x8410, 0x8C11, 0x8C01, 0xC003]


def program_risc(name):
    return [
        ";%s demo program: counts register 0x20 up" % name,
        "\torg\t0",
        "start:\tmovlw\t0x01",
        "\tmovwf\t0x20",
        "loop:\tincf\t0x20,1",
        "\tgoto\tloop",
        "\tend",
    ]


# movlw 0x01, movwf 0x20, incf 0x20,1, goto 2
WORDS_RISC = [0x2801, 0x00A0, 0x12A0, 0x1802]
FILL_RISC = 0x3FFF


def program_table(name):
    return [
        ";%s demo program: counts RAM $80 up" % name,
        "\t.ORG\t$F000",
        "START\tLDX\t#$FF",
        "\tTXS",
        "\tLDA\t#$00",
        "\tSTA\t$80",
        "LOOP\tINC\t$80",
        "\tJMP\tLOOP",
        ";the reset vector: the core starts at START after a reset",
        "\t.ORG\t$FFFC",
        "\t.WORD\tSTART",
        "\t.END",
    ]


# LDX #$FF, TXS, LDA #$00, STA $80, INC $80, JMP $F007 (the op codes of Tasm01.tab)
BYTES_TABLE = [0x18, 0xFF, 0xA2, 0x10, 0x00, 0x22, 0x80, 0x67, 0x80, 0x83, 0x07, 0xF0]
# The table core's reset vector (low byte first): the program's first address.
RESET_VECTOR = 0xFFFC
BYTES_VECTOR = [0x00, 0xF0]


def word_rows(words, fill, size):
    """Word lines over the whole ROM: line 0 empty, then "@" + address + eight words a line."""
    image = list(words) + [fill] * (size - len(words))
    lines = [""]
    for row in range(0, size, 8):
        lines.append("@%04X" % row + "".join("  %04X" % w for w in image[row:row + 8]))
    return lines


def hex_records(base, data, more=()):
    """Intel HEX records of data from base, then of each (address, data) of more, then the end record."""
    lines = []
    for start, block in [(base, data)] + list(more):
        lines += [intel_hex_line(start + at, block[at:at + 16]) for at in range(0, len(block), 16)]
    return lines + [":00000001FF"]


def rom_of(chip):
    """(first address, last address, size text) of the chip's ROM as its CAD file gives it."""
    return ROM_OF_TYPE.get(chip.type, ROM_OF_BODY[chip.body])


def rom_words(chip):
    first, last, _ = rom_of(chip)
    return last - first + 1


def program_of(chip):
    if chip.body == B4:
        return program_4bit(chip.name)
    if chip.body == R8:
        return program_risc(chip.name)
    return program_table(chip.name)


def fill_word(chip):
    """The word of a word-line object that no line of the program fills."""
    if chip.body == R8:
        return FILL_RISC
    return FILL_4BIT_83FF if chip.f83 else FILL_4BIT


def object_of(chip):
    if chip.body == T8:
        return hex_records(ROM_OF_BODY[T8][0], BYTES_TABLE, [(RESET_VECTOR, BYTES_VECTOR)])
    return word_rows(WORDS_RISC if chip.body == R8 else WORDS_4BIT, fill_word(chip), rom_words(chip))


def cad_of(chip):
    first, last, size = rom_of(chip)
    return [
        "%s CAD INFORMATION" % chip.name.upper(),
        "BODY     %s" % BODY_TEXT[chip.body],
        "ROMSTART:%04X" % first,
        "ROMEND:  %04X" % last,
        "ROMSIZE%s" % size,
        "CAD END",
    ]


def option_lines(chip):
    """The code-option line of each option: its first (marked) choice."""
    return [choices[0] for choices in chip.options.build(chip.type)]


# The chip types whose three-choice clock option takes two lines of the option file: its own line, and the second
# bit on the next line ("OPTION2 1 ..." while one of the first two choices is marked, "OPTION2 0 RC SELECT" for the
# third). The IDE writes that line, and the programmer's Option To Item Option reads the second bit there; the
# template holds its place.
CLOCK_SECOND_LINE = {2: "OPTION2 1 RESONATOR SELECT", 11: "OPTION2 1 RESONATOR SELECT",
                     12: "OPTION2 1 RESONATOR SELECT"}


def option_template(chip):
    header = ["; %s code option" % chip.name.upper(), "; customer:", "; code:"]
    lines = option_lines(chip)
    if chip.type in CLOCK_SECOND_LINE:
        assert len(lines) == 1, (chip.name, lines)
        lines = lines + [CLOCK_SECOND_LINE[chip.type]]
    if chip.type in TOUCH_LVR:
        line, number = TOUCH_LVR[chip.type]
        # The options before the LVR option are set by the touch-pad tool's configuration.
        touch = ["OPTION%d 0 touch pad option %d, set by the touch-pad tool" % (n, n) for n in range(1, number)]
        lines = touch + lines
        assert len(header) + len(touch) == line, (chip.type, line)
    return header + lines + ["OPTION END"]


def option_file(chip):
    # The option file of the marked choices has the template's form (the first choice of every option is the
    # marked one).
    return option_template(chip)


def mask_of(chip):
    seed = sum((i + 1) * ord(c) for i, c in enumerate(chip.name)) + chip.type
    data = [(seed * (k + 3) * 37) & 0xFF for k in range(16)]
    return [intel_hex_line(0x0000, [0x04, 0x00]), intel_hex_line(0x0000, data), ":00000001FF"]


def random_hex(seed, base, records):
    state = seed
    lines = []
    for r in range(records):
        data = []
        for _ in range(16):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            data.append((state >> 8) & 0xFF)
        lines.append(intel_hex_line(base + 16 * r, data))
    return lines + [":00000001FF"]


def local(out, windows_path):
    """A path of the selection tree (installation folder in its Windows form) under DIR."""
    assert windows_path.lower().startswith(INSTALL.lower()), windows_path
    parts = [p for p in windows_path[len(INSTALL):].replace("\\", "/").split("/") if p]
    return os.path.join(out, *parts)


def planned_files(out):
    """(path, lines or bytes) of every file this script owns, in a fixed order."""
    with open(os.path.join(out, "KFX", "KF02", "kf02.lcd"), "rb") as f:
        dot_map = f.read()
    files = []
    for chip in CHIPS:
        keys = dict(chip_keys(chip))
        data = keys["emulatorpath"]
        files.append((keys["fileload"], program_of(chip)))
        body = object_of(chip)
        for key in ("confirmletterbody", "bodyload" if chip.body == T8 else "body4load"):
            files.append((keys[key], body))
        files.append((keys["confirmletteroption"], option_file(chip)))
        files.append((data + keys["cadfile"], cad_of(chip)))
        files.append((data + keys["optioncad"], option_template(chip)))
        files.append((data + keys["mask"], mask_of(chip)))
        if keys["lcdexe"] == "1":
            files.append((keys["lcdfilename"], dot_map))
        if keys["otpexeload"] == "1":
            files.append((data + keys["otpexe"], random_hex(chip.type * 131 + 7, 0xC000, 64)))
            files.append((keys["otpcommandload"], random_hex(chip.type * 173 + 11, 0x0000, 8)))
        if chip.type in FIRMWARE:
            files.append((INSTALL + FIRMWARE[chip.type], random_hex(chip.type * 197 + 3, 0x0000, 64)))
        if chip.type in CUSTOMER_OPTIONS:
            files.append((INSTALL + CUSTOMER_OPTIONS[chip.type], option_file(chip)))
    for name in TOUCH_DEFAULTS.values():
        with open(os.path.join(out, TOUCH_DEFAULT_SOURCE), "rb") as f:
            files.append((INSTALL + name, f.read()))
    # One file a path: the first plan wins (a body object named by two keys is written once).
    seen = set()
    unique = []
    for path, content in files:
        target = local(out, path)
        if target.lower() in seen:
            continue
        seen.add(target.lower())
        unique.append((target, content))
    return unique


def existing(path):
    """True when the file is there in any case of its name (the programs look names up without regard to case)."""
    if os.path.exists(path):
        return True
    folder, name = os.path.split(path)
    if folder and not os.path.isdir(folder):
        parent, last = os.path.split(folder)
        if not existing(folder):
            return False
        folder = os.path.join(parent, next(e for e in os.listdir(parent) if e.lower() == last.lower()))
    return any(e.lower() == name.lower() for e in os.listdir(folder or "."))


def real_folder(folder):
    """The folder as it is on disk, matching each missing component without regard to case."""
    if os.path.isdir(folder) or not folder:
        return folder
    parent, last = os.path.split(folder)
    parent = real_folder(parent)
    if os.path.isdir(parent):
        for e in os.listdir(parent):
            if e.lower() == last.lower() and os.path.isdir(os.path.join(parent, e)):
                return os.path.join(parent, e)
    return os.path.join(parent, last)


def write(path, content):
    folder = real_folder(os.path.dirname(path))
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, os.path.basename(path))
    data = content if isinstance(content, bytes) else b"".join(l.encode("latin-1") + b"\r\n" for l in content)
    write_atomic(path, data)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.normpath(os.path.join(here, "..", "..", "demo"))
    listing = argv[:1] == ["--list"]
    if listing:
        out = argv[1] if len(argv) > 1 else out
    elif argv[:1] == ["--out"] and len(argv) == 2:
        out = argv[1]
    elif argv:
        print(__doc__)
        return 2
    missing = [(p, c) for p, c in planned_files(out) if not existing(p)]
    for path, content in missing:
        print(os.path.relpath(path, out))
        if not listing:
            write(path, content)
    print("%d files %s" % (len(missing), "missing" if listing else "written"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
