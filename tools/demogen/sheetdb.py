#!/usr/bin/env python3
"""Writes the confirmation-sheet tables and the sheet fixture files of the demo installation folder.

    sheetdb.py [--out DIR]    write into DIR (default: the repository's demo/)

Tables (SQLite files named as the tables, one table each, named as the file without its extension; the fields of
the sheets plus the record-number column RECNO that gives the record order):
    confirmtotal.DB                 label records of the single-chip sheet programs, record k = chip type k (1..93)
    sheetdesk/confirmtotal.DB       the same labels for the multi-chip sheet program, which keeps its tables apart
    sheetdesk/confirmakj01.DB       the kj01 sheet's chip table (87 fields), one record (shipped_record: NUMBER and
                                    the check rows 6 to 9, which no label copy fills)
    sheetdesk/confirma*.DB          the chip tables of the other sheetdesk members (DESK_SHEETS), each with that
                                    one record; the ki03a table keeps its own field order
    confirm*.DB                     the chip tables of the single-chip sheet programs (SINGLE_SHEETS), each with
                                    that one record

Fixture files of the chips whose sheets exist (read by the sheets' checksums):
    SAMPLES/kj01/kj01.obj           word-line object: line 0 empty, then "@" + address + eight words a line, one
                                    line for every eight words of the chip's ROM (as every word-line object here:
                                    the programmer's OBJ And OPT To ROM takes no other)
    STD LCD/KJ01/kj01mask.hex       mask-option file: clock record, option record, end record (demomasks then
                                    writes the bytes the chip's options give, see chipfiles.py)
    SAMPLES/<chip>/<chip>.obj       for each sheetdesk member its code file, a word-line or an Intel HEX object
                                    as the member sums it (shared with a single-chip sheet of the same chip)
    and for each single-chip sheet its code file in SAMPLES/<chip>/ (a word-line object, an Intel HEX object or a
    ROM text, as the sheet sums it) and its mask-option file (or, for kd04, its mask add file) in the chip's data
    folder, at the paths the demo selection tree names.

Every label text is our own. Standard library only.
"""

import os
import sqlite3
import sys

sys.dont_write_bytecode = True

from chipfiles import fill_word, rom_words  # noqa: E402
from make_trees import CHIPS, GROUPS, intel_hex_line, out_argument  # noqa: E402

RECNO = "RECNO"


def base_fields():
    f = [("NUMBER", 4), ("CONFIRM", 28), ("CUSTOMERID", 22), ("CUSTOMER", 38), ("DATEID", 22), ("DATE", 28),
         ("PROJECTID", 22), ("PROJECT", 38), ("CODENOID", 22), ("CODENO", 28), ("RELEASEFILE", 28),
         ("MASKFILEID", 38), ("MASKFILE", 38), ("CODEFILEID", 28), ("CODEFILE", 38), ("CHECKSUMID", 28),
         ("CHECKSUM", 8), ("RELEASEOPTION", 28)]
    for n in range(1, 9):
        f += [("OPTION%dID" % n, 28), ("OPTION%d" % n, 28)]
    f.append(("CHECKLIST", 48))
    for n in range(1, 9):
        f += [("CHECK%dID" % n, 128 if n == 1 else 88), ("CHECK%d" % n, 8)]
    f += [("COMPANY1", 38), ("COMPANY2", 38), ("IMAGE", 0), ("VERSION", 18), ("BOTTOMDATE", 18),
          ("CUSTOMERSIGID", 28), ("CUSTOMERSIG", 38), ("KORVANSIGID", 28), ("KORVANSIG", 38), ("TITLE", 28)]
    assert len(f) == 61
    return f


LAST_OPTION = {61: 8, 63: 8, 79: 16, 81: 17, 87: 20, 89: 21, 97: 25}


def chip_table_fields(count):
    f = base_fields()
    if count == 61:
        return f
    f += [("CHECK9ID", 88), ("CHECK9", 8)]
    for n in range(9, LAST_OPTION[count] + 1):
        f += [("OPTION%dID" % n, 28), ("OPTION%d" % n, 28)]
    assert len(f) == count, (len(f), count)
    return f


# Option labels of the sheets whose options have names of their own; other chip types read "Option n".
OPTION_LABELS = {
    8: ["RC or RTC", "RT1 or PB0", "SEG12 or PB1", "SEG13 or PB2", "SEG14 or PB3", "SEG24 or PC0",
        "SEG25 or PC1", "SEG26 or PC2", "SEG27 or PC3", "SEG11/SEG10 or EL2/EL1", "LCD commons",
        "SEG31-29 or RT2/RR2/CX2", "LCD type", "RC oscillator", "buzzer", "RC resistor", "main oscillator"],
    14: ["key scan", "PC0 or SEG41", "PC1 or SEG42", "PC2 or SEG43", "PC3 or SEG44", "PB low or SEG48-45",
         "PB high or SEG52-49", "LCD commons", "RTC"],
    23: ["PB0 output", "PB1 output", "PB2 output", "PB3 output", "PB4 output", "PB5 output", "PB6 output",
         "PB7 output", "system clock", "oscillator"],
    24: ["PB0 output", "PB1 output", "PB2 output", "PB3 output", "PB4 output", "PB5 output", "PB6 output",
         "PB7 output", "system clock", "oscillator"],
    25: ["LCD voltage", "high osc R", "high osc", "low osc R", "low osc", "RF1 pin", "RF2 pin", "PC port FPDB",
         "PF0 pull-up", "PF1 pull-up", "PF2 pull-up", "PF3 pull-up", "PG0 pull-up", "PG1 pull-up", "PG2 pull-up",
         "LVR level", "LCD R/C", "LCD type", "LCD bias", "LCD commons", "SEG pins"],
    35: ["PFDB", "wake-up trigger", "touch pads", "supply voltage"],
    43: ["touch pads (port Y)", "wake-up trigger", "touch pads", "supply voltage"],
    21: ["PB0 or SEG8", "PB1 or SEG9", "PB2 or SEG10", "PB3 or SEG11", "PC0 or SEG12", "PC1 or SEG13",
         "PC2 or SEG14", "PC3 or SEG15", "LCD voltage", "PD/SEG19-16", "PE/SEG23-20",
         "PF/SEG25-24", "LVD or PA3", "LCD supply", "LCD duty", "LCD bias current", "buzzer output",
         "RTC pins or PF3/PF2", "oscillator", "input SIP filter"],
}

def _numbered(pattern, numbers):
    return [pattern % n for n in numbers]


# The option labels of the multi-chip program's sheets, by chip type.
OPTION_LABELS.update({
    1: ["oscillator"],
    2: ["oscillator", "oscillator type"],
    11: ["oscillator", "oscillator type"],
    12: ["oscillator", "oscillator type"],
    4: ["32k oscillator", "LCD commons", "timer", "buzzer"] + _numbered("PA%d phr/kbw", range(4))
       + ["PB0 or SEG11", "PB1 or SEG12"],
    5: ["oscillator", "LCD commons", "LCD type"] + _numbered("PA%d wake-up", range(8))
       + _numbered("PB%d wake-up", range(4, 8)),
    6: ["voltage detect", "time base", "buzzer clock", "oscillator"],
    7: _numbered("PA%d pull-up", range(8)) + ["AD%d or PE%d" % (n, n) for n in range(4)] + ["PF0 or COM3"]
       + ["PF%d or SEG%d" % (n, n + 4) for n in range(1, 8)] + ["PG%d or SEG%d" % (n, n + 12) for n in range(4)]
       + ["oscillator"],
    9: ["supply voltage", "clock"],
    10: ["buzzer clock"],
    13: ["buzzer clock"],
    15: ["time base", "buzzer clock", "oscillator"],
    16: ["RTC or RC32k", "LCD bias", "LCD type", "buzzer", "PC0 or SEG29", "PC1 or SEG30", "PC2 or SEG31",
         "PC3 or SEG32", "PD0 or SEG33", "PD1 or SEG34", "PD2 or SEG35", "PD3 or SEG36", "LCD commons"],
    17: ["supply voltage", "power type"],
    18: ["RC or RTC", "RT1 or PB0", "SEG12 or PB1", "SEG13 or PB2", "SEG14 or PB3", "SEG11/SEG10 or EL2/EL1",
         "LCD commons", "RC oscillator", "buzzer"],
    19: ["oscillator"] + _numbered("PB%d output", range(1, 8)) + ["oscillator type"],
    22: ["PC1 or buzzer", "buzzer clock", "oscillator"],
})

CHECK_LABELS = [
    "Code run and verified on the ICE board",
    "Options agree with the option file",
    "Checksum agrees with the released ROM text",
    "Engineering samples tested",
    "Customer approval received",
    "Mask option file released",
    "Test program released",
    "Package and bonding confirmed",
    "Marking confirmed",
]

# A check row's result is left empty: the person who signs the sheet fills it in (the live rows of the kx02 sheet
# show a cross for it until clicked). Nothing in the demo asserts a check that nobody made.
CHECK_RESULT = ""

# The label copies of the sheets copy the first five check labels only; the rows after them show what the chip
# table was shipped with. Every chip table's one record holds those rows' labels and (empty) results.
SHIPPED_CHECK_ROWS = range(6, 10)


def shipped_record(fields):
    """The one record a chip table is shipped with: its number and the check rows that no label copy fills."""
    names = {name for name, _ in fields}
    record = {"NUMBER": "0001"}
    for n in SHIPPED_CHECK_ROWS:
        if "CHECK%dID" % n in names:
            record["CHECK%dID" % n] = CHECK_LABELS[n - 1]
            record["CHECK%d" % n] = CHECK_RESULT
    return record


def chip_names():
    names = {}
    for chip in CHIPS:
        names.setdefault(chip.type, chip.name)
    return names


def label_record(chip_type, name):
    r = {
        "NUMBER": "%04d" % chip_type,
        "CONFIRM": "CODE OPTION CONFIRMATION",
        "CUSTOMERID": "Customer",
        "DATEID": "Date",
        "DATE": "(date)",
        "PROJECTID": "Project",
        "CODENOID": "Code No.",
        "CODENO": "(code number)",
        "RELEASEFILE": "RELEASED FILES",
        "MASKFILEID": "Option file",
        "MASKFILE": "(option file)",
        "CODEFILEID": "Code file",
        "CODEFILE": "(code file)",
        "CHECKSUMID": "Code checksum",
        "CHECKSUM": "(sum)",
        "RELEASEOPTION": "CODE OPTIONS",
        "CHECKLIST": "RELEASE CHECK LIST",
        "COMPANY1": "KORVAN MICROELECTRONICS",
        "COMPANY2": "Code Release Confirmation",
        "VERSION": "Form CR-2 rev 3",
        "BOTTOMDATE": "(date)",
        "CUSTOMERSIGID": "Customer signature",
        "KORVANSIGID": "Korvan signature",
        "TITLE": "%s code release" % name,
    }
    labels = OPTION_LABELS.get(chip_type, [])
    for n in range(1, 26):
        r["OPTION%dID" % n] = labels[n - 1] if n <= len(labels) else "Option %d" % n
    for n in range(1, 10):
        r["CHECK%dID" % n] = CHECK_LABELS[n - 1]
        r["CHECK%d" % n] = CHECK_RESULT
    return r


def write_table(path, fields, records):
    """records: list of dicts field -> text, in record order."""
    table = os.path.splitext(os.path.basename(path))[0]
    for name, width in fields:
        for rec in records:
            value = rec.get(name)
            if value is not None and width and len(value) > width:
                raise SystemExit("%s: %s of %r is longer than %d" % (path, name, value, width))
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    if os.path.exists(tmp):
        os.remove(tmp)
    db = sqlite3.connect(tmp)
    cols = ['"%s" INTEGER PRIMARY KEY' % RECNO]
    for name, width in fields:
        cols.append('"%s" %s' % (name, "BLOB" if name == "IMAGE" else "VARCHAR(%d)" % width))
    db.execute('CREATE TABLE "%s" (%s)' % (table, ", ".join(cols)))
    names = [n for n, _ in fields if n != "IMAGE"]
    for number, rec in enumerate(records, start=1):
        db.execute('INSERT INTO "%s" ("%s", %s) VALUES (?, %s)'
                   % (table, RECNO, ", ".join('"%s"' % n for n in names), ", ".join("?" for _ in names)),
                   [number] + [rec.get(n) for n in names])
    db.commit()
    db.close()
    os.replace(tmp, path)


def write_text(path, lines):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"".join(line.encode("latin-1") + b"\r\n" for line in lines))


def kj01_object():
    """kj01's word-line object: 32 rows of eight words from a fixed pseudo-random sequence, then the fill word up to
    the end of its ROM."""
    lines = [""]
    state = 0x2151
    for row in range(32):
        words = []
        for _ in range(8):
            state = (state * 1103515245 + 12345) & 0x7FFFFFFF
            words.append("%04X" % ((state >> 8) & 0x0FFF))
        lines.append("@%04X" % (row * 8) + "".join("  " + w for w in words))
    return over_whole_rom(lines, chip_named("kj01"))


def kj01_mask():
    return [
        intel_hex_line(0x0000, [0x04, 0x00]),
        intel_hex_line(0x0001, [0x5A, 0x0F, 0x33, 0x81, 0x00, 0x12, 0xC4, 0x07]),
        ":00000001FF",
    ]


# The single-chip sheets whose fixtures are written here: chip name -> (chip table, its field count, how the
# sheet sums its code: "objwords" over SAMPLES/<chip>/<chip>.obj, "hexbytes" over the same file as Intel HEX,
# "romdump" over SAMPLES/<chip>/<chip>.rom; and whether its mask adder is the mask add file).
SINGLE_SHEETS = {
    "kf04": ("confirmkf04.DB", 89, "objwords", False),
    "kf02": ("confirmakf02.DB", 81, "objwords", False),
    "kd04": ("confirmakd04.DB", 97, "objwords", True),
    "kx03": ("confirmakx03.DB", 79, "hexbytes", False),
    "ki07": ("confirmaki07.DB", 79, "romdump", False),
    "ki06": ("confirmaki06.DB", 79, "hexbytes", False),
    "kd01": ("confirmakd01.DB", 97, "objwords", False),
}


# The multi-chip program's members: chip type -> (chip table, its field count, how the member sums its code file
# "filepath" + base + ".obj": "objwords" or "hexbytes").
DESK_SHEETS = {
    7: ("confirma.DB", 97, "hexbytes"),
    6: ("confirmakw02.DB", 97, "objwords"),
    5: ("confirmakn01.DB", 79, "hexbytes"),
    4: ("confirmakm01.DB", 79, "objwords"),
    8: ("confirmakf02.DB", 79, "objwords"),
    1: ("confirmaki02.DB", 61, "hexbytes"),
    2: ("confirmaki03.DB", 63, "hexbytes"),
    9: ("confirmakq02.DB", 97, "objwords"),
    10: ("confirmakx02.DB", 97, "objwords"),
    11: ("confirmaki03a.DB", 63, "hexbytes"),
    12: ("confirmaki03b.DB", 63, "hexbytes"),
    19: ("confirmaki04.DB", 79, "hexbytes"),
    17: ("confirmakq01.DB", 97, "objwords"),
    22: ("confirmakw01.DB", 97, "objwords"),
    14: ("confirmakx03.DB", 79, "hexbytes"),
    18: ("confirmakf01.DB", 79, "objwords"),
    16: ("confirmakm02.DB", 79, "objwords"),
    15: ("confirmaka05.DB", 97, "objwords"),
    13: ("confirmakx01.DB", 97, "objwords"),
}


def ki03a_fields():
    """The ki03a chip table: the 63 fields in its own order (fields are always addressed by name)."""
    f = chip_table_fields(63)
    names = [n for n, _ in f]
    width = dict(f)
    check_list = names.index("CHECKLIST")
    order = names[:check_list + 1]
    order += ["CHECK6ID", "CHECK6", "CHECK7ID", "CHECK7", "CHECK8ID", "CHECK8"]
    order += names[names.index("COMPANY1"):names.index("TITLE") + 1]
    order += ["CHECK9ID", "CHECK9"]
    for n in range(1, 6):
        order += ["CHECK%dID" % n, "CHECK%d" % n]
    assert sorted(order) == sorted(names)
    return [(n, width[n]) for n in order]


class Numbers:
    """A fixed pseudo-random sequence, seeded per chip, so that every file is the same on every run."""

    def __init__(self, seed):
        self.state = seed & 0x7FFFFFFF

    def next(self, bits):
        self.state = (self.state * 1103515245 + 12345) & 0x7FFFFFFF
        return (self.state >> 8) & ((1 << bits) - 1)


def seed_of(name):
    return sum((i + 1) * ord(c) for i, c in enumerate(name)) * 7919


def word_lines(name, rows):
    """Word lines: line 0 empty, then rows of eight 4-digit words (upper case)."""
    rnd = Numbers(seed_of(name))
    lines = [""]
    for row in range(rows):
        words = ["%04X" % rnd.next(12) for _ in range(8)]
        lines.append("@%04X" % (row * 8) + "".join("  " + w for w in words))
    return lines


def over_whole_rom(lines, chip):
    """Word lines made an object of the chip, as its assembler writes one: a line for every eight words of its ROM,
    the words past the given lines holding the fill word. The programmer's OBJ And OPT To ROM takes only an object
    of exactly that many lines."""
    rows = rom_words(chip) // 8
    assert len(lines) - 1 <= rows, (chip.name, len(lines))
    fill = "  %04X" % fill_word(chip)
    return lines + ["@%04X" % (row * 8) + fill * 8 for row in range(len(lines) - 1, rows)]


def word_object(seed, rows, chip):
    """A word-line object of the chip over its whole ROM: rows of words from a fixed pseudo-random sequence (seeded
    by seed), then the fill word."""
    return over_whole_rom(word_lines(seed, rows), chip)


# The Intel HEX objects are those of the table-assembler chips, whose ROM (their CAD files) starts at F000.
HEX_OBJECT_BASE = 0xF000


def hex_object(name, records):
    """An Intel HEX object: records of 16 data bytes from the start of the chip's ROM, then the end record."""
    rnd = Numbers(seed_of(name))
    lines = [intel_hex_line(HEX_OBJECT_BASE + r * 16, [rnd.next(8) for _ in range(16)]) for r in range(records)]
    return lines + [":00000001FF"]


def rom_text(name, options, start):
    """A ROM text as the ROM builds write it: the option lines (the texts of the chip's marked choices, as its
    option tree holds them), header lines with the start address on line k + 9 (from its tenth character), and
    from line k + 12 one row of 16 bytes per 16 addresses up to FFFF."""
    rnd = Numbers(seed_of(name))
    option_count = len(options)
    lines = ["OPTION"] + list(options)
    lines.append("OPTION END")
    while len(lines) < option_count + 9:
        lines.append("")
    lines.append("START AT %04X" % start)
    lines.append("CODE")
    lines.append("ADDR  00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F")
    for address in range(start, 0x10000, 16):
        lines.append("%04X  " % address + "".join("%02X " % rnd.next(8) for _ in range(16)))
    return lines + ["BANK 0 END", "ROM END"]


# The touch-pad chips' option record is 16 bytes long: the programmer's touch-pad step writes the body checksum and
# the function number's checksum into its bytes 11 to 15.
TOUCH_PAD_NAMES = {"kp01", "kp04", "kp04embedded", "kp04spi", "kp04iic"}


def mask_file(name):
    """A mask-option file: an address record, the option record (the sheets add its first eight bytes), end."""
    rnd = Numbers(seed_of(name) + 1)
    option = [rnd.next(8) for _ in range(8)]
    if name.split("/")[0] in TOUCH_PAD_NAMES:
        option += [0x00] * 8
    return [
        intel_hex_line(0x0000, [0x04, 0x00]),
        intel_hex_line(0x0001, option),
        ":00000001FF",
    ]


def mask_add_file(name):
    """A mask add file: word lines like an object file; the sheet adds lines 1 to 6."""
    return word_lines(name + "add", 8)


def marked_options(chip):
    """The option lines of a chip's marked choices: the first choice of every option of its option tree."""
    return [choices[0] for choices in chip.options.build(chip.type)]


def chip_folders(name):
    """(data folder, samples folder, marked option lines) of a chip; the folders as local paths under the
    installation folder."""
    for chip in CHIPS:
        if chip.name == name:
            return (os.path.join(GROUPS[chip.group][1], chip.folder), os.path.join("SAMPLES", chip.folder.lower()),
                    marked_options(chip))
    raise SystemExit("no chip %s in the demo trees" % name)


def chip_named(name):
    """The chip of that name whose folders chip_folders gives (the first of that name)."""
    for chip in CHIPS:
        if chip.name == name:
            return chip
    raise SystemExit("no chip %s in the demo trees" % name)


def chip_of_type(chip_type):
    for chip in CHIPS:
        if chip.type == chip_type:
            return chip
    raise SystemExit("no chip of type %d in the demo trees" % chip_type)


def code_file(chip, kind):
    return word_object(chip.name, 24, chip) if kind == "objwords" else hex_object(chip.name, 12)


def write_desk_sheets(out):
    written = {}
    for chip_type, (table, fields, kind) in DESK_SHEETS.items():
        columns = ki03a_fields() if table == "confirmaki03a.DB" else chip_table_fields(fields)
        write_table(os.path.join(out, "sheetdesk", table), columns, [shipped_record(columns)])
        chip = chip_of_type(chip_type)
        path = os.path.join(out, "SAMPLES", chip.folder.lower(), chip.name + ".obj")
        single = SINGLE_SHEETS.get(chip.name)
        if single and chip_folders(chip.name)[1] != os.path.join("SAMPLES", chip.folder.lower()):
            single = None   # a single-chip sheet of another chip of that name
        if single and single[2] != kind:
            raise SystemExit("%s: the single-chip sheet sums it as %s" % (path, single[2]))
        if written.setdefault(path, kind) != kind:
            raise SystemExit("%s: summed as %s and %s" % (path, written[path], kind))
        if not single:
            write_text(path, code_file(chip, kind))


# The chips whose object is their sample program as the assembler made it (the walk-through downloads kf02's):
# the sheet sums that object, and no fixture is written in its place.
ASSEMBLED_SAMPLES = {"kf02"}


def write_single_sheets(out):
    for name, (table, fields, kind, add_file) in SINGLE_SHEETS.items():
        data, samples, options = chip_folders(name)
        write_table(os.path.join(out, table), chip_table_fields(fields), [shipped_record(chip_table_fields(fields))])
        if name in ASSEMBLED_SAMPLES:
            pass
        elif kind == "objwords":
            write_text(os.path.join(out, samples, name + ".obj"), word_object(name, 24, chip_named(name)))
        elif kind == "hexbytes":
            write_text(os.path.join(out, samples, name + ".obj"), hex_object(name, 12))
        else:
            write_text(os.path.join(out, samples, name + ".rom"), rom_text(name, options, 0xFF00))
        if add_file:
            write_text(os.path.join(out, data, name + "maskadd.txt"), mask_add_file(name))
        else:
            write_text(os.path.join(out, data, name + "mask.hex"), mask_file(name))


# ---- the single-chip sheets of the second and third groups ---------------------------------------------------------
#
# Each program with the demo chip its tests select: the chip whose "confirmexe" names the program, or, for the
# programs of no demo chip, a chip whose options fit the sheet (the kf03 sheets: types 58/69; ka01: 66/78; the kr08
# programs, which have no option boxes: 84 to 93; ki08: 37; ki04b: ki04c's type 38). Then the chip table, its
# field count and what the sheet sums: "objwords" over SAMPLES/<folder>/<chip>.obj, "romdump" over
# SAMPLES/<folder>/<chip>.rom, "romdump1" over a ROM text with one more header line. Two programs may name one
# table (kp12 and kp11b; kp01ice and kd01): it is written once.
GROUP23_SHEETS = [
    ("onesheetkm02", 28, "confirmakm025v.DB", 79, "objwords"),
    ("onesheetkp06", 72, "confirmkp06.DB", 79, "objwords"),
    ("onesheetkr05", 82, "confirmkr05.DB", 89, "objwords"),
    ("onesheetkr07", 89, "confirmkr07.DB", 89, "objwords"),
    ("onesheetkr04", 81, "confirmkr04.DB", 89, "objwords"),
    ("onesheetkp10", 83, "confirmkp10.DB", 89, "objwords"),
    ("onesheetkm02l", 16, "confirmakm02.DB", 79, "objwords"),
    ("onesheetkm01l", 61, "confirmakm01.DB", 79, "objwords"),
    ("onesheetkr02", 77, "confirmkr02.DB", 89, "objwords"),
    ("onesheetkf03l", 58, "confirmakf03l.DB", 81, "objwords"),
    ("onesheetkf03", 69, "confirmakf03.DB", 81, "objwords"),
    ("onesheetka08", 73, "confirmka08.DB", 79, "objwords"),
    ("onesheetkr02m", 80, "confirmkr02m.DB", 89, "objwords"),
    ("onesheetkp07", 75, "confirmkp07.DB", 89, "objwords"),
    ("onesheetkf01", 18, "confirmakf01.DB", 79, "objwords"),
    ("onesheetkr01", 65, "confirmkr01.DB", 89, "objwords"),
    ("onesheetkn01", 5, "confirmakn01.DB", 79, "romdump"),
    ("onesheetki05", 64, "confirmaki05.DB", 79, "objwords"),
    ("onesheetka07", 68, "confirmka07.DB", 79, "objwords"),
    ("onesheetkw03", 67, "confirmkw03.DB", 79, "objwords"),
    ("onesheetki04", 31, "confirmaki04.DB", 79, "romdump"),
    ("onesheetki09", 71, "confirmaki09.DB", 97, "objwords"),
    ("onesheetki04f", 55, "confirmaki04F.DB", 79, "romdump"),
    ("onesheetki04d", 32, "confirmaki04D.DB", 79, "romdump"),
    ("onesheetkr03mc", 79, "confirmkr03mc.DB", 79, "objwords"),
    ("onesheetkr08", 84, "confirmkr08.DB", 89, "objwords"),
    ("onesheetkr09", 85, "confirmkr09.DB", 89, "objwords"),
    ("onesheetkp12", 86, "confirmkp11B.DB", 89, "objwords"),
    ("onesheetkp11", 87, "confirmkp11.DB", 89, "objwords"),
    ("onesheetkp09", 88, "confirmkp09.DB", 89, "objwords"),
    ("onesheetkr11", 90, "confirmkr11.DB", 89, "objwords"),
    ("onesheetkr10mc", 91, "confirmkr10MC.DB", 89, "objwords"),
    ("onesheetkp11b", 92, "confirmkp11B.DB", 89, "objwords"),
    ("onesheetkr06", 93, "confirmkr06b.DB", 89, "objwords"),
    ("onesheetki04c", 38, "confirmaki04C.DB", 79, "romdump1"),
    ("onesheetki04b", 38, "confirmaki04B.DB", 79, "romdump1"),
    ("onesheetkp01ice", 59, "confirmakd01.DB", 97, "objwords"),
    ("onesheetkh01", 33, "confirmaka02.DB", 97, "objwords"),
    ("onesheetkw02", 6, "confirmakw02.DB", 97, "objwords"),
    ("onesheetka01", 66, "confirmaka01.DB", 97, "objwords"),
    ("onesheetka01d", 78, "confirmaka01d.DB", 97, "objwords"),
    ("onesheetka04", 30, "confirmaka04.DB", 97, "objwords"),
    ("onesheetka03", 50, "confirmaka03.DB", 97, "objwords"),
    ("onesheetkx01", 13, "confirmakx01.DB", 97, "objwords"),
    ("onesheetkw01", 22, "confirmakw01.DB", 97, "objwords"),
    ("onesheetka05", 15, "confirmaka05.DB", 97, "objwords"),
    ("onesheetkx02", 10, "confirmakx02.DB", 97, "objwords"),
    ("onesheetki01v", 36, "confirmaki01v.DB", 97, "objwords"),
    ("onesheetki01w", 39, "confirmaki01w.DB", 97, "objwords"),
    ("onesheetki01", 29, "confirmaki01.DB", 97, "objwords"),
    ("onesheetkp04iic", 54, "confirmakp04iic.DB", 97, "objwords"),
    ("onesheetkp04", 42, "confirmakp04.DB", 97, "objwords"),
    ("onesheetkp01", 40, "confirmakp01.DB", 97, "objwords"),
    ("onesheetkp04spi", 53, "confirmakp04spi.DB", 97, "objwords"),
    ("onesheetki08", 37, "confirmaki01b.DB", 97, "objwords"),
    ("onesheetkq01", 17, "confirmakq01.DB", 97, "objwords"),
    ("onesheetkq02", 9, "confirmakq02.DB", 97, "objwords"),
]

# Option labels of the chip types that only these sheets show (a type the multi-chip program shows keeps its own).
GROUP23_OPTION_LABELS = {
    28: ["RTC or RC16k", "LCD bias", "LCD commons", "buzzer", "SEG or port pins", "LCD bias type", "LCD current"],
    72: ["watchdog", "MCLRE pin", "LVR voltage", "PWM timer", "PC3 output", "PWM start", "touch pads"],
    82: ["wake-up trigger", "IO mode", "touch pads", "input type"],
    89: ["wake-up trigger", "IO mode", "touch pads", "input type"],
    81: ["INT0 trigger", "INT1 trigger", "INT1 pin", "LVR"],
    83: ["PWM0 start", "PWM1 start", "PWM2 start", "INT0 trigger", "INT1 trigger", "input type"],
    61: ["32k oscillator", "LCD commons", "timer base", "buzzer", "PA0 wake-up", "PA1 wake-up", "PA2 wake-up",
         "PA3 wake-up", "SEG11 or PB0", "SEG12 or PB1"],
    77: ["wake-up trigger", "LVR", "IO mode", "touch pads", "input type"],
    58: ["RC resistor", "RC oscillator", "buzzer", "LCD commons", "speed"],
    69: ["RC resistor", "RC oscillator", "buzzer", "LCD commons", "speed"],
    73: ["watchdog", "LVR", "PA5 pin", "LVR voltage", "INT pin", "supply voltage", "oscillator", "filter"],
    80: ["wake-up trigger", "IO mode", "touch pads", "input type"],
    75: ["PWM0 start", "PWM1 start", "PWM2 start", "INT0 trigger", "INT1 trigger", "LVR", "input type", "IO mode"],
    65: ["wake-up trigger", "LVR", "IO mode", "touch pads", "input type"],
    64: ["oscillator", "time base", "LCD bias type", "SEG or port pins", "IR transistor"],
    68: ["watchdog", "LVR", "PA5 pin", "LVR voltage", "INT pin", "ADC", "oscillator"],
    67: ["watchdog", "LVR", "PA5 pin", "LVR voltage", "oscillator"],
    31: ["CPU clock", "PB1 output", "PB2 output", "PB3 output", "PB4 output", "PB5 output", "PB6 output",
         "PB7 output", "IR transistor", "programming"],
    32: ["CPU clock", "PB1 output", "PB2 output", "PB3 output", "PB4 output", "PB5 output", "PB6 output",
         "PB7 output", "IR transistor", "programming"],
    55: ["CPU clock", "PB1 output", "PB2 output", "PB3 output", "PB4 output", "PB5 output", "PB6 output",
         "PB7 output", "IR transistor", "programming"],
    38: ["CPU clock", "PB1 output", "PB2 output", "PB3 output", "PB4 output", "PB5 output", "PB6 output",
         "PB7 output", "IR transistor"],
    71: ["oscillator", "PD2 output", "PD3 output", "ROM size"],
    79: ["watchdog", "MCLREB pin", "LDO voltage", "LVR voltage", "INT pin", "PWM0 pin", "PWM1 pin", "PWM start"],
    59: ["PFDB", "wake-up trigger", "touch pads", "LVR"],
    33: ["INT0 trigger", "INT1 trigger", "PFDB output", "Option 4", "Option 5", "Option 6"],
    30: ["buzzer output", "PWMA2", "LVR", "buzzer", "oscillator R", "oscillator"],
    50: ["oscillator", "buzzer", "PA3 pin", "LVR"],
    66: ["oscillator", "LVR voltage", "INT0 edge", "INT1 edge", "INT2 edge", "INT3 edge"],
    78: ["oscillator", "LVR voltage", "INT0 edge", "INT1 edge", "INT2 edge", "INT3 edge"],
    29: ["PD2 output", "PD3 output", "IR transistor"],
    36: ["PD2 output", "PD3 output", "IR transistor"],
    39: ["PD2 output", "PD3 output", "IR transistor"],
    40: ["LVR"],
    42: ["LVR"],
    53: ["LVR"],
    54: ["LVR"],
}
assert not set(GROUP23_OPTION_LABELS) & set(OPTION_LABELS)
OPTION_LABELS.update(GROUP23_OPTION_LABELS)


def rom_text_longer_header(name, options, start):
    """A ROM text whose start address stands one line further on (line k + 10) and whose code rows begin at
    line k + 13."""
    lines = rom_text(name, options, start)
    return lines[:len(options) + 9] + [""] + lines[len(options) + 9:]


# Chips whose sheets the multi-chip program shows as well: their files are made from the chip's name alone, as every
# sheet's fixture files are, so that both kinds of sheet read the same files. The files of the other chips are made
# from name and type, which keeps chips of like names (km02 and ka08, say) from getting the same files.
SHARED_WITH_SHEETDESK = {5, 6, 9, 10, 13, 15, 16, 17, 18, 22}


def write_group23_sheets(out):
    """The chip tables of the second and third groups and the code and mask-option files of their demo chips."""
    tables = {table for table, _, _, _ in SINGLE_SHEETS.values()}
    chips = set()
    for _, chip_type, table, fields, kind in GROUP23_SHEETS:
        if table not in tables:
            write_table(os.path.join(out, table), chip_table_fields(fields), [shipped_record(chip_table_fields(fields))])
            tables.add(table)
        if chip_type in chips:
            continue
        chips.add(chip_type)
        chip = chip_of_type(chip_type)
        name = chip.name
        data = os.path.join(GROUPS[chip.group][1], chip.folder)
        samples = os.path.join("SAMPLES", chip.folder.lower())
        options = marked_options(chip)
        seed = name if chip_type in SHARED_WITH_SHEETDESK else "%s/%d" % (name, chip_type)
        if kind == "objwords":
            write_text(os.path.join(out, samples, name + ".obj"), word_object(seed, 24, chip))
        elif kind == "romdump":
            write_text(os.path.join(out, samples, name + ".rom"), rom_text(seed, options, 0xFF00))
        else:
            write_text(os.path.join(out, samples, name + ".rom"), rom_text_longer_header(seed, options, 0xFF00))
        write_text(os.path.join(out, data, name + "mask.hex"), mask_file(seed))
# ---- the single-chip sheets of kp05, kd05, kz01, kd03, ka06, kd02 (both builds), kp03, kj01, kp13, kp04cpu, kd02c
# and kp08 ----

# Their chip tables (both builds of kd02 and kd02c share "confirmkd02.DB"; kj01's lives beside the others, apart
# from the multi-chip program's table of the same name).
SECOND_GROUP_TABLES = {
    "confirmkp05.DB": 89, "confirmkd05.DB": 89, "confirmcamera.DB": 97, "confirmkd03.DB": 89,
    "confirmka06.DB": 89, "confirmkd02.DB": 89, "confirmkp03.DB": 89, "confirmakj01.DB": 89,
    "confirmkp13.DB": 89, "confirmkp04cpu.DB": 89, "confirmkp08.DB": 89,
}

# The demo chips these sheets are shown for and what the sheets read of them: how the code is summed and whether
# the mask-option file is added. kd02, kp04cpu and kd02c have no chip type of their own; their sheets are shown
# for the chips whose options they match (kd02: type 41, kd02's second build and kp04cpu: type 34, kd02c: type
# 57). kj01's code and mask files are written above.
SECOND_GROUP_CHIPS = {
    "kp05": ("objwords", True), "kd05": ("objwords", True), "kz01": ("romdump", True),
    "kd03": ("objwords", False), "ka06": ("objwords", True), "kc41": ("objwords", True),
    "kp03": ("objwords", True), "kp13": ("objwords", True), "kc34": ("objwords", True),
    "kc57": ("objwords", True), "kp08": ("objwords", True),
}

SECOND_GROUP_OPTION_LABELS = {
    # (Chip type 7, kz01, is labelled with the multi-chip sheets above.)
    60: ["LVD", "CPU mode", "INT0 trigger", "INT1 trigger", "timer CPU", "IIC CPU", "PF2 pull-up", "PF3 pull-up",
         "oscillator", "PFDB", "IROB", "ROM offset", "f1/f2 CPU", "touch pads", "odd touch pads", "LVR level",
         "supply voltage", "LDO voltage"],
    46: ["oscillator", "PFDB", "IROB", "INT0 trigger", "INT1 trigger", "CPU mode", "PF2 pull-up", "PF3 pull-up",
         "LVD", "f1/f2 CPU", "timer CPU", "bias current", "odd touch pads", "touch pads", "charge pump",
         "LVR level", "LDO voltage"],
    47: ["LVD", "CPU mode", "INT0 trigger", "INT1 trigger", "timer CPU", "IIC CPU", "PF2 pull-up", "PF3 pull-up",
         "oscillator", "PFDB", "IROB", "ROM offset", "f1/f2 CPU", "touch pads", "odd touch pads", "LVR level",
         "supply voltage", "LDO voltage"],
    26: ["LCD voltage", "high oscillator", "low oscillator", "LVR level", "PF0 pull-up", "PF1 pull-up",
         "PF2 pull-up", "PF3 pull-up", "PB1 IRO or PFDB", "PD2 IRO or PFDB", "LCD R/C", "LCD type", "LCD bias",
         "LCD commons", "SEG pins", "ADC inputs", "EL display"],
    41: ["PE0 pull-up", "PE1 pull-up", "PE2 pull-up", "PE3 pull-up", "PF0 pull-up", "PF1 pull-up", "PF2 pull-up",
         "PF3 pull-up", "oscillator", "PFDB", "IROB", "INT0 trigger", "INT1 trigger", "touch pads",
         "oscillator start timer"],
    62: ["INT0 trigger", "INT1 trigger", "LVR level", "power supply rejection", "INT0 pin", "INT1 pin",
         "LVD level", "touch keys", "offset", "analog supply"],
    63: ["INT0 trigger", "INT1 trigger", "LVR level", "power supply rejection", "INT0 pin", "INT1 pin",
         "LVD level", "touch keys", "offset", "analog supply"],
    34: ["PF0 pull-up", "PF1 pull-up", "PF2 pull-up", "PF3 pull-up", "INT0 trigger", "INT1 trigger", "IROB",
         "touch pads", "oscillator", "PFDB", "power switch"],
    57: ["PF0 pull-up", "PF1 pull-up", "PF2 pull-up", "PF3 pull-up", "INT0 trigger", "INT1 trigger", "LVD",
         "touch pads", "oscillator", "PFDB", "IROB", "CPU mode"],
    76: ["LVR level", "PWM0 start", "PWM1 start", "PWM2 start", "INT0 trigger", "INT1 trigger", "INT0 pin",
         "INT1 pin", "PWM0 pin", "PWM1 pin", "LDO voltage", "LVR", "IO mode", "PWM2 pin"],
}


def add_second_group_labels():
    """The option labels of the chip types these sheets are shown for (before the label tables are written)."""
    for chip_type, labels in SECOND_GROUP_OPTION_LABELS.items():
        assert chip_type not in OPTION_LABELS, chip_type
        OPTION_LABELS[chip_type] = labels


def write_second_group_sheets(out):
    for table, fields in SECOND_GROUP_TABLES.items():
        write_table(os.path.join(out, table), chip_table_fields(fields), [shipped_record(chip_table_fields(fields))])
    for name, (kind, mask) in SECOND_GROUP_CHIPS.items():
        data, samples, options = chip_folders(name)
        if kind == "objwords":
            write_text(os.path.join(out, samples, name + ".obj"), word_object(name, 24, chip_named(name)))
        else:
            write_text(os.path.join(out, samples, name + ".rom"), rom_text(name, options, 0xFF00))
        if mask:
            write_text(os.path.join(out, data, name + "mask.hex"), mask_file(name))


def main(argv):
    out = out_argument(argv)
    if out is None:
        print(__doc__)
        return 2
    names = chip_names()
    add_second_group_labels()
    labels = [label_record(t, names.get(t, "type %d" % t)) for t in range(1, 94)]
    total = chip_table_fields(97)
    write_table(os.path.join(out, "confirmtotal.DB"), total, labels)
    write_table(os.path.join(out, "sheetdesk", "confirmtotal.DB"), total, labels)
    write_table(os.path.join(out, "sheetdesk", "confirmakj01.DB"), chip_table_fields(87),
                [shipped_record(chip_table_fields(87))])
    write_text(os.path.join(out, "SAMPLES", "kj01", "kj01.obj"), kj01_object())
    write_text(os.path.join(out, "STD LCD", "KJ01", "kj01mask.hex"), kj01_mask())
    write_single_sheets(out)
    write_group23_sheets(out)
    write_second_group_sheets(out)
    write_desk_sheets(out)
    print("written into %s" % out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
