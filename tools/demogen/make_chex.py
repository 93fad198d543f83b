#!/usr/bin/env python3
"""Writes the demo's C project: what an outside C compiler leaves behind for the
ka08 (chip type 73) in C mode, in demo/SAMPLES/chex, and the standard-library
file-name tree of the installation folder.

    python3 tools/demogen/make_chex.py           # write the files, then check them
    python3 tools/demogen/make_chex.py --check   # check the files as they are

The project "blink" has three C modules. Each C line below carries the program
words the compiler made of it; the script lays the words out from address 0,
and writes from that one table:

  main.c led.c delay.c     the module sources (TAB indented)
  blink.hex                Intel HEX records of the 14-bit program words
  blink.txt                text listing: a 98-character header "---  " + path
                           per module, every source line as "N:" with
                           columns 11-14 blank, every word as address in
                           columns 3-6 and code in columns 9-12
  blink.lst                list listing: address in columns 9-12, code in 15-18
  blink.pro                assembler program: address in columns 10-13
  blinknametree.dat        name tree: its fourth node holds the three
                           data-ROM ranges (enabled, start, end)
  blinkcfilenametree.dat   C file-name tree: its fourth node holds the eight
                           module slots (open, path, reload), its next four
                           siblings the C settings
  ../../csourcefilenametree.dat
                           the standard-library file names (fourth node:
                           groups of names, "true" under a library file)

Python 3, standard library only. Files are Latin-1 with CR LF line ends.
"""
import os
import sys

sys.dont_write_bytecode = True

from make_trees import intel_hex_line  # noqa: E402  (the demo's one Intel HEX record writer)

INSTALL = "c:\\Program Files\\KORVAN ICE\\"
PROJECT = INSTALL + "SAMPLES\\chex\\"
NAME = "blink"

# ---- instruction words of the 14-bit core --------------------------------------------------------------------

W, F = 0, 1  # destination bit of the file-register instructions


def clrf(f): return 0x0180 | f, "clrf   0x%02X" % f
def movwf(f): return 0x0080 | f, "movwf  0x%02X" % f
def movf(f, d): return 0x0800 | d << 7 | f, "movf   0x%02X,%s" % (f, "wf"[d])
def incf(f, d): return 0x0A00 | d << 7 | f, "incf   0x%02X,%s" % (f, "wf"[d])
def decf(f, d): return 0x0300 | d << 7 | f, "decf   0x%02X,%s" % (f, "wf"[d])
def decfsz(f, d): return 0x0B00 | d << 7 | f, "decfsz 0x%02X,%s" % (f, "wf"[d])
def btfsc(f, b): return 0x1800 | b << 7 | f, "btfsc  0x%02X,%d" % (f, b)
def btfss(f, b): return 0x1C00 | b << 7 | f, "btfss  0x%02X,%d" % (f, b)
def movlw(k): return 0x3000 | k, "movlw  0x%02X" % k
def xorlw(k): return 0x3A00 | k, "xorlw  0x%02X" % k
def ret(): return 0x0008, "return"
def call(label): return ("call", label)
def goto(label): return ("goto", label)
def label(name): return ("label", name)
def dw(value): return value, "dw     0x%04X" % value


STATUS, PORTB, STEP, COUNT, INNER = 0x03, 0x06, 0x21, 0x70, 0x71

# Each module: (file name, first word address, [(source line, [words])]). A line without words has no code.
MODULES = [
    ("main.c", 0x0000, [
        ("/* blink: the LED on port B steps on every pass */", []),
        ('#include "led.h"', []),
        ("const unsigned char version[4] = {1, 0, 2, 5};", "version"),
        ("void main(void)", [label("main"), clrf(STATUS)]),
        ("{", []),
        ("\tled_init();", [call("led_init")]),
        ("\twhile (1) {", []),
        ("\t\tled_step();", [label("forever"), call("led_step")]),
        ("\t\tdelay(10);", [movlw(10), movwf(COUNT), call("delay")]),
        ("\t}", [goto("forever")]),
        ("}", []),
    ]),
    ("led.c", None, [
        ("/* led: which LED of port B is on */", []),
        ('#include "led.h"', []),
        ("", []),
        ("static unsigned char step;", []),
        ("", []),
        ("void led_init(void)", []),
        ("{", []),
        ("\tstep = 0;", [label("led_init"), clrf(STEP)]),
        ("\tPORTB = 0;", [clrf(PORTB)]),
        ("}", [ret()]),
        ("", []),
        ("void led_step(void)", []),
        ("{", []),
        ("\tstep++;", [label("led_step"), incf(STEP, F)]),
        ("\tif (step == 4)", [movf(STEP, W), xorlw(4), btfss(STATUS, 2), goto("show")]),
        ("\t\tstep = 0;", [clrf(STEP)]),
        ("\tPORTB = step;", [label("show"), movf(STEP, W), movwf(PORTB)]),
        ("}", [ret()]),
    ]),
    ("delay.c", None, [
        ("/* delay: about n milliseconds at 4 MHz */", []),
        ("", []),
        ("void delay(unsigned char n)", []),
        ("{", []),
        ("\tunsigned char i;", []),
        ("\twhile (n--) {", [label("delay"), movf(COUNT, F), btfsc(STATUS, 2), ret(), decf(COUNT, F)]),
        ("\t\tfor (i = 250; i; i--)", [movlw(250), movwf(INNER), label("inner"), decfsz(INNER, F), goto("inner")]),
        ("\t\t\t;", []),
        ("\t}", [goto("delay")]),
        ("}", []),
    ]),
]

# The constant table lies in data ROM: its words are data, not instructions.
DATA = {"version": (0x0020, [1, 0, 2, 5])}
RANGES = [("true", 0x0020, 0x0023), ("false", 0, 0), ("false", 0, 0)]

HEADER = [
    '/* led.h: the LED of port B */',
    "void led_init(void);",
    "void led_step(void);",
    "void delay(unsigned char n);",
    "#define PORTB (*(volatile unsigned char *)0x06)",
]


def layout():
    """-> [(file name, path, [(source line, [(address, word, text)])])], labels resolved."""
    labels, placed, address = {}, [], 0
    for name, start, lines in MODULES:
        if start is not None:
            address = start
        rows = []
        for text, words in lines:
            if isinstance(words, str):
                base, values = DATA[words]
                rows.append((text, [(base + i, dw(v)) for i, v in enumerate(values)]))
                continue
            out = []
            for w in words:
                if w[0] == "label":
                    labels[w[1]] = address
                else:
                    out.append((address, w))
                    address += 1
            rows.append((text, out))
        placed.append((name, PROJECT + name, rows))

    def resolve(w):
        if w[0] in ("call", "goto"):
            return (0x2000 if w[0] == "call" else 0x2800) | labels[w[1]], "%-6s %s" % w
        return w

    return [(name, path, [(text, [(a,) + resolve(w) for a, w in ws]) for text, ws in rows])
            for name, path, rows in placed]


def words_of(modules):
    words = {}
    for _, _, rows in modules:
        for _, ws in rows:
            for a, w, _ in ws:
                assert a not in words, "address %04X used twice" % a
                assert 0 <= w <= 0x3FFF
                words[a] = w
    return words


# ---- the files ------------------------------------------------------------------------------------------------

def hex_records(words):
    """Records of at most eight words over runs of consecutive addresses, low byte first, then the end record."""
    out, addresses = [], sorted(words)
    i = 0
    while i < len(addresses):
        run = [addresses[i]]
        while i + len(run) < len(addresses) and len(run) < 8 and addresses[i + len(run)] == run[-1] + 1:
            run.append(addresses[i + len(run)])
        data = []
        for a in run:
            data += [words[a] & 0xFF, words[a] >> 8]
        out.append(intel_hex_line(run[0] * 2, data))
        i += len(run)
    out.append(":00000001FF")
    return out


def text_listing(modules):
    out = [NAME + ".txt: text listing of " + NAME + ".hex", ""]
    for _, path, rows in modules:
        head = "---  " + path + "  "
        out.append(head + "-" * (98 - len(head)))
        for n, (text, words) in enumerate(rows, 1):
            out.append(("%d:" % n).ljust(14) + text)
            for a, w, asm in words:
                out.append("  %04X  %04X  %s" % (a, w, asm))
        out.append("")
    return out


def list_listing(modules):
    out = [";  " + NAME + ".lst: list listing of " + NAME + ".hex", ""]
    for name, path, rows in modules:
        out.append(";  module " + path)
        for n, (text, words) in enumerate(rows, 1):
            out.append(";  %s %d: %s" % (name, n, text.replace("\t", "    ")))
            for a, w, asm in words:
                out.append("%6d  %04X  %04X  %s" % (n, a, w, asm))
    return out


def program_listing(modules):
    out = ["%8d  ; %s.pro: the assembler program of %s" % (1, NAME, NAME + ".hex")]
    for name, _, rows in modules:
        out.append("%8d  ; %s" % (len(out) + 1, name))
        for text, words in rows:
            for a, w, asm in words:
                out.append("%8d %04X  %04X  %s" % (len(out) + 1, a, w, asm))
    out.append("%8d  end" % (len(out) + 1))
    return out


def tree(nodes):
    return [("\t" * depth) + text for depth, text in nodes]


def name_tree():
    nodes = [(0, "nametree"), (1, NAME), (2, "data rom"), (3, "ranges")]
    for i, (enabled, first, last) in enumerate(RANGES, 1):
        nodes += [(4, "range%d" % i), (5, enabled), (5, "%04X" % first), (5, "%04X" % last)]
    return tree(nodes)


def c_file_name_tree(modules):
    nodes = [(0, "cfilenametree"), (1, NAME), (2, "c files"), (3, "modules")]
    paths = [path for _, path, _ in modules]
    for k in range(8):
        if k < len(paths):
            nodes += [(4, "slot%d" % (k + 1)), (5, "true"), (5, paths[k]), (5, "false")]
        else:
            nodes += [(4, "slot%d" % (k + 1)), (5, "false"), (5, "none"), (5, "true")]
    for setting, value in (("c tab in bp c window", "3"), ("ANSI c standard function library", "false"),
                           ("*.txt display when run", "true"), ("*.pro display when run", "true")):
        nodes += [(3, setting), (4, "value"), (5, value)]
    return tree(nodes)


def standard_tree():
    groups = [("stdio", ["printf.c", "puts.c", "getchar.c"]), ("string", ["memcpy.c", "strlen.c"]),
              ("math", ["mul8.c", "div8.c"])]
    nodes = [(0, "c standard library"), (1, "ansi c"), (2, "library files"), (3, "groups")]
    for group, names in groups:
        nodes.append((4, group))
        for n in names:
            nodes += [(5, n), (6, "true")]
    return tree(nodes)


def source_lines(rows):
    return [text for text, _ in rows]


def project_files():
    modules = layout()
    words = words_of(modules)
    files = {name: source_lines(rows) for name, _, rows in modules}
    files.update({
        "led.h": HEADER,
        NAME + ".hex": hex_records(words),
        NAME + ".txt": text_listing(modules),
        NAME + ".lst": list_listing(modules),
        NAME + ".pro": program_listing(modules),
        NAME + "nametree.dat": name_tree(),
        NAME + "cfilenametree.dat": c_file_name_tree(modules),
    })
    return files


def encode(lines):
    return b"".join(line.encode("latin-1") + b"\r\n" for line in lines)


# ---- check ---------------------------------------------------------------------------------------------------

def check(demo):
    """Reads the written files back and checks that they agree with each other."""
    problems = []
    folder = os.path.join(demo, "SAMPLES", "chex")

    def lines_of(name):
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        if not data.endswith(b"\r\n"):
            problems.append(name + ": last line has no CR LF")
        return data.decode("latin-1").split("\r\n")[:-1]

    for name, wanted in project_files().items():
        if lines_of(name) != wanted:
            problems.append(name + ": differs from what the script writes")

    # The HEX words against the text listing's words.
    hexwords = {}
    for rec in lines_of(NAME + ".hex"):
        data = bytes.fromhex(rec[1:])
        if sum(data) & 0xFF:
            problems.append("blink.hex: bad checksum in " + rec)
        if data[3] != 0:
            continue
        for i in range(data[0] // 2):
            hexwords[(data[1] << 8 | data[2]) // 2 + i] = data[4 + 2 * i] | data[5 + 2 * i] << 8
    listed, headers, source = {}, [], None
    for line in lines_of(NAME + ".txt"):
        if line.startswith("---  "):
            if len(line) != 98:
                problems.append("blink.txt: header of %d characters" % len(line))
            headers.append(line[5:line.index("  ", 5)])
        elif line[2:6].strip() and all(c in "0123456789ABCDEF" for c in line[2:6]):
            if line[10:14] == "    ":
                problems.append("blink.txt: program line with blank columns 11-14: " + line)
            listed[int(line[2:6], 16)] = int(line[8:12], 16)
        elif ":" in line[:6] and line[10:14] != "    ":
            problems.append("blink.txt: C line without blank columns 11-14: " + line)
    if listed != hexwords:
        problems.append("blink.hex and blink.txt hold different words")
    for path in headers:
        local = os.path.join(demo, *path[len(INSTALL):].split("\\"))
        if not os.path.isfile(local):
            problems.append("blink.txt names a missing module " + path)
    if not any("main(" in l for name in ("main.c", "led.c", "delay.c") for l in lines_of(name)):
        problems.append("no module holds main(")
    return problems


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    demo = os.path.normpath(os.path.join(here, "..", "..", "demo"))
    if argv[:1] != ["--check"]:
        if argv:
            print(__doc__)
            return 2
        folder = os.path.join(demo, "SAMPLES", "chex")
        os.makedirs(folder, exist_ok=True)
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        for name, lines in project_files().items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(encode(lines))
        with open(os.path.join(demo, "csourcefilenametree.dat"), "wb") as f:
            f.write(encode(standard_tree()))
    problems = check(demo)
    for p in problems:
        print("CHECK FAILED:", p)
    if not problems:
        print("check passed: %d modules" % len(MODULES))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
