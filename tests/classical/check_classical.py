#!/usr/bin/python3
"""Checks of the classical rhyme tables data/pingshui.txt and data/cilin.txt.

check_classical.py shape pingshui|cilin TABLE   groups, heads, order, no repeated row
check_classical.py readings TABLE...            each row's readings are numbered pinyin, '*' or
                                                '-'; none of an 入声 group ends in -n or -ng
check_classical.py converted TABLE...           no character OpenCC's t2s would still change,
                                                unless it is a standard character (乾)
check_classical.py regenerated OUTPUT_DIR TABLE... -- GENERATOR ARGS...
Exits 77 (skipped) when a tool the check needs is missing.
"""

import bz2
import os
import re
import shutil
import subprocess
import sys

SKIPPED = 77
NUMBERS = "一二三四五六七八九十"


def rows_of(path, with_readings=False):
    rows = []
    with open(path, encoding="utf-8", newline="") as lines:
        for number, line in enumerate(lines, 1):
            if line.startswith("#"):
                continue
            if not line.endswith("\n") or line.count("\t") != 2:
                raise SystemExit(f"{path}:{number}: not a '字<TAB>group<TAB>readings' line: {line!r}")
            character, group, readings = line[:-1].split("\t")
            if len(character) != 1:
                raise SystemExit(f"{path}:{number}: not one character: {character!r}")
            rows.append((character, group, readings) if with_readings else (character, group))
    return rows


READING = re.compile(r"^[a-z]+[1-5]$")


def check_readings(paths):
    """The third column: numbered pinyin, '*' or '-'; an 入声 group's readings never nasal, the
    rule that keeps page text (年, 全, 公 in 入声十七洽) out."""
    faults = []
    for path in paths:
        for character, group, readings in rows_of(path, with_readings=True):
            if readings in ("*", "-"):
                continue
            for reading in readings.split(" "):
                if not READING.match(reading):
                    faults.append(f"{path}: {character} {group}: {reading!r} is not numbered pinyin")
                elif "入" in group and re.search(r"n[1-5]$|ng[1-5]$", reading) and not reading.startswith("ng"):
                    faults.append(f"{path}: {character} {group}: {reading} ends in a nasal, which no 入声 reading does")
    return faults


def numbered(count):
    for value in range(1, count + 1):
        tens, units = divmod(value, 10)
        yield ((NUMBERS[tens - 1] if tens > 1 else "") + "十" if tens else "") + (NUMBERS[units - 1] if units else "")


def expected_groups(book):
    if book == "pingshui":
        sections = [("上平", 15), ("下平", 15), ("上声", 29), ("去声", 30), ("入声", 17)]
        return [(section + number, True) for section, count in sections for number in numbered(count)]
    parts = list(numbered(19))
    return ([(f"第{part}部{kind}", False) for part in parts[:14] for kind in ("平声", "仄声")]
            + [(f"第{part}部入声", False) for part in parts[14:]])


def check_shape(book, path):
    rows = rows_of(path)
    faults = []
    if len(set(rows)) != len(rows):
        faults.append("a row is repeated")
    order = []
    for _, group in rows:
        if not order or order[-1] != group:
            order.append(group)
    expected = expected_groups(book)
    if len(order) != len(expected):
        faults.append(f"{len(order)} groups, expected {len(expected)} (or a group is split)")
    for name, (prefix, headed) in zip(order, expected):
        if headed:
            # 平水韵: the number, then the head, which must be one of the group's characters.
            if not name.startswith(prefix) or len(name) != len(prefix) + 1:
                faults.append(f"group {name}, expected {prefix} and its head")
            elif (name[-1], name) not in set(rows):
                faults.append(f"the head {name[-1]} is not in its group {name}")
        elif name != prefix:
            faults.append(f"group {name}, expected {prefix}")
    for group in order:
        members = [character for character, own in rows if own == group]
        if members != sorted(members):
            faults.append(f"{group} is not sorted by code point")
    return faults


def check_converted(paths):
    if not shutil.which("opencc"):
        print("skipped: no opencc command; tools/install-deps.sh installs it")
        return SKIPPED
    standard = set()
    with bz2.open("/usr/share/unicode/Unihan_OtherMappings.txt.bz2", "rt", encoding="utf-8") as lines:
        for line in lines:
            parts = line.split("\t")
            if len(parts) == 3 and parts[1] == "kTGH":
                standard.add(chr(int(parts[0][2:], 16)))
    characters = sorted({character for path in paths for character, _ in rows_of(path)})
    result = subprocess.run(["opencc", "-c", "t2s"], input="\n".join(characters) + "\n",
                            capture_output=True, text=True, encoding="utf-8", check=True)
    left = [f"{character}->{converted}" for character, converted in zip(characters, result.stdout.split("\n"))
            if converted != character and character not in standard]
    return [f"{len(left)} characters OpenCC still converts: {' '.join(left[:20])}"] if left else []


def check_regenerated(output_dir, tables, command):
    os.makedirs(output_dir, exist_ok=True)
    result = subprocess.run(command + ["--output-dir", output_dir], capture_output=True, text=True)
    if result.returncode != 0:
        if "install-deps.sh installs" in result.stderr:
            print("skipped: " + result.stderr.strip())
            return SKIPPED
        return [f"the generator failed: {result.stderr.strip()}"]
    faults = []
    for table in tables:
        made = os.path.join(output_dir, os.path.basename(table))
        with open(table, "rb") as committed, open(made, "rb") as fresh:
            if committed.read() != fresh.read():
                faults.append(f"{table} is not what the generator makes now ({made}); "
                              "run tools/make-classical-tables.py and review the difference")
    return faults


def main(arguments):
    kind = arguments[0]
    if kind == "shape":
        faults = check_shape(arguments[1], arguments[2])
    elif kind == "readings":
        faults = check_readings(arguments[1:])
    elif kind == "converted":
        faults = check_converted(arguments[1:])
    elif kind == "regenerated":
        split = arguments.index("--")
        faults = check_regenerated(arguments[1], arguments[2:split], arguments[split + 1:])
    else:
        raise SystemExit(f"unknown check {kind}")
    if faults == SKIPPED:
        return SKIPPED
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
