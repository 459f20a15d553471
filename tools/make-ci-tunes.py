#!/usr/bin/python3
"""Writes data/ci-tunes.txt, the 词谱: the tunes (词牌) of 钦定词谱 with every form's lines, rhymes
and example, from the couyun project's tables kept in tools/ci-tunes-sources/.

The sources are pinned by one sha256 over their manifest (MANIFEST_SHA256). Each form is read
from its pattern split into sentences (ge_lyu_sep), cut into lines where the example's own
breaks fall (ci_sep), and checked against the form's plain pattern (ge_lyu_str), its rhyme
positions, its rhyme chains and its example; the hand-kept fixes of data/ci-tunes-fixes.txt
are applied first, and a form that still fails is reported and left out. An extra form (又一体)
then takes the first form's 中 on the lines that correspond to the first form's.

Usage: make-ci-tunes.py [--source-dir DIR] [--fixes FILE] [--syllables data/data.txt] [--output FILE]
                        [--report]
"""

import argparse
import hashlib
import os
import re
import sys

sys.dont_write_bytecode = True  # the module beside this script leaves no cache in the tree
from table_tool import REPOSITORY, TableError, read_json, run

# sha256 of the manifest: one line "SHA256  PATH" for each .json file under the source folder,
# sorted by path, as `find . -name '*.json' | sort` and `sha256sum` would list them.
MANIFEST_SHA256 = "47e6a42acf1763645967e822d8afada23320198b0d5da8402458906382329f82"
TUNE_COUNT = 817

POSITIONS = "平仄中"
# A line ends at any of these marks; 读, a pause inside a line, does not end one. The source
# also writes 平韵 and 仄韵 where a rhyme's class is worth saying; the table says it once, on
# the chain, so they are read as 韵 and no mark but the 换 ones holds 平 or 仄.
LINE_ENDS = ["换平韵", "换仄韵", "换韵", "换叶", "平韵", "仄韵", "韵", "叶", "句", "叠", "重"]
MARKS = LINE_ENDS[:-2] + ["读"] + LINE_ENDS[-2:]
SAID_AS = {"平韵": "韵", "仄韵": "韵"}
RHYME_MARKS = {"韵", "叶", "换平韵", "换仄韵", "换韵", "换叶"}
OTHER_TONE = {"叶", "换叶"}
# Everything else in a pattern is the example's text leaking in (竹枝 and 女儿, the refrains
# of 竹枝词, or a misaligned example): dropped.
PATTERN_CHARACTERS = set(POSITIONS + "句读韵叶叠重换")
HAN = re.compile(r"[\u3400-\u9fff\uf900-\ufaff\U00020000-\U0003ffff]")
OTHER_CLASS = {"平": "仄", "仄": "平"}


def manifest_of(source_dir):
    paths = []
    for folder, _, names in os.walk(source_dir):
        for name in names:
            if name.endswith(".json"):
                paths.append(os.path.relpath(os.path.join(folder, name), source_dir).replace(os.sep, "/"))
    lines = []
    for path in sorted(paths):
        with open(os.path.join(source_dir, path), "rb") as data:
            lines.append(f"{hashlib.sha256(data.read()).hexdigest()}  {path}\n")
    return "".join(lines)


class Form:
    """A form as the table writes it: lines of positions and marks, chains of line numbers."""

    def __init__(self, names, pinyin, number, source):
        self.source = source
        self.names = names
        self.pinyin = pinyin
        self.number = number
        self.lines = []
        self.chains = []  # (class, [line numbers, 1-based])
        self.example = ""
        self.faults = []
        self.dropped = ""
        self.chains_fixed = False

    @property
    def tune(self):
        return self.names[0]

    def pattern(self):
        return "".join(character for line in self.lines for character in split_line(line)[0])

    def block(self):
        lines = [f"names {' '.join(self.names)}", f"pinyin {' '.join(self.pinyin)}",
                 f"form {self.number}", f"characters {len(self.pattern())}"]
        lines += [f"line {line}" for line in self.lines]
        lines += [f"chain {kind} {' '.join(map(str, members))}" for kind, members in self.chains]
        lines.append(f"example {self.example}")
        return "\n".join(lines) + "\n"


def split_line(line):
    """'中仄读平平韵' -> ('中仄平平', [(2, '读'), (4, '韵')]): the positions, and each mark with
    the number of positions before it."""
    positions, marks, index = "", [], 0
    while index < len(line):
        if line[index] in POSITIONS:
            positions += line[index]
            index += 1
            continue
        mark = next((mark for mark in MARKS if line.startswith(mark, index)), None)
        if mark is None:
            raise TableError(f"{line!r}: {line[index]!r} is neither 平, 仄, 中 nor a mark")
        marks.append((len(positions), mark))
        index += len(mark)
    return positions, marks


def read_syllables(path):
    """Each character's syllables without tone, from the rhyme table data/data.txt."""
    syllables = {}
    try:
        with open(path, encoding="utf-8") as lines:
            for line in lines:
                reading, characters = line.rstrip("\n").split(" ", 1)
                for character in characters:
                    syllables.setdefault(character, set()).add(reading[:-1])
    except (OSError, ValueError) as error:
        raise TableError(f"{path}: {getattr(error, 'strerror', None) or error}") from error
    return syllables


def spells(name, spelling, syllables, initials):
    """Whether the spelling is the name read syllable by syllable (or their first letters)."""
    if not name:
        return not spelling
    for syllable in syllables.get(name[0], ()):
        piece = syllable[0] if initials else syllable
        if spelling.startswith(piece) and spells(name[1:], spelling[len(piece):], syllables, initials):
            return True
    return False


def pinyin_order(names, spellings, syllables):
    """The spellings in the names' order, each name's full spelling, then its initials; what
    no name reads as follows in code point order."""
    left = list(dict.fromkeys(spellings))
    ordered = []
    for name in names:
        for initials in (False, True):
            spelling = next((spelling for spelling in left if spells(name, spelling, syllables, initials)), None)
            if spelling:
                ordered.append(spelling)
                left.remove(spelling)
    return ordered + sorted(left)


def read_form(entry, number, source, syllables):
    """The form as the source gives it, cut into lines; faults are noted, not raised, so that a
    fix can still be applied."""
    form = Form(entry["names"], pinyin_order(entry["names"], entry["pinyins"], syllables), number, source)
    form.example = source["origin"]
    joined = "".join(source["ge_lyu_sep"])
    stream = "".join(character for character in joined if character in PATTERN_CHARACTERS)
    form.dropped = "".join(character for character in joined
                           if character not in PATTERN_CHARACTERS and not character.isspace())
    # The example's breaks, sentence by sentence and at each full-width space inside one, say
    # how many positions come before each mark; a break with no mark in the pattern (where the
    # refrain of 竹枝词 is sung) joins its two pieces.
    counts = [len(piece) - len(re.findall(r"[，。、？！；：\s]", piece))
              for sentence in source["ci_sep"] for piece in sentence.split("\u3000")]
    index, line = 0, ""
    for count in counts:
        if count == 0:
            continue
        piece = stream[index:index + count]
        if len(piece) < count or any(character not in POSITIONS for character in piece):
            form.faults.append("the pattern runs short of the example at its character "
                               f"{len(form.pattern() + line) + 1}")
            break
        index += count
        line += piece
        mark = next((mark for mark in MARKS if stream.startswith(mark, index)), "")
        index += len(mark)
        line += SAID_AS.get(mark, mark)
        if mark in LINE_ENDS:
            form.lines.append(line)
            line = ""
    if line:
        form.lines.append(line)
    if index < len(stream):
        form.faults.append(f"the pattern runs on past the example: {stream[index:]!r}")
    return form


def read_chains(form):
    """The source's chains of rhyme positions, as classes and line numbers."""
    ends = {}
    count = 0
    for number, line in enumerate(form.lines, 1):
        count += len(split_line(line)[0])
        ends[count - 1] = number
    form.chains = []
    chains = form.source["yun_classify"]
    for key in sorted(chains, key=lambda key: min(abs(place) for place in chains[key])):
        members = []
        for place in chains[key]:
            if abs(place) not in ends:
                form.faults.append(f"the rhyme at character {abs(place) + 1} ends no line")
                continue
            members.append(ends[abs(place)])
        form.chains.append((chain_class(form, members), sorted(members)))


def last_tone_and_mark(line):
    positions, marks = split_line(line)
    return positions[-1] if positions else "", marks[-1][1] if marks else ""


def chain_class(form, members):
    """A chain's class is the tone of its own rhymes (韵, 换…韵); one of 叶 alone is the other
    class of its rhymes'."""
    own = {last_tone_and_mark(form.lines[number - 1])[0] for number in members
           if last_tone_and_mark(form.lines[number - 1])[1] in RHYME_MARKS - OTHER_TONE}
    if not own:
        own = {OTHER_CLASS.get(last_tone_and_mark(form.lines[number - 1])[0], "中") for number in members}
    return own.pop() if len(own) == 1 else "中"


def same_line(line, other):
    """Whether two lines of a tune are the same line in two forms: as many positions, their 读 at
    the same places, both rhyming or neither, and ending in the same tone (a line ending in 平
    and one ending in 仄 are set to different patterns) unless either ends free."""
    (positions, marks), (other_positions, other_marks) = split_line(line), split_line(other)
    ends = positions[-1], other_positions[-1]
    return (len(positions) == len(other_positions)
            and [place for place, mark in marks if mark == "读"] == [place for place, mark in other_marks if mark == "读"]
            and (marks[-1][1] in RHYME_MARKS) == (other_marks[-1][1] in RHYME_MARKS)
            and (ends[0] == ends[1] or "中" in ends))


def corresponding_lines(first, other):
    """Pairs (index in first, index in other) of the lines that correspond: a diff of the two
    forms' lines, the most pairs of same lines in order and, of those, the most at the same
    index (啰唝曲 2 rhymes its first line too: its second line is still the first form's second)."""
    best = [[(0, 0)] * (len(other) + 1) for _ in range(len(first) + 1)]
    for i in range(len(first) - 1, -1, -1):
        for j in range(len(other) - 1, -1, -1):
            best[i][j] = max(best[i + 1][j], best[i][j + 1])
            if same_line(first[i], other[j]):
                paired = best[i + 1][j + 1]
                best[i][j] = max(best[i][j], (paired[0] + 1, paired[1] + (i == j)))
    pairs, i, j = [], 0, 0
    while i < len(first) and j < len(other):
        paired = best[i + 1][j + 1]
        if same_line(first[i], other[j]) and best[i][j] == (paired[0] + 1, paired[1] + (i == j)):
            pairs.append((i, j))
            i, j = i + 1, j + 1
        elif best[i][j] == best[i + 1][j]:
            i += 1
        else:
            j += 1
    return pairs


def take_either(form, first):
    """The book gives an extra form's 可平可仄 by reference to the first form, so the source
    marks the extra form with its own example's tones: where its line corresponds to a line of
    the first form, each position the first form leaves free (中) becomes 中 too, but for a
    rhyme, whose class is its chain's."""
    for i, j in corresponding_lines(first.lines, form.lines):
        free, _ = split_line(first.lines[i])
        positions, marks = split_line(form.lines[j])
        last = len(positions) - 1 if marks[-1][1] in RHYME_MARKS else len(positions)
        positions = "".join("中" if free[place] == "中" and place != last else position
                            for place, position in enumerate(positions))
        form.lines[j] = joined_line(positions, marks)


def joined_line(positions, marks):
    """split_line's inverse."""
    line, start = "", 0
    for place, mark in marks:
        line += positions[start:place] + mark
        start = place
    return line + positions[start:]


def check_form(form):
    """What the table promises of every form; the list of faults, empty when it keeps them."""
    faults = []
    source = form.source
    pattern = form.pattern()
    if pattern != source["ge_lyu_str"]:
        faults.append(f"its lines hold {len(pattern)} positions, the plain pattern {len(source['ge_lyu_str'])}, "
                      "or they differ")
    example = HAN.findall(form.example)
    if len(example) != len(pattern):
        faults.append(f"its example has {len(example)} Han characters, the pattern {len(pattern)} positions")
    stray = [character for character in form.example if not HAN.match(character) and character not in "，。、？！；："]
    if stray:
        faults.append(f"its example holds {''.join(stray)!r}, neither Han characters nor punctuation")
    rhymes = set()
    count = 0
    for number, line in enumerate(form.lines, 1):
        positions, marks = split_line(line)
        if not marks or marks[-1][0] != len(positions) or marks[-1][1] not in LINE_ENDS:
            faults.append(f"line {number} {line!r} does not end in a mark")
        elif marks[-1][1] in RHYME_MARKS or any(number in members for _, members in form.chains):
            rhymes.add(count + len(positions) - 1)
        count += len(positions)
    # The source's rhyme positions, unless a fix says which lines rhyme.
    if rhymes != set(source["rhyme_pos"]) and not form.chains_fixed:
        faults.append("its rhyme marks and chains are not at the rhyme positions "
                      f"{' '.join(str(place + 1) for place in sorted(set(source['rhyme_pos']) ^ rhymes))}")
    chained = [number for _, members in form.chains for number in members]
    if len(chained) != len(set(chained)):
        faults.append("a line is in two chains")
    for kind, members in form.chains:
        if kind not in ("平", "仄"):
            faults.append(f"a chain of lines {members} rhymes in both classes")
            continue
        for number in members:
            if not 1 <= number <= len(form.lines):
                faults.append(f"a chain names line {number}, of {len(form.lines)}")
                continue
            # 叶 is mostly the other class, but not always (an 入声 叶 with 上声 and 去声 rhymes
            # in 女冠子), so only the chain's own rhymes are held to its class.
            tone, mark = last_tone_and_mark(form.lines[number - 1])
            if mark in RHYME_MARKS - OTHER_TONE and tone != kind:
                faults.append(f"line {number} ends in {tone}, its {mark} in a {kind} chain")
    for number, line in enumerate(form.lines, 1):
        if last_tone_and_mark(line)[1] in RHYME_MARKS and number not in chained:
            faults.append(f"line {number} rhymes in no chain")
    return faults + form.faults


def read_fixes(path):
    """'TUNE<TAB>FORM<TAB>FIELD<TAB>VALUE<TAB># why': FIELD is 'example', 'line N' (N one past the
    last adds a line) or 'chain N' (the value as in the table: its class, then its lines)."""
    fixes = {}
    try:
        with open(path, encoding="utf-8") as lines:
            for number, line in enumerate(lines, 1):
                if line.startswith("#") or not line.strip():
                    continue
                parts = line.rstrip("\n").split("\t")
                if len(parts) != 5 or not parts[4].startswith("# ") or not parts[1].isdigit():
                    raise TableError(f"{path}:{number}: not 'TUNE<TAB>FORM<TAB>FIELD<TAB>VALUE<TAB># why'")
                field = parts[2].split(" ")
                if not (field == ["example"] or (len(field) == 2 and field[0] in ("line", "chain") and field[1].isdigit())):
                    raise TableError(f"{path}:{number}: the field {parts[2]!r} is none of 'example', 'line N', 'chain N'")
                fixes.setdefault((parts[0], int(parts[1])), []).append((number, field, parts[3]))
    except OSError as error:
        raise TableError(f"{path}: {error.strerror}") from error
    return fixes


def apply_fix(form, path, number, field, value):
    if field[0] == "example":
        form.example = value
        return
    index = int(field[1]) - 1
    if field[0] == "line":
        if not 0 <= index <= len(form.lines):
            raise TableError(f"{path}:{number}: {form.tune} form {form.number} has {len(form.lines)} lines")
        split_line(value)
        form.lines[index:index + 1] = [value]
        return
    kind, *members = value.split(" ")
    if kind not in ("平", "仄") or not members or not all(member.isdigit() for member in members):
        raise TableError(f"{path}:{number}: a chain is its class, 平 or 仄, then its line numbers")
    if not 0 <= index <= len(form.chains):
        raise TableError(f"{path}:{number}: {form.tune} form {form.number} has {len(form.chains)} chains")
    form.chains[index:index + 1] = [(kind, [int(member) for member in members])]


def make_table(source_dir, fixes_path, syllables_path, report):
    manifest = manifest_of(source_dir)
    digest = hashlib.sha256(manifest.encode("utf-8")).hexdigest()
    if digest != MANIFEST_SHA256:
        raise TableError(f"{source_dir}: the sources' manifest has sha256 {digest}, expected {MANIFEST_SHA256}; "
                         "a file is missing, added or changed")
    index = read_json(os.path.join(source_dir, "index.json"))
    if len(index) != TUNE_COUNT:
        raise TableError(f"{source_dir}/index.json: {len(index)} tunes, expected {TUNE_COUNT}")
    fixes = read_fixes(fixes_path)
    syllables = read_syllables(syllables_path)
    blocks, skipped, fixed, dropped = [], [], [], []
    first = None  # the current tune's first form, when it is kept
    for entry in index:
        sources = read_json(os.path.join(source_dir, "tunes", f"cipai_{entry['idx']}.json"))
        for number, source in enumerate(sources, 1):
            form = read_form(entry, number, source, syllables)
            read_chains(form)
            if form.dropped:
                dropped.append(f"{form.tune} {number}: {form.dropped}")
            own_fixes = fixes.pop((form.tune, number), [])
            if own_fixes:
                before = check_form(form)
                if not before:
                    raise TableError(f"{fixes_path}:{own_fixes[0][0]}: {form.tune} form {number} needs no fix")
                # Read again with the fixed lines, since the chains are read by line.
                form = read_form(entry, number, source, syllables)
                form.faults = []
                for line_number, field, value in own_fixes:
                    if field[0] != "chain":
                        apply_fix(form, fixes_path, line_number, field, value)
                read_chains(form)
                for line_number, field, value in own_fixes:
                    if field[0] == "chain":
                        apply_fix(form, fixes_path, line_number, field, value)
                        form.chains_fixed = True
                fixed.append(f"{form.tune} {number}: {'; '.join(before)}")
            faults = check_form(form)
            if faults:
                skipped.append(f"{form.tune} {number}: {'; '.join(faults)}")
                continue
            if number == 1:
                first = form
            elif first is not None and first.tune == form.tune:
                take_either(form, first)
            blocks.append(form.block())
    if fixes:
        (tune, number), entries = next(iter(fixes.items()))
        raise TableError(f"{fixes_path}:{entries[0][0]}: there is no form {number} of {tune}")
    for title, items in (("left out, failing the checks", skipped), ("fixed by hand", fixed),
                         ("example text dropped from the pattern", dropped)):
        if items and (report or title.startswith("left out")):
            print(f"{len(items)} forms {title}:", file=sys.stderr)
            for item in items:
                print(f"  {item}", file=sys.stderr)
    if report:
        print(f"{len(blocks)} forms of {len(index)} tunes written", file=sys.stderr)
    header = ("# 词谱: the tunes of 钦定词谱 (1715), one form a block; data/README.md gives the format.\n"
              "# Made by tools/make-ci-tunes.py from the couyun project's tables (MIT, Copyright (c) 2026\n"
              f"# hulbji), tools/ci-tunes-sources/, manifest sha256 {digest},\n"
              "# and the hand-kept fixes of data/ci-tunes-fixes.txt. Edit by hand, or regenerate.\n")
    return header + "\n" + "\n".join(blocks)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--source-dir", default=os.path.join(REPOSITORY, "tools", "ci-tunes-sources"))
    parser.add_argument("--fixes", default=os.path.join(REPOSITORY, "data", "ci-tunes-fixes.txt"))
    parser.add_argument("--syllables", default=os.path.join(REPOSITORY, "data", "data.txt"),
                        help="the rhyme table, whose readings pair each name with its pinyin")
    parser.add_argument("--output", default=os.path.join(REPOSITORY, "data", "ci-tunes.txt"))
    parser.add_argument("--report", action="store_true", help="print the forms fixed and the text dropped")
    arguments = parser.parse_args()

    def make():
        try:
            table = make_table(arguments.source_dir, arguments.fixes, arguments.syllables, arguments.report)
            with open(arguments.output, "w", encoding="utf-8", newline="\n") as output:
                output.write(table)
        except OSError as error:
            raise TableError(f"{arguments.output}: {error.strerror}") from error

    return run("make-ci-tunes", make)


if __name__ == "__main__":
    sys.exit(main())
