#!/usr/bin/python3
"""Checks of the 词谱 table data/ci-tunes.txt.

check_ci_tunes.py shape TABLE
    every block's fields in order; lines of 平/仄/中 with a mark after a position, ending in a
    line-ending mark; chains of existing lines that end in a rhyme; every rhyme line in one
    chain; as many characters, counted, as the example has Han characters; forms numbered 1, 2 …
    within a tune; no name of two tunes.
check_ci_tunes.py regenerated OUTPUT TABLE -- GENERATOR ARGS...
    the generator, writing to OUTPUT, makes TABLE byte for byte.
check_ci_tunes.py either GENERATOR
    the generator's rule that an extra form takes the first form's 中 on corresponding lines,
    on a table of small cases.
check_ci_tunes.py measure TARBALL TABLE [--floor SHARE] [--found-floor SHARE] [--misses N]
    the share of the 宋词 of the npm package chinese-poetry whose 句 lengths fit a form of
    their tune, and the share whose tune is in the table at all.
Exits 77 (skipped) when the tarball is missing.
"""

import argparse
import collections
import json
import os
import re
import subprocess
import sys
import tarfile
import types

SKIPPED = 77
POSITIONS = "平仄中"
LINE_ENDS = ["换平韵", "换仄韵", "换韵", "换叶", "韵", "叶", "句", "叠", "重"]
MARKS = LINE_ENDS + ["读"]
RHYMES = {"韵", "叶", "换平韵", "换仄韵", "换韵", "换叶"}
FIELDS = ["names", "pinyin", "form", "characters"]
HAN = re.compile(r"[\u3400-\u9fff\uf900-\ufaff\U00020000-\U0003ffff]")


def split_line(line):
    """'中仄读平平韵' -> ['中仄', '读', '平平', '韵'], or None if it is not positions and marks."""
    tokens, index = [], 0
    while index < len(line):
        if line[index] in POSITIONS:
            if tokens and tokens[-1][0] in POSITIONS:
                tokens[-1] += line[index]
            else:
                tokens.append(line[index])
            index += 1
            continue
        mark = next((mark for mark in MARKS if line.startswith(mark, index)), None)
        if mark is None:
            return None
        tokens.append(mark)
        index += len(mark)
    return tokens


def read_blocks(path):
    """The table's blocks, each a list of (line number, keyword, value)."""
    blocks, block = [], []
    with open(path, encoding="utf-8", newline="") as lines:
        for number, line in enumerate(lines, 1):
            if not line.endswith("\n"):
                raise SystemExit(f"{path}:{number}: no line feed at the end")
            line = line[:-1]
            if line.startswith("#"):
                continue
            if not line:
                if block:
                    blocks.append(block)
                block = []
                continue
            keyword, _, value = line.partition(" ")
            block.append((number, keyword, value))
    if block:
        blocks.append(block)
    return blocks


def check_shape(path):
    faults = []
    owner = {}
    forms_of = collections.defaultdict(list)
    for block in read_blocks(path):
        where = f"{path}:{block[0][0]}"
        keywords = [keyword for _, keyword, _ in block]
        head = keywords[:4]
        body = keywords[4:]
        shape = re.fullmatch(r"(line )+(chain )*example ", "".join(keyword + " " for keyword in body))
        if head != FIELDS or not shape:
            faults.append(f"{where}: fields {' '.join(keywords)}, expected {' '.join(FIELDS)}, lines, chains, example")
            continue
        values = {keyword: value for _, keyword, value in block}
        names = values["names"].split(" ")
        for name in names:
            if owner.setdefault(name, names[0]) != names[0]:
                faults.append(f"{where}: the name {name} is also a name of {owner[name]}")
        if not values["form"].isdigit() or not values["characters"].isdigit():
            faults.append(f"{where}: form and characters are numbers")
            continue
        forms_of[names[0]].append(int(values["form"]))
        lines = [value for _, keyword, value in block if keyword == "line"]
        endings, tones, count = [], [], 0
        for number, line in enumerate(lines, 1):
            tokens = split_line(line)
            if not tokens or tokens[0][0] not in POSITIONS:
                faults.append(f"{where}: line {number} {line!r} is not positions of 平/仄/中, each mark after one")
                endings.append(None)
                tones.append("")
                continue
            if any(tokens[index][0] not in POSITIONS and tokens[index - 1][0] not in POSITIONS
                   for index in range(1, len(tokens))):
                faults.append(f"{where}: line {number} {line!r} has two marks on one position")
            inside = [token for token in tokens[:-1] if token[0] not in POSITIONS]
            if tokens[-1] not in LINE_ENDS or any(token != "读" for token in inside):
                faults.append(f"{where}: line {number} {line!r} does not end in a line's mark, or has one inside")
            count += sum(len(token) for token in tokens if token[0] in POSITIONS)
            endings.append(tokens[-1])
            tones.append(tokens[-2][-1] if len(tokens) > 1 else "")
        if count != int(values["characters"]):
            faults.append(f"{where}: characters {values['characters']}, its lines hold {count}")
        example = len(HAN.findall(values["example"]))
        if example != count:
            faults.append(f"{where}: the example has {example} Han characters, the lines {count} positions")
        chained = []
        for chain in (value for _, keyword, value in block if keyword == "chain"):
            kind, *members = chain.split(" ")
            if kind not in ("平", "仄") or not members or not all(member.isdigit() for member in members):
                faults.append(f"{where}: chain {chain!r} is not a class, 平 or 仄, and line numbers")
                continue
            for member in map(int, members):
                if not 1 <= member <= len(lines) or endings[member - 1] not in RHYMES | {"叠", "重"}:
                    faults.append(f"{where}: chain {chain!r} names line {member}, which is no rhyme line")
                elif endings[member - 1] in RHYMES - {"叶", "换叶"} and tones[member - 1] != kind:
                    # 叶 is mostly the other class, but not always, so only the chain's own
                    # rhymes are held to it.
                    faults.append(f"{where}: chain {chain!r}: line {member} rhymes in {tones[member - 1]}")
                chained.append(member)
        if len(chained) != len(set(chained)):
            faults.append(f"{where}: a line is in two chains")
        for number, ending in enumerate(endings, 1):
            if ending in RHYMES and number not in chained:
                faults.append(f"{where}: line {number} rhymes ({ending}) in no chain")
    for tune, numbers in forms_of.items():
        if numbers != list(range(1, len(numbers) + 1)):
            faults.append(f"{path}: the forms of {tune} are numbered {numbers}")
    return faults


def check_regenerated(output, table, command):
    result = subprocess.run(command + ["--output", output], capture_output=True, text=True)
    if result.returncode != 0:
        return [f"the generator failed: {result.stderr.strip()}"]
    with open(table, "rb") as committed, open(output, "rb") as fresh:
        if committed.read() != fresh.read():
            return [f"{table} is not what the generator makes now ({output}); "
                    "run tools/make-ci-tunes.py and review the difference"]
    return []


# (first form's lines, an extra form's lines before, after): the extra form takes the first
# form's 中 only on a line that is the same line (length, 读, rhyme or not, end tone), paired in
# order, and never at a rhyme.
EITHER_CASES = {
    "same lines take every 中": (
        ["中仄平平仄句", "中平中仄平韵"], ["仄仄平平仄句", "平平仄仄平韵"], ["中仄平平仄句", "中平中仄平韵"]),
    "a rhyme keeps its chain's class": (
        ["中仄中平中句", "平平仄仄中韵"], ["平仄平平仄句", "平平仄仄平韵"], ["中仄中平中句", "平平仄仄平韵"]),
    "lines of other lengths are skipped, the rest paired in order": (
        ["中中中中仄句", "中平中仄句", "中中平仄仄平平韵", "中仄中平中仄句"],
        ["仄仄仄平仄句", "仄平平仄平仄句", "平仄仄平平韵", "仄仄平平仄仄句"],
        ["中中中中仄句", "仄平平仄平仄句", "平仄仄平平韵", "中仄中平中仄句"]),
    "a line that rhymes is not one that does not": (
        ["中中中中仄句", "中平平仄平韵"], ["仄仄仄平平韵", "平平平仄平韵"], ["仄仄仄平平韵", "中平平仄平韵"]),
    "a line ending in the other tone is another line": (
        ["中中平平仄句"], ["平平仄仄平句"], ["平平仄仄平句"]),
    "读 at another place is another line": (
        ["中仄读中平平仄句"], ["仄平平读仄平仄句"], ["仄平平读仄平仄句"]),
    "marks that hold 平 and 仄 are not positions": (
        ["中中平仄仄换平韵", "中仄读仄平平叶"], ["平仄平仄仄换平韵", "平仄读仄平平叶"], ["中中平仄仄换平韵", "中仄读仄平平叶"]),
}


def check_either(generator):
    # The generator and the module beside it, loaded as they run, leaving no cache in tools/.
    sys.dont_write_bytecode = True
    sys.path.insert(0, os.path.dirname(os.path.abspath(generator)))
    # Its file name has hyphens, so it is run into a module of its own rather than imported.
    module = types.ModuleType("make_ci_tunes")
    module.__file__ = os.path.abspath(generator)
    sys.modules[module.__name__] = module
    with open(generator, encoding="utf-8") as source:
        exec(compile(source.read(), module.__file__, "exec"), module.__dict__)
    faults = []
    for name, (first, before, expected) in EITHER_CASES.items():
        form = module.Form(["调"], ["diao"], 2, {})
        form.lines = list(before)
        reference = module.Form(["调"], ["diao"], 1, {})
        reference.lines = list(first)
        module.take_either(form, reference)
        if form.lines != expected:
            faults.append(f"{name}: {first} made {before} into {form.lines}, expected {expected}")
    return faults


# A 宋词 is cut into 句 at these and at its paragraphs' ends; notes in brackets ((下缺)) are
# not its text, and every other character, a lost one (□) or a garbled one, holds a position.
BREAKS = re.compile(r"[，。？！；：、…]+")
NOTES = re.compile(r"（[^）]*）|〔[^〕]*〕|[《》“”*\s]")
SONGCI_FILE = re.compile(r"^package/dist/songci/ci\.song\.\d+\.json$")


def read_songci(tarball):
    """(tune as the poem names it, its 句 lengths) of every 宋词, files in number order."""
    poems = []
    with tarfile.open(tarball, "r:gz") as archive:
        members = sorted((int(member.name.split(".")[-2]), member) for member in archive.getmembers()
                         if SONGCI_FILE.match(member.name))
        for _, member in members:
            for poem in json.load(archive.extractfile(member)):
                lengths = [len(piece) for paragraph in poem["paragraphs"]
                           for piece in BREAKS.split(NOTES.sub("", paragraph)) if piece]
                poems.append((poem["rhythmic"], lengths))
    return poems


def read_shapes(path):
    """Each name's tune, and each tune's forms as lists of lines, a line its pieces' lengths
    between 读."""
    tune_of, shapes = {}, collections.defaultdict(list)
    for block in read_blocks(path):
        values = collections.defaultdict(list)
        for _, keyword, value in block:
            values[keyword].append(value)
        names = values["names"][0].split(" ")
        for name in names:
            tune_of[name] = names[0]
        shapes[names[0]].append([[len(piece) for piece in re.split("读", re.sub("[^平仄中读]", "", line))]
                                 for line in values["line"]])
    return tune_of, shapes


def fits(lengths, form):
    """Whether the 句 lengths are the form's lines, each 读 a break or not as the poem has it."""
    index = 0
    for pieces in form:
        total = 0
        for piece in pieces:
            total += piece
            if index >= len(lengths) or total > lengths[index]:
                return False
            if total == lengths[index]:
                index += 1
                total = 0
        if total:
            return False
    return index == len(lengths)


def tune_named(title, tune_of):
    """The tune a 宋词's title names: the whole title, or a part of it between ・ or · (如梦令·常记
    溪亭日暮, 望江南・忆江南)."""
    if title in tune_of:
        return tune_of[title]
    return next((tune_of[part] for part in re.split("[・·]", title) if part in tune_of), None)


def measure(arguments):
    parser = argparse.ArgumentParser(prog="check_ci_tunes.py measure")
    parser.add_argument("tarball")
    parser.add_argument("table")
    parser.add_argument("--floor", type=float, default=0.0)
    parser.add_argument("--found-floor", type=float, default=0.0)
    parser.add_argument("--misses", type=int, default=0, help="print the N titles most often not found")
    arguments = parser.parse_args(arguments)
    if not os.path.exists(arguments.tarball):
        print(f"skipped: {arguments.tarball} is missing; tools/fetch-chinese-poetry.sh fetches it")
        return SKIPPED
    tune_of, shapes = read_shapes(arguments.table)
    poems = read_songci(arguments.tarball)
    found = fitting = 0
    missing = collections.Counter()
    for title, lengths in poems:
        tune = tune_named(title, tune_of)
        if tune is None:
            missing[title] += 1
            continue
        found += 1
        fitting += any(fits(lengths, form) for form in shapes[tune])
    total = len(poems)
    print(f"{found} of {total} 宋词 name a tune of the table: {found / total:.4f} (floor {arguments.found_floor})")
    print(f"{fitting} of {total} 宋词 fit a form of their tune by their 句 lengths: {fitting / total:.4f} "
          f"(floor {arguments.floor}); {fitting / found:.4f} of those whose tune is found")
    if arguments.misses:
        print("titles not found:", " ".join(f"{title}{count}" for title, count in missing.most_common(arguments.misses)))
    if fitting / total < arguments.floor or found / total < arguments.found_floor:
        print("a share is below its floor: a table change lost tunes or forms", file=sys.stderr)
        return 1
    return 0


def main(arguments):
    kind = arguments[0]
    if kind == "measure":
        return measure(arguments[1:])
    if kind == "shape":
        faults = check_shape(arguments[1])
    elif kind == "either":
        faults = check_either(arguments[1])
    elif kind == "regenerated":
        split = arguments.index("--")
        faults = check_regenerated(arguments[1], arguments[2], arguments[split + 1:])
    else:
        raise SystemExit(f"unknown check {kind}")
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
