#!/usr/bin/env python3
"""Writes the tree files of the demo installation folder.

    make_trees.py [--out DIR]    write the files into DIR (default: the repository's demo/), then check them
    make_trees.py --check [DIR]  only check the files already in DIR

Files written (all 8-bit text, CR LF line ends, one tree node a line, depth = leading tabs):
    icselect.dat, icselectend.dat   selection tree: root / series / chip / key / value (icselectend is a byte copy)
    opticselect.dat                 option tree: root / series / chip / option / choice / marker
    systemstatus.dat, systemstatusend.dat   status tree: root / seven keys / one value each
    icwinpos.dat                    25 plain lines: five IDE windows x state, top, left, height, width
    icwinposinc.dat                 C window positions: the fourth node lists eight windows

Every chip type 0..93 is one row of CHIPS below. To add a key, append it to KEY_ORDER and give it a default in
chip_keys(); a row overrides any value through keys={...}. To move a chip, move its row; the fixed places that the
multi-chip sheet program reads are asserted by the check (FIXED_PLACES).

Standard library only.
"""

import os
import sys

sys.dont_write_bytecode = True   # keep the source tree free of __pycache__

from codeoption_source import slot_texts  # noqa: E402

SLOT_TEXTS = slot_texts()

INSTALL = "c:\\Program Files\\KORVAN ICE\\"
SAMPLES = INSTALL + "SAMPLES\\"
ROOT_TEXT = "KORVAN ICE"

# Series (groups) in the order of the series list; each has the data folder its chips live in under INSTALL.
GROUPS = [
    ("IR SERIES", "IR"),                  # 0
    ("CAMERA SERIES", "CAMERA"),          # 1
    ("KM SERIES", "KM"),                  # 2
    ("STD LCD SERIES", "STD LCD"),        # 3
    ("KW SERIES", "KW"),                  # 4
    ("KFX SERIES", "KFX"),                # 5
    ("PIR SERIES", "PIR"),                # 6
    ("KX SERIES", "KX"),                  # 7
    ("KA SERIES", "KA"),                  # 8
    ("TOUCH PAD SERIES", "TOUCH PAD"),    # 9
    ("KD SERIES", "KD"),                  # 10
    ("KR SERIES", "KR"),                  # 11
    ("KC SERIES", "KC"),                  # 12
]

# (group, place) -> chip type. The multi-chip sheet program and the kx03 sheet read options at these places
# whatever chip is selected, so these chips must stay exactly here.
FIXED_PLACES = {
    (0, 0): 1, (0, 1): 2, (0, 2): 11, (0, 3): 12,
    (2, 0): 4, (2, 1): 16,
    (3, 0): 5,
    (4, 0): 6,
    (5, 0): 18, (5, 1): 8,
    (6, 0): 17, (6, 1): 9,
    (7, 0): 13, (7, 1): 10, (7, 2): 14,
    (8, 0): 15,
}

FLAG_KEY = "select"

# Keys of every chip after the selection flag, in this order for all chips.
KEY_ORDER = [
    "confirmid", "bodytype", "cpu8bit", "instruction", "lcdexe", "lcdfilename", "fsrseries", "flag83ff",
    "touchprogramon", "clock select", "standclock", "clock source", "clock number", "lowclock number",
    "emulatorpath", "filepath", "fileload", "romname", "otpname", "otpburnname", "confirmletterbody",
    "confirmletteroption", "bodyload", "body4load", "cadfile", "optioncad", "mask", "maskhiddenon",
    "hiddenfilename", "subbody", "motherrom", "otpadd", "otpexeload", "otpexe", "otpcommandload", "otplock",
    "otpburn", "xilinx", "xilinxselect", "xilinx2", "xilinx2select", "xilinx3", "double cpu", "xilinxversion",
    "xilinx2version", "icehwversion", "downhwversion", "iceswversion", "function number", "checksum",
    "selectchecksum", "idmask", "embedded button", "embedded select", "embedded file", "with c property",
    "clanguage button", "option in c", "hexcode file in c", "list file in c", "text file in c",
    "program file in c", "nametree", "cfilenametree", "confirmexe", "emulatorexe",
    "ramwritedata", "ramwritedatawithoutclear", "ramwritedatastatusdata", "body4loadforpiridwriter",
    "optionloadforpiridwriter",
]

# Body kinds: 4-bit core on the built-in 4-bit assembler, 8-bit RISC on the built-in RISC assembler, and the
# 8-bit body on the outside table assembler.
B4, R8, T8 = "4b", "R8", "T8"
BODY_KEYS = {
    B4: {"bodytype": "2", "cpu8bit": "false", "instruction": "2"},
    R8: {"bodytype": "2", "cpu8bit": "true", "instruction": "2"},
    T8: {"bodytype": "1", "cpu8bit": "false", "instruction": "1"},
}


def intel_hex_line(address, data):
    """One Intel HEX data record with a correct checksum."""
    body = [len(data), (address >> 8) & 0xFF, address & 0xFF, 0] + list(data)
    check = (-sum(body)) & 0xFF
    return ":" + "".join("%02X" % b for b in body) + "%02X" % check


# Touch-pad chips: checksums of the three touch-pad function numbers (4 hex digits, 5 characters apart), the one
# picked by function number 1, and the mask id record whose characters 32-33 carry digits 1-2 of that checksum.
TOUCH_PAD_KEYS = {
    "checksum": "A1B2 C3D4 E5F6",
    "selectchecksum": "A1B2",
    "idmask": intel_hex_line(0x0000, [0x00] * 11 + [0xA1] + [0x00] * 4),
}

# The PIR serial-ID writer (type 45): its OTP writer program, the three RAM images in its data folder (clear, ID,
# status) and the object and option files its station loads.
ID_WRITER_WORK = SAMPLES + "kq01-45\\"
ID_WRITER_KEYS = {
    "otpexeload": "1",
    "ramwritedata": "kq01ramclear.hex",
    "ramwritedatawithoutclear": "kq01ramid.hex",
    "ramwritedatastatusdata": "kq01ramstatus.hex",
    "body4loadforpiridwriter": ID_WRITER_WORK + "kq01.obj",
    "optionloadforpiridwriter": ID_WRITER_WORK + "kq01.opt",
}

# The C project that ka08 opens in C mode (written by make_chex.py).
C_PROJECT = SAMPLES + "chex\\blink"
C_PROJECT_KEYS = {
    "option in c": "1",
    "hexcode file in c": C_PROJECT + ".hex",
    "list file in c": C_PROJECT + ".lst",
    "text file in c": C_PROJECT + ".txt",
    "program file in c": C_PROJECT + ".pro",
    "nametree": C_PROJECT + "nametree.dat",
    "cfilenametree": C_PROJECT + "cfilenametree.dat",
}

# The chip with an embedded program: the embedded button shown, the embedded object switched on and its file.
EMBEDDED_KEYS = {
    "embedded button": "true",
    "embedded select": "true",
    "embedded file": SAMPLES + "kp04embedded\\embedded.obj",
}

# A sub-body chip: its 8-bit ROM starts at its mother ROM's address, not at its CAD file's ROM start.
SUB_BODY = {"subbody": "true", "motherrom": "E000"}

# The selected demo chip also shows the board-circuit and OTP pages of the programmer.
FULL_FEATURED = {"otpexeload": "1", "xilinxselect": "true", "xilinx2select": "true"}


# ---- option layouts --------------------------------------------------------------------------------------------

class Options:
    """How a chip's options are made: slots of a code-option text set, or explicit (caption, choices) lists."""

    def __init__(self, source=None, slots=None, explicit=None):
        self.source = source      # chip type whose texts are used (None: the row's own type)
        self.slots = slots        # slot numbers in tree order (None: every slot of the text set)
        self.explicit = explicit  # list of lists of choice texts, tree order

    def build(self, chip_type):
        """List of options, each a list of choice texts in tree order; captions are added by the writer."""
        if self.explicit is not None:
            return [list(choices) for choices in self.explicit]
        texts = SLOT_TEXTS[chip_type if self.source is None else self.source]
        slots = sorted(texts) if self.slots is None else self.slots
        return [tree_order(texts[n]) for n in slots]


def tree_order(texts):
    """Two-choice options show the position-1 text first (marking the first choice selects position 1);
    options of three or more choices keep table position order."""
    texts = list(texts)
    if len(texts) == 2:
        return [texts[1], texts[0]]
    return texts


TABLE = Options()                      # every slot of the chip's own text set
NONE = Options(explicit=[])            # no options


def same_as(chip_type, slots=None):
    return Options(source=chip_type, slots=slots)


def own_slots(slots):
    return Options(slots=slots)


def lvr(number):
    """The one LVR option of the touch-pad chips: enable first, disable second."""
    return Options(explicit=[["%s 1 LVR(2.0V~3.5V) enable" % number, "%s 0 LVR(2.0V~3.5V) disable" % number]])


# ---- the chip table --------------------------------------------------------------------------------------------

class Chip:
    def __init__(self, group, chip_type, name, body, options, sheet="", *, lcd=False, f83=False, touch=False,
                 folder=None, selected=False, keys=None, text=None):
        self.group = group
        self.type = chip_type
        self.name = name              # the chip's name in its file names (<name>.asm, <name>mask.hex, ...)
        self.text = text or name      # the body's name in the trees: the body lists show it, no two alike
        self.body = body
        self.options = options
        self.sheet = sheet            # confirmation-sheet program: window title and file name without ".exe"
        self.lcd = lcd                # the IDE reads LCD RAM after every stop (lcdexe 1, an LCD dot-map file)
        self.f83 = f83                # 4-bit ROM fill word 83FF
        self.touch = touch            # touch-pad path (STEP buttons, default configuration, option file)
        self.folder = folder or name.upper()   # data folder under the series folder
        self.selected = selected
        self.keys = keys or {}


C = Chip
CHIPS = [
    # group 0: IR SERIES (places 0-3 fixed)
    C(0, 1, "ki02", T8, TABLE, "sheetdesk"),
    C(0, 2, "ki03", T8, own_slots([1]), "sheetdesk"),
    C(0, 11, "ki03a", T8, own_slots([1]), "sheetdesk"),
    C(0, 12, "ki03b", T8, own_slots([1]), "sheetdesk", keys=SUB_BODY),
    C(0, 19, "ki04", T8, own_slots([1, 2, 3, 4, 5, 6, 7, 8, 9]), "sheetdesk", folder="KI04B"),
    C(0, 31, "ki04", T8, own_slots([1, 2, 3, 4, 5, 6, 7, 8, 9, 11]), "onesheetki04", text="ki04-31",
      keys={"clock select": "true"}),
    C(0, 32, "ki04d", T8, own_slots([1, 2, 3, 4, 5, 6, 7, 8, 9, 11]), "onesheetki04d",
      keys={"clock select": "true"}),
    C(0, 38, "ki04c", T8, same_as(19, [1, 2, 3, 4, 5, 6, 7, 8, 9]), "onesheetki04c"),
    C(0, 55, "ki04f", T8, own_slots([1, 2, 3, 4, 5, 6, 7, 8, 9, 11]), "onesheetki04f"),
    C(0, 23, "ki06", T8, TABLE, "onesheetki06"),
    C(0, 24, "ki07", T8, TABLE, "onesheetki07", keys={"otpadd": "1", "otpexeload": "1"}),
    C(0, 29, "ki01", B4, TABLE, "onesheetki01"),
    C(0, 36, "ki01v", B4, same_as(29), "onesheetki01v"),
    C(0, 39, "ki01w", B4, same_as(29), "onesheetki01w"),
    C(0, 64, "ki05", B4, TABLE, "onesheetki05", lcd=True, f83=True),
    # ki09's upper 1K must read as blank ($83FF) for its first ROM choice ("1K"): its ROM is filled with $83FF.
    C(0, 71, "ki09", B4, TABLE, "onesheetki09", f83=True),

    # group 1: CAMERA SERIES
    C(1, 7, "kz01", T8, TABLE, "onesheetkz01", lcd=True),

    # group 2: KM SERIES (places 0-1 fixed)
    C(2, 4, "km01", B4, TABLE, "sheetdesk", lcd=True),
    C(2, 16, "km02", B4, TABLE, "onesheetkm02l", lcd=True),
    C(2, 28, "km02", B4, TABLE, "onesheetkm02", lcd=True, folder="KM02-28", text="km02-28"),
    C(2, 48, "kc48", B4, TABLE),
    C(2, 61, "km01l", B4, same_as(4), "onesheetkm01l"),

    # group 3: STD LCD SERIES (place 0 fixed)
    C(3, 5, "kn01", T8, TABLE, "onesheetkn01", lcd=True),
    C(3, 21, "kj01", B4, TABLE, "onesheetkj01", lcd=True),

    # group 4: KW SERIES (place 0 fixed)
    C(4, 6, "kw02", B4, TABLE, "onesheetkw02"),
    C(4, 22, "kw01", B4, TABLE, "onesheetkw01"),
    C(4, 27, "kc27", B4, TABLE),
    C(4, 67, "kw03", R8, TABLE, "onesheetkw03", f83=True),

    # group 5: KFX SERIES (places 0-1 fixed); kf02 is the selected demo chip
    C(5, 18, "kf01", B4, TABLE, "onesheetkf01", lcd=True),
    C(5, 8, "kf02", B4, TABLE, "onesheetkf02", lcd=True, selected=True, keys=FULL_FEATURED),
    C(5, 25, "kf04", B4, TABLE, "onesheetkf04", lcd=True),
    C(5, 58, "kc58", B4, TABLE, lcd=True),
    C(5, 69, "kc69", B4, TABLE, lcd=True),

    # group 6: PIR SERIES (places 0-1 fixed)
    C(6, 17, "kq01", B4, TABLE, "onesheetkq01"),
    C(6, 9, "kq02", B4, TABLE, "onesheetkq02"),
    C(6, 45, "kq01", B4, same_as(17), folder="KQ01-45", keys=ID_WRITER_KEYS, text="kq01-45 id writer"),

    # group 7: KX SERIES (places 0-2 fixed)
    C(7, 13, "kx01", B4, TABLE, "onesheetkx01", lcd=True),
    C(7, 10, "kx02", B4, TABLE, "onesheetkx02", lcd=True),
    C(7, 14, "kx03", T8, TABLE, "onesheetkx03", lcd=True),

    # group 8: KA SERIES (place 0 fixed)
    C(8, 15, "ka05", B4, TABLE, "onesheetka05"),
    C(8, 26, "ka06", B4, TABLE, "onesheetka06", lcd=True),
    C(8, 30, "ka04", B4, TABLE, "onesheetka04"),
    C(8, 33, "ka02", B4, TABLE, "onesheetkh01"),
    C(8, 44, "kc44", B4, TABLE),
    C(8, 50, "ka03", B4, TABLE, "onesheetka03"),
    C(8, 68, "ka07", R8, TABLE, "onesheetka07", f83=True),
    C(8, 73, "ka08", R8, TABLE, "onesheetka08",
      keys=dict({"clock select": "true", "with c property": "true", "clanguage button": "true"}, **C_PROJECT_KEYS)),

    # group 9: TOUCH PAD SERIES
    C(9, 40, "kp01", B4, lvr("OPTION4"), "onesheetkp01", keys=dict(TOUCH_PAD_KEYS, otpexeload="1")),
    C(9, 42, "kp04", B4, lvr("OPTION7"), "onesheetkp04", touch=True, keys=dict(TOUCH_PAD_KEYS, otpexeload="1")),
    C(9, 49, "kp04embedded", B4, lvr("OPTION7"), touch=True, folder="KP04embedded",
      keys=dict(TOUCH_PAD_KEYS, otpexeload="1", **EMBEDDED_KEYS)),
    C(9, 53, "kp04spi", B4, lvr("OPTION7"), "onesheetkp04spi", touch=True, folder="KP04spi",
      keys=dict(TOUCH_PAD_KEYS, otpexeload="1")),
    C(9, 54, "kp04iic", B4, lvr("OPTION7"), "onesheetkp04iic", touch=True, folder="KP04iic",
      keys=dict(TOUCH_PAD_KEYS, otpexeload="1")),
    C(9, 59, "kp01ice", B4, TABLE, "onesheetkp01ice", f83=True),
    C(9, 60, "kp05", B4, TABLE, "onesheetkp05", f83=True),
    C(9, 62, "kp03", B4, TABLE, "onesheetkp03", f83=True),
    C(9, 63, "kp13", B4, TABLE, "onesheetkp13", f83=True),
    C(9, 72, "kp06", R8, TABLE, "onesheetkp06"),
    C(9, 74, "kc74", R8, TABLE),
    C(9, 75, "kp07", B4, TABLE, "onesheetkp07"),
    C(9, 76, "kp08", B4, TABLE, "onesheetkp08"),
    C(9, 83, "kp10", B4, TABLE, "onesheetkp10"),

    # group 10: KD SERIES
    C(10, 35, "kd01", B4, TABLE, "onesheetkd01", f83=True),
    C(10, 43, "kd04", B4, TABLE, "onesheetkd04", f83=True,
      keys={"maskhiddenon": "true", "hiddenfilename": "kd04maskadd.txt"}),
    C(10, 46, "kd05", B4, TABLE, "onesheetkd05", f83=True),
    C(10, 47, "kd03", B4, TABLE, "onesheetkd03", f83=True),
    C(10, 34, "kc34", B4, TABLE, f83=True),
    C(10, 41, "kc41", B4, TABLE, f83=True),
    C(10, 51, "kc51", B4, TABLE, f83=True),
    C(10, 52, "kc52", B4, TABLE, keys={"standclock": "true"}),
    C(10, 57, "kc57", B4, TABLE, keys={"standclock": "true"}),
    C(10, 70, "kc70", B4, TABLE, keys={"standclock": "true"}),

    # group 11: KR SERIES
    C(11, 65, "kr01", B4, TABLE, "onesheetkr01", f83=True),
    C(11, 77, "kr02", B4, TABLE, "onesheetkr02", f83=True),
    C(11, 79, "kr03mc", R8, TABLE, "onesheetkr03mc"),
    C(11, 80, "kr02m", B4, TABLE, "onesheetkr02m"),
    C(11, 81, "kr04", B4, TABLE, "onesheetkr04"),
    C(11, 82, "kr05", B4, TABLE, "onesheetkr05"),
    C(11, 89, "kr07", B4, TABLE, "onesheetkr07"),

    # group 12: KC SERIES (chips known only by their type)
    C(12, 0, "kc0", B4, NONE),
    C(12, 3, "kc3", B4, NONE, lcd=True),
    C(12, 20, "kc20", B4, NONE),
    C(12, 37, "kc37", B4, NONE),
    C(12, 56, "kc56", B4, NONE),
    C(12, 66, "kc66", B4, TABLE, f83=True, keys={"clock select": "true"}),
    C(12, 78, "kc78", B4, TABLE, keys={"clock select": "true"}),
    C(12, 84, "kc84", B4, NONE),
    C(12, 85, "kc85", B4, NONE),
    C(12, 86, "kc86", B4, NONE),
    C(12, 87, "kc87", B4, NONE),
    C(12, 88, "kc88", B4, NONE),
    C(12, 90, "kc90", B4, NONE),
    C(12, 91, "kc91", B4, NONE),
    C(12, 92, "kc92", B4, NONE),
    C(12, 93, "kc93", B4, NONE),
]


def chip_keys(chip):
    """(key, value) pairs of one chip, the flag first, then KEY_ORDER with the row's overrides."""
    data = INSTALL + GROUPS[chip.group][1] + "\\" + chip.folder + "\\"
    work = SAMPLES + chip.folder.lower() + "\\"
    n = chip.name
    values = {
        "confirmid": str(chip.type),
        **BODY_KEYS[chip.body],
        "lcdexe": "1" if chip.lcd else "0",
        "lcdfilename": data + n + ".lcd" if chip.lcd else "",
        "fsrseries": "false",
        "flag83ff": "true" if chip.f83 else "false",
        "touchprogramon": "true" if chip.touch else "false",
        "clock select": "false",
        "standclock": "false",
        "clock source": "0",
        "clock number": "4",
        "lowclock number": "3",
        "emulatorpath": data,
        "filepath": work,
        "fileload": work + n + ".asm",
        "romname": work + n + ".rom",
        "otpname": work + n + "otp.rom",
        "otpburnname": "",
        "confirmletterbody": work + n + ".obj",
        "confirmletteroption": work + n + ".opt",
        "bodyload": work + n + ".obj",
        "body4load": work + n + ".obj",
        "cadfile": n + "cad.txt",
        "optioncad": n + "optioncad.txt",
        "mask": n + "mask.hex",
        "maskhiddenon": "false",
        "hiddenfilename": "",
        "subbody": "false",
        "motherrom": "0000",
        "otpadd": "0",
        "otpexeload": "0",
        "otpexe": n + "otp.hex",
        "otpcommandload": data + n + "otpinfo.txt",
        "otplock": "0",
        "otpburn": "7",
        "xilinx": n + "xilinx.hex",
        "xilinxselect": "false",
        "xilinx2": n + "xilinx2.hex",
        "xilinx2select": "false",
        "xilinx3": n + "xilinx3.hex",
        "double cpu": "false",
        "xilinxversion": "0101",
        "xilinx2version": "0201",
        "icehwversion": "0401",
        "downhwversion": "0301",
        "iceswversion": "0001",
        "function number": "1",
        "checksum": "",
        "selectchecksum": "",
        "idmask": "",
        "embedded button": "false",
        "embedded select": "false",
        "embedded file": "",
        "with c property": "false",
        "clanguage button": "false",
        "option in c": "0",
        "hexcode file in c": "",
        "list file in c": "",
        "text file in c": "",
        "program file in c": "",
        "nametree": data + n + "nametree.dat",
        "cfilenametree": work + n + "cfilenametree.dat",
        "confirmexe": chip.sheet,
        "emulatorexe": "",
        # The RAM images and files of the PIR serial-ID writer station (type 45 names them).
        "ramwritedata": "",
        "ramwritedatawithoutclear": "",
        "ramwritedatastatusdata": "",
        "body4loadforpiridwriter": "",
        "optionloadforpiridwriter": "",
    }
    unknown = set(chip.keys) - set(values)
    if unknown:
        raise SystemExit("chip type %d overrides unknown keys %s" % (chip.type, sorted(unknown)))
    values.update(chip.keys)
    assert set(values) == set(KEY_ORDER)
    return [(FLAG_KEY, "true" if chip.selected else "false")] + [(k, values[k]) for k in KEY_ORDER]


# ---- tree text ---------------------------------------------------------------------------------------------------

def tree_lines(nodes):
    """nodes: list of (depth, text) in tree order -> file bytes, CR LF after every line."""
    out = bytearray()
    for depth, text in nodes:
        if text[:1] in (" ", "\t") or "\r" in text or "\n" in text:
            raise ValueError("node text cannot be stored: %r" % text)
        out += b"\t" * depth + text.encode("latin-1") + b"\r\n"
    return bytes(out)


def plain_lines(lines):
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


def chips_by_group():
    groups = [[] for _ in GROUPS]
    for chip in CHIPS:
        groups[chip.group].append(chip)
    return groups


def selection_tree():
    nodes = [(0, ROOT_TEXT)]
    for (series, _), chips in zip(GROUPS, chips_by_group()):
        nodes.append((1, series))
        for chip in chips:
            nodes.append((2, chip.text))
            for key, value in chip_keys(chip):
                nodes.append((3, key))
                nodes.append((4, value))
    return nodes


def option_caption(k, choices):
    """The caption of the k-th option (from 1): the option number its choice texts carry ("OPTION4 1 LVR ..."
    is captioned "OPTION4"), read from the first choice; "OPTION" + k when the texts carry none."""
    word = choices[0].split(" ", 1)[0] if choices else ""
    if word.startswith("OPTION") and word[len("OPTION"):].isdigit():
        return word
    return "OPTION%d" % k


def option_tree():
    nodes = [(0, ROOT_TEXT)]
    for (series, _), chips in zip(GROUPS, chips_by_group()):
        nodes.append((1, series))
        for chip in chips:
            nodes.append((2, chip.text))
            for k, choices in enumerate(chip.options.build(chip.type), start=1):
                nodes.append((3, option_caption(k, choices)))
                for i, choice in enumerate(choices):
                    nodes.append((4, choice))
                    if i == 0:
                        nodes.append((5, "true"))
    return nodes


# Status keys 0..6: ICE window open, two spare keys, COM port, programmer window width, top, left.
STATUS_KEYS = [("iceopen", "0"), ("reserve1", "0"), ("reserve2", "0"), ("comport", "1"),
               ("width", "600"), ("top", "10"), ("left", "10")]


def status_tree():
    nodes = [(0, "systemstatus")]
    for key, value in STATUS_KEYS:
        nodes += [(1, key), (2, value)]
    return nodes


# IDE windows in file order: program, register, memory, trace, user watch; state 1 = normal.
# (state, top, left, height, width) inside the main window's client area.
WINDOW_PLACES = [
    (1, 0, 0, 420, 560),      # program
    (1, 0, 560, 420, 300),    # register
    (1, 420, 0, 260, 560),    # memory
    (1, 420, 560, 260, 300),  # trace
    (1, 0, 860, 680, 240),    # user watch
]


def window_lines():
    return [str(v) for place in WINDOW_PLACES for v in place]


C_WINDOWS_IN_USE = 4


def c_window_tree():
    # The list node must be the fourth node in tree order.
    nodes = [(0, "cwindowposition"), (1, "cwindow"), (2, "positions"), (3, "list")]
    for i in range(8):
        nodes.append((4, "pcform%d" % (i + 1)))
        nodes.append((5, "true" if i < C_WINDOWS_IN_USE else "false"))
        nodes.append((5, "1"))
        for value in (40 + 24 * i, 20 + 24 * i, 300, 420):   # top, left, height, width
            nodes.append((5, str(value)))
    return nodes


TABLE_BEGIN = "<!-- chip table: written by tools/demogen/make_trees.py, edit the rows there -->"
TABLE_END = "<!-- end of chip table -->"
BODY_WORDS = {B4: "4-bit", R8: "8-bit RISC", T8: "8-bit, table assembler"}


def chip_table_text():
    lines = [TABLE_BEGIN, "",
             "| group/chip | series | type | name | body | LCD | options | sheet program | data folder |",
             "|---|---|---|---|---|---|---|---|---|"]
    for g, chips in enumerate(chips_by_group()):
        for c, chip in enumerate(chips):
            options = chip.options.build(chip.type)
            counts = ",".join(str(len(o)) for o in options) or "none"
            lines.append("| %d/%d | %s | %d | %s%s | %s | %s | %d (%s) | %s | %s\\%s |" % (
                g, c, GROUPS[g][0], chip.type, chip.text, " (selected)" if chip.selected else "",
                BODY_WORDS[chip.body], "yes" if chip.lcd else "", len(options), counts, chip.sheet or "",
                GROUPS[g][1], chip.folder))
    lines += ["", TABLE_END]
    return "\n".join(lines)


def update_chip_table(path):
    """Rewrites the chip table between the markers of the demo's notes file, leaving its prose alone."""
    if not os.path.exists(path):
        return False
    with open(path, encoding="utf-8") as f:
        text = f.read()
    begin, end = text.find(TABLE_BEGIN), text.find(TABLE_END)
    if begin < 0 or end < begin:
        raise SystemExit("%s: chip table markers missing" % path)
    text = text[:begin] + chip_table_text() + text[end + len(TABLE_END):]
    write_atomic(path, text.encode("utf-8"))
    return True


def out_argument(argv):
    """The folder a generator writes: the repository's demo/, or the one
    named by "--out FOLDER"; None for any other arguments."""
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.normpath(os.path.join(here, "..", "..", "demo"))
    if argv[:1] == ["--out"] and len(argv) == 2:
        return argv[1]
    return None if argv else out


def write_atomic(path, data):
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


NOTES_FILE = "CHIPS-DEMO.md"


def write_all(out):
    os.makedirs(out, exist_ok=True)
    select = tree_lines(selection_tree())
    status = tree_lines(status_tree())
    files = {
        "icselect.dat": select,
        "icselectend.dat": select,
        "opticselect.dat": tree_lines(option_tree()),
        "systemstatus.dat": status,
        "systemstatusend.dat": status,
        "icwinpos.dat": plain_lines(window_lines()),
        "icwinposinc.dat": tree_lines(c_window_tree()),
    }
    for name, data in files.items():
        write_atomic(os.path.join(out, name), data)
    update_chip_table(os.path.join(out, NOTES_FILE))
    return files


# ---- check -------------------------------------------------------------------------------------------------------

class Node:
    def __init__(self, text, parent=None):
        self.text = text
        self.children = []
        self.parent = parent


def read_tree(path):
    """Loads a tree file as the programs do, but strictly: CR LF only, tabs only, no level jumps."""
    with open(path, "rb") as f:
        data = f.read()
    assert data.endswith(b"\r\n"), "%s: last line has no CR LF" % path
    lines = data[:-2].split(b"\r\n")
    assert all(b"\n" not in l and b"\r" not in l for l in lines), "%s: stray CR or LF" % path
    roots = []
    stack = []   # stack[d] = last node at depth d
    for number, raw in enumerate(lines, start=1):
        text = raw.lstrip(b"\t")
        depth = len(raw) - len(text)
        assert not text.startswith(b" "), "%s:%d: blank before text" % (path, number)
        assert depth <= len(stack), "%s:%d: more than one level deeper" % (path, number)
        node = Node(text.decode("latin-1"))
        if depth == 0:
            roots.append(node)
        else:
            node.parent = stack[depth - 1]
            node.parent.children.append(node)
        del stack[depth:]
        stack.append(node)
    return roots, lines


def tree_order_nodes(roots):
    for root in roots:
        yield root
        yield from tree_order_nodes(root.children)


def check(out):
    problems = []

    def need(cond, message):
        if not cond:
            problems.append(message)

    sel_roots, _ = read_tree(os.path.join(out, "icselect.dat"))
    opt_roots, _ = read_tree(os.path.join(out, "opticselect.dat"))
    need(len(sel_roots) == 1 and len(opt_roots) == 1, "each tree must have exactly one top-level node")
    sel, opt = sel_roots[0], opt_roots[0]

    with open(os.path.join(out, "icselect.dat"), "rb") as a, open(os.path.join(out, "icselectend.dat"), "rb") as b:
        need(a.read() == b.read(), "icselectend.dat is not a byte copy of icselect.dat")

    # Same groups and chips at the same places.
    need(len(sel.children) == len(opt.children), "group counts differ")
    for g, (sg, og) in enumerate(zip(sel.children, opt.children)):
        need(sg.text == og.text, "group %d text differs" % g)
        need(len(sg.children) == len(og.children), "group %d chip counts differ" % g)
        for c, (sc, oc) in enumerate(zip(sg.children, og.children)):
            need(sc.text == oc.text, "chip %d/%d name differs" % (g, c))
        # A user picks a body by its name: no two bodies of a series alike.
        names = [sc.text for sc in sg.children]
        need(len(set(names)) == len(names), "group %d has bodies of the same name: %s" %
             (g, sorted({n for n in names if names.count(n) > 1})))

    # Keys: every key has exactly one child, same order for every chip, exactly one chip selected.
    types = {}
    selected = []
    expected_keys = [FLAG_KEY] + KEY_ORDER
    for g, group in enumerate(sel.children):
        for c, chip in enumerate(group.children):
            keys = [k.text for k in chip.children]
            need(keys == expected_keys, "chip %d/%d keys out of order" % (g, c))
            for k in chip.children:
                need(len(k.children) == 1 and not k.children[0].children,
                     "chip %d/%d key %r must have exactly one value" % (g, c, k.text))
            value = {k.text: k.children[0].text for k in chip.children if k.children}
            flag = chip.children[0].children[0].text
            need(flag in ("true", "false"), "chip %d/%d flag %r" % (g, c, flag))
            if flag == "true":
                selected.append((g, c))
            t = int(value["confirmid"])
            need(t not in types, "chip type %d appears twice" % t)
            types[t] = (g, c)
            need((value["bodytype"], value["cpu8bit"]) in (("2", "false"), ("2", "true"), ("1", "false")),
                 "chip type %d has an unknown body" % t)
            need(value["emulatorpath"].endswith("\\") and value["filepath"].endswith("\\"),
                 "chip type %d folders need a trailing backslash" % t)
    need(sorted(types) == list(range(94)), "chip types are not exactly 0..93: %s" %
         sorted(set(range(94)) ^ set(types)))
    need(len(selected) == 1, "selected chips: %s" % selected)
    need(selected == [types.get(8)], "the selected chip must be kf02 (type 8)")
    emulator_paths = {}
    for g, group in enumerate(sel.children):
        for chip in group.children:
            value = {k.text: k.children[0].text for k in chip.children}
            path = value["emulatorpath"].lower()
            need(path not in emulator_paths, "two chips share the data folder %s" % value["emulatorpath"])
            emulator_paths[path] = chip.text
    for place, t in FIXED_PLACES.items():
        need(types.get(t) == place, "chip type %d must be at group/chip %s, is at %s" % (t, place, types.get(t)))

    # Options: captions, choices, one marker "true" as first child of the first choice.
    rows = {chip.type: chip for chip in CHIPS}
    for g, group in enumerate(opt.children):
        for c, chip in enumerate(group.children):
            t = [k for k, v in types.items() if v == (g, c)][0]
            expect = rows[t].options.build(t)
            need(len(chip.children) == len(expect), "chip type %d option count" % t)
            need(len(chip.children) <= 64, "chip type %d has more than 64 options" % t)
            for k, option in enumerate(chip.children, start=1):
                need(k <= len(expect) and option.text == option_caption(k, expect[k - 1]),
                     "chip type %d option %d caption %r differs from the number its choices carry" % (t, k, option.text))
                need(len(option.children) >= 2, "chip type %d option %d has fewer than 2 choices" % (t, k))
                marks = [i for i, ch in enumerate(option.children) if ch.children]
                need(marks == [0], "chip type %d option %d marked choices %s" % (t, k, marks))
                for ch in option.children:
                    need(all(m.text == "true" and not m.children for m in ch.children),
                         "chip type %d option %d marker" % (t, k))
                need(k <= len(expect) and [ch.text for ch in option.children] == expect[k - 1],
                     "chip type %d option %d choices differ from the table" % (t, k))

    # Status tree: one root, seven keys, one value each.
    st_roots, _ = read_tree(os.path.join(out, "systemstatus.dat"))
    need(len(st_roots) == 1 and len(st_roots[0].children) == 7, "systemstatus.dat: one root with seven keys")
    if st_roots:
        vals = [k.children[0].text if len(k.children) == 1 else None for k in st_roots[0].children]
        need(vals == [v for _, v in STATUS_KEYS], "systemstatus.dat values %s" % vals)
    with open(os.path.join(out, "systemstatus.dat"), "rb") as a, \
            open(os.path.join(out, "systemstatusend.dat"), "rb") as b:
        need(a.read() == b.read(), "systemstatusend.dat differs from systemstatus.dat")

    # IDE window places: 25 decimal lines.
    with open(os.path.join(out, "icwinpos.dat"), "rb") as f:
        data = f.read()
    need(data.endswith(b"\r\n"), "icwinpos.dat: last line has no CR LF")
    lines = data[:-2].split(b"\r\n")
    need(len(lines) == 25 and all(l.isdigit() for l in lines), "icwinpos.dat: 25 decimal lines")
    need(all(lines[b] in (b"0", b"1", b"2") for b in range(0, 25, 5)), "icwinpos.dat: state codes")

    # C window places: the fourth node holds eight windows of six values.
    cw_roots, _ = read_tree(os.path.join(out, "icwinposinc.dat"))
    nodes = list(tree_order_nodes(cw_roots))
    need(len(nodes) >= 4, "icwinposinc.dat too short")
    if len(nodes) >= 4:
        windows = nodes[3].children
        need(len(windows) == 8, "icwinposinc.dat: list node has %d windows" % len(windows))
        for i, w in enumerate(windows):
            vals = [v.text for v in w.children]
            need(len(vals) == 6 and vals[0] in ("true", "false") and all(v.isdigit() for v in vals[1:]),
                 "icwinposinc.dat: window %d values %s" % (i, vals))
            need(vals[0] == ("true" if i < C_WINDOWS_IN_USE else "false"), "icwinposinc.dat: window %d in-use" % i)

    notes = os.path.join(out, NOTES_FILE)
    if os.path.exists(notes):
        with open(notes, encoding="utf-8") as f:
            need(chip_table_text() in f.read(), "%s: chip table is out of date, run make_trees.py" % NOTES_FILE)

    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.normpath(os.path.join(here, "..", "..", "demo"))
    args = list(argv)
    if args and args[0] == "--check":
        out = args[1] if len(args) > 1 else default_out
    else:
        out = default_out
        if args[:1] == ["--out"] and len(args) == 2:
            out = args[1]
        elif args:
            print(__doc__)
            return 2
        for name, data in write_all(out).items():
            print("%-22s %7d bytes" % (name, len(data)))
    problems = check(out)
    for p in problems:
        print("CHECK FAILED:", p)
    if not problems:
        print("check passed: %d groups, %d chips" % (len(GROUPS), len(CHIPS)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
