"""Reads the code-option texts from the assembler's own table (emudesk/asm4/codeoptiondata.cpp),
so the demo option tree and the assembler never hold two copies of them.

slot_texts() gives {chip type: {slot: (text at position 0, 1, ...)}} for every chip type of the
three tables; types that share one set of texts get the same mapping.
"""
import ast
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "..", "emudesk", "asm4", "codeoptiondata.cpp")

_ARRAY = re.compile(r"constexpr Slot (\w+)\[\] = \{(.*?)\n\};", re.S)
_SLOT = re.compile(r"\{(\d+), \{((?:\s*\"(?:[^\"\\]|\\.)*\",?)*)\s*\}\}")
_STRING = re.compile(r"\"(?:[^\"\\]|\\.)*\"")
_GROUP = re.compile(r"\{\{(-?\d+), (-?\d+), (-?\d+)\}, \d+, (\w+)\}")


def slot_texts(path=SOURCE):
    text = open(path, encoding="latin-1").read()
    arrays = {}
    for name, body in _ARRAY.findall(text):
        slots = {}
        for number, strings in _SLOT.findall(body):
            slots[int(number)] = tuple(ast.literal_eval(s) for s in _STRING.findall(strings))
        arrays[name] = slots
    result = {}
    for a, b, c, name in _GROUP.findall(text):
        for chip_type in (int(a), int(b), int(c)):
            if chip_type >= 0:
                result[chip_type] = arrays[name]
    return result


if __name__ == "__main__":
    texts = slot_texts()
    print(len(texts), "chip types,", sum(len(t) for s in texts.values() for t in s.values()), "texts")
