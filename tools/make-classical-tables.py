#!/usr/bin/python3
"""Writes the classical rhyme book tables data/pingshui.txt (平水韵) and data/cilin.txt (词林正韵).

Sources (pinned by sha256, see SOURCES): two scraped tables of 平水韵, one in traditional and
one in simplified characters, and one of 词林正韵, kept with their
licences in tools/classical-sources/.
Every character goes through OpenCC's t2s conversion (the `opencc` command) unless it is a
character of the general standard list (通用规范汉字表, Unihan kTGH) already, so 乾 stays 乾 and
is not turned into 干. A variant form outside that list (隣, 疎) keeps its line and brings its
standard form (邻, 疏) beside it, found through Unihan's variant fields. Each group's head and
the hand-kept lines of data/classical-fixes.txt are added last.

Usage: make-classical-tables.py [--source-dir DIR] [--unihan-dir DIR] [--output-dir data]
"""

import argparse
import bz2
import collections
import hashlib
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # the rules module beside this script leaves no cache in the tree
from classical_readings import ANY, COMMON_COUNT, NONE, Ties, class_of, junk_findings, larger_groups, read_lexicon
from table_tool import REPOSITORY, TableError, read_json, run

SOURCES = {
    "pingshui-rbnyng.json": "1076521846668001797a1bd742b81059a5b0ac3ea1e7b606b52f7f569997186a",
    "pingshui-charlesix59.json": "fd11164ca1b848eb6b777688d5d6628ce772d72d0a25a0efd12d6b58459c6e2e",
    "cilin-charlesix59.json": "615736bb33a3c8657bf7d6a7d27f9698eaa4e82fbc76d19c425cb0d9e416032f",
}

NUMBERS = ["一", "二", "三", "四", "五", "六", "七", "八", "九", "十"]


def chinese_number(value):
    """1 -> 一, 14 -> 十四, 20 -> 二十, 29 -> 二十九."""
    tens, units = divmod(value, 10)
    text = ""
    if tens:
        text = ("" if tens == 1 else NUMBERS[tens - 1]) + "十"
    if units:
        text += NUMBERS[units - 1]
    return text


# The 106 groups in the book's order: section prefix, then the group's own name (number + head).
PINGSHUI_GROUPS = {
    "上平": "东冬江支微鱼虞齐佳灰真文元寒删",
    "下平": "先萧肴豪歌麻阳庚青蒸尤侵覃盐咸",
    "上声": "董肿讲纸尾语麌荠蟹贿轸吻阮旱潸铣筱巧皓哿马养梗迥有寝感琰豏",
    "去声": "送宋绛寘未御遇霁泰卦队震问愿翰谏霰啸效号个祃漾敬径宥沁勘艳陷",
    "入声": "屋沃觉质物月曷黠屑药陌锡职缉合叶洽",
}

# 词林正韵's parts and, for each of their classes, the 平水韵 groups that went into it whole
# (the groups split between two parts, 佳 灰 元 蟹 贿 阮 泰 卦 队 愿 叶, are left out): every
# character of those groups, their heads included, is added to the part, which fills the gaps
# of the one 词林正韵 source from the two 平水韵 ones.
CILIN_WHOLE_GROUPS = [
    ("平声", "东冬", "仄声", "董肿送宋"),
    ("平声", "江阳", "仄声", "讲养绛漾"),
    ("平声", "支微齐", "仄声", "纸尾荠寘未霁"),
    ("平声", "鱼虞", "仄声", "语麌御遇"),
    ("平声", "", "仄声", ""),
    ("平声", "真文", "仄声", "轸吻震问"),
    ("平声", "寒删先", "仄声", "旱潸铣翰谏霰"),
    ("平声", "萧肴豪", "仄声", "筱巧皓啸效号"),
    ("平声", "歌", "仄声", "哿个"),
    ("平声", "麻", "仄声", "马祃"),
    ("平声", "庚青蒸", "仄声", "梗迥敬径"),
    ("平声", "尤", "仄声", "有宥"),
    ("平声", "侵", "仄声", "寝沁"),
    ("平声", "覃盐咸", "仄声", "感琰豏勘艳陷"),
    ("入声", "屋沃"),
    ("入声", "觉药"),
    ("入声", "质陌锡职缉"),
    ("入声", "物月曷黠屑"),
    ("入声", "合洽"),
]


def pingshui_group_names():
    names = []
    for section, heads in PINGSHUI_GROUPS.items():
        for number, head in enumerate(heads, 1):
            names.append((section + chinese_number(number) + head, head))
    return names


def cilin_group_names():
    names = []
    for number, row in enumerate(CILIN_WHOLE_GROUPS, 1):
        part = "第" + chinese_number(number) + "部"
        for index in range(0, len(row), 2):
            names.append((part + row[index], row[index + 1]))
    return names


def sha256_of(path):
    with open(path, "rb") as data:
        return hashlib.sha256(data.read()).hexdigest()


def han_characters(text):
    """The CJK ideographs of a text: the scraped lists hold punctuation and page text too."""
    return [character for character in text
            if 0x3400 <= ord(character) <= 0x9FFF or 0xF900 <= ord(character) <= 0xFAFF or ord(character) >= 0x20000]


def read_unihan(unihan_dir):
    """The standard list's characters, every character's variants, and the simplified characters
    that stand for more than one traditional one (干 for 乾 幹 榦), from Unihan."""
    standard = set()
    variants = {}
    ambiguous = set()
    wanted = {"kSemanticVariant", "kZVariant", "kSimplifiedVariant", "kTraditionalVariant"}
    for name, fields in (("Unihan_OtherMappings.txt.bz2", {"kTGH"}), ("Unihan_Variants.txt.bz2", wanted)):
        path = os.path.join(unihan_dir, name)
        try:
            with bz2.open(path, "rt", encoding="utf-8") as lines:
                for line in lines:
                    parts = line.rstrip("\n").split("\t")
                    if len(parts) != 3 or parts[1] not in fields:
                        continue
                    character = chr(int(parts[0][2:], 16))
                    if parts[1] == "kTGH":
                        standard.add(character)
                        continue
                    if parts[1] == "kTraditionalVariant":
                        if len(set(parts[2].split(" ")) - {parts[0]}) > 1:
                            ambiguous.add(character)
                        continue
                    for value in parts[2].split(" "):
                        variant = chr(int(value.split("<")[0][2:], 16))
                        if variant != character:  # both ways: Unihan often lists a pair on one side only
                            variants.setdefault(character, set()).add(variant)
                            variants.setdefault(variant, set()).add(character)
        except OSError as error:
            raise TableError(f"{path}: {error.strerror or error}") from error
    return standard, variants, ambiguous


def opencc_t2s(characters):
    """Each character converted on its own, so no phrase of the converter applies."""
    characters = sorted(set(characters))
    try:
        result = subprocess.run(["opencc", "-c", "t2s"], input="\n".join(characters) + "\n",
                                capture_output=True, text=True, encoding="utf-8", check=True)
    except (OSError, subprocess.CalledProcessError) as error:
        raise TableError(f"opencc -c t2s failed: {error}; tools/install-deps.sh installs opencc") from error
    converted = result.stdout.split("\n")[:len(characters)]
    if len(converted) != len(characters):
        raise TableError("opencc -c t2s returned fewer lines than it was given")
    return dict(zip(characters, converted))


class Converter:
    def __init__(self, standard, variants, simplified):
        self.standard = standard
        self.variants = variants
        self.simplified = simplified

    def simplify(self, character):
        if character in self.standard:
            return character
        converted = self.simplified.get(character, character)
        return converted if len(converted) == 1 else character

    def forms(self, character):
        """The character as the table lists it, and the standard forms of its variants."""
        main = self.simplify(character)
        result = [main]
        if main not in self.standard:
            for variant in sorted(self.variants.get(main, ())) + sorted(self.variants.get(character, ())):
                form = self.simplify(variant)
                if form in self.standard and form not in result:
                    result.append(form)
        return result


def read_fixes(path, groups):
    """'+字<TAB>group' adds, '-字<TAB>group' removes, '=字<TAB>group<TAB>readings' ties the
    group to readings by hand ('-': none, a classical reading only); '#' starts a comment."""
    fixes = []
    try:
        with open(path, encoding="utf-8") as lines:
            for number, line in enumerate(lines, 1):
                text = line.split("#", 1)[0].strip()
                if not text:
                    continue
                parts = text.split("\t")
                kind = parts[0][:1]
                wanted = 3 if kind == "=" else 2
                if (len(parts) != wanted or len(parts[0]) != 2 or kind not in "+-=" or parts[1] not in groups
                        or (kind == "=" and not parts[2].strip())):
                    raise TableError(f"{path}:{number}: expected '+字<TAB>group', '-字<TAB>group' or "
                                     f"'=字<TAB>group<TAB>readings': {line!r}")
                fixes.append((kind, parts[0][1], parts[1], parts[2].split() if kind == "=" else None))
    except OSError as error:
        raise TableError(f"{path}: {error.strerror or error}") from error
    return fixes


def pingshui_rows(source_dir, converter, ambiguous):
    """Both 平水韵 sources merged. The simplified one was converted character by character, so
    a simplified character that stands for several traditional ones (干 for 乾 and 幹) may sit
    in the group of any of them: such characters are taken from the traditional source only."""
    names = pingshui_group_names()
    rows = {name: set() for name, _ in names}
    origin = collections.defaultdict(set)  # (character, group) -> the sources that list it
    traditional = read_json(os.path.join(source_dir, "pingshui-rbnyng.json"))
    simplified = read_json(os.path.join(source_dir, "pingshui-charlesix59.json"))
    for sections in traditional.values():
        for groups in sections.values():
            for group, lists in groups.items():
                name = group_by_number(group)
                if name not in rows:
                    raise TableError(f"pingshui-rbnyng.json: unknown group {group}")
                for text in lists:
                    for character in han_characters(text):
                        for form in converter.forms(character):
                            rows[name].add(form)
                            origin[form, name].add("traditional")
    for section, groups in simplified.items():
        prefix = section.replace("部", "")
        for group, characters in groups.items():
            name = group_by_number(group if group.startswith(prefix) else prefix + group)
            if name not in rows:
                raise TableError(f"pingshui-charlesix59.json: unknown group {section} {group}")
            for character in characters:
                for one in han_characters(character):
                    if one not in ambiguous:
                        for form in converter.forms(one):
                            rows[name].add(form)
                            origin[form, name].add("simplified")
    for name, head in names:
        rows[name].add(head)
        origin[head, name].add("head")
    return names, rows, origin


def number_of(numeral):
    """一 -> 1, 十四 -> 14, 二十 -> 20, 二十九 -> 29."""
    if "十" not in numeral:
        return NUMBERS.index(numeral) + 1 if numeral else 0
    tens, units = numeral.split("十", 1)
    return (NUMBERS.index(tens) + 1 if tens else 1) * 10 + (NUMBERS.index(units) + 1 if units else 0)


def group_by_number(group):
    """'上平聲一東' or '一东' under 上平 -> '上平一东': the section and the number decide, since the
    sources spell some heads differently (篠 for 筱)."""
    for section, (traditional, simplified) in SECTION_SPELLINGS.items():
        for spelling in (traditional, simplified):
            if group.startswith(spelling):
                group = group[len(spelling):]
                numeral = ""
                while group and group[0] in NUMBERS:
                    numeral, group = numeral + group[0], group[1:]
                number = number_of(numeral)
                heads = PINGSHUI_GROUPS[section]
                if 1 <= number <= len(heads):
                    return section + chinese_number(number) + heads[number - 1]
    return None


SECTION_SPELLINGS = {"上平": ("上平聲", "上平声"), "下平": ("下平聲", "下平声"), "上声": ("上聲", "上声"),
                     "去声": ("去聲", "去声"), "入声": ("入聲", "入声")}


def cilin_source_rows(source_dir, converter):
    """The 词林正韵 source alone: its parts' characters and where each came from."""
    rows = {name: set() for name, _ in cilin_group_names()}
    origin = collections.defaultdict(set)
    source = read_json(os.path.join(source_dir, "cilin-charlesix59.json"))
    for part, classes in source.items():
        for kind, characters in classes.items():
            name = part + kind
            if name not in rows:
                raise TableError(f"cilin-charlesix59.json: unknown part {part} {kind}")
            for character in characters:
                for one in han_characters(character):
                    for form in converter.forms(one):
                        rows[name].add(form)
                        origin[form, name].add("cilin")
    return rows, origin


def fill_cilin(rows, origin, pingshui_names, pingshui):
    """Every character of the 平水韵 groups that went into a part whole joins the part."""
    group_of_head = {head: name for name, head in pingshui_names}
    for name, heads in cilin_group_names():
        for head in heads:
            for character in pingshui[group_of_head[head]]:
                rows[name].add(character)
                origin[character, name].add("pingshui")


def add_unconverted_variants(rows, converter):
    """Old variant forms that OpenCC leaves as they are (疎 of 疏, 廻 of 回) join their standard
    form's group, so a poem or a user typing them finds the group. Only those of the Basic
    Multilingual Plane: the rarer ones beyond it are neither typed nor drawn by common fonts."""
    for characters in rows.values():
        for character in sorted(characters):
            for variant in sorted(converter.variants.get(character, ())):
                if (ord(variant) <= 0xFFFF and variant not in converter.standard
                        and converter.simplify(variant) == variant):
                    characters.add(variant)


def apply_fixes(rows, fixes):
    for kind, character, group, _ in fixes:
        if kind == "+":
            rows[group].add(character)
        elif kind == "-":
            rows[group].discard(character)


class Book:
    """One book on its way to its table: its groups' characters, the junk rules' findings on
    the merged sources, and each (character, group)'s readings once settled."""

    def __init__(self, title, names, rows, readings, counts, trusted, single_source, also_suspect=()):
        self.title, self.names, self.rows = title, names, rows
        self.readings, self.counts, self.trusted = readings, counts, trusted
        ties = Ties(rows, readings, trusted)
        self.findings = junk_findings(ties, single_source)
        for suspect in also_suspect:
            self.findings += suspect(rows)
        self.ties = {}
        self.untied = []

    def settle(self, fixes, converter, inherited=lambda character, group: None,
               decided_elsewhere=lambda character, group: False):
        """Applies the hand fixes, then ties every (character, group) to its readings: by hand,
        as inherited (a 词林正韵 part from the 平水韵 groups it was made of), by rule, any
        reading for a character the lexicon cannot read or counts rarely."""
        own = [fix for fix in fixes if fix[2] in self.rows]
        apply_fixes(self.rows, own)
        add_unconverted_variants(self.rows, converter)
        by_hand = {(character, group): readings for kind, character, group, readings in own if kind == "="}
        removed = {(character, group) for kind, character, group, _ in own if kind == "-"}
        ties = Ties(self.rows, self.readings, self.trusted)
        for group, characters in self.rows.items():
            for character in characters:
                key = (character, group)
                if key in by_hand:
                    self.ties[key] = by_hand[key]
                elif tied := inherited(character, group):
                    self.ties[key] = tied
                elif tied := ties.by_rule(character, group):
                    self.ties[key] = tied
                elif ties.other_tone(character, group):
                    self.ties[key] = [NONE]
                else:
                    self.ties[key] = [ANY]
                    if self.readings.get(character) and self.counts[character] >= COMMON_COUNT:
                        self.untied.append(key)
        self.decided = removed | set(by_hand) | {key for key in self.ties if decided_elsewhere(*key)}
        for kind, character, group, _ in own:
            if kind == "=" and character not in self.rows[group]:
                raise TableError(f"{character} is tied by hand to {group}, which does not hold it")

    def undecided(self):
        """The findings and the untied common characters no hand fix decides."""
        return ([row for row in self.findings if (row[1], row[2]) not in self.decided]
                + [("untied-common", character, group, " ".join(self.readings[character]))
                   for character, group in sorted(self.untied)])

    def report(self, output):
        rules = collections.Counter(row[0] for row in self.findings)
        decided = collections.Counter(row[0] for row in self.findings if (row[1], row[2]) in self.decided)
        for rule in sorted(rules):
            print(f"{self.title} {rule}: {rules[rule]} found, {decided[rule]} decided by hand", file=output)
        by_rule = sum(1 for key, tie in self.ties.items() if key not in self.decided and tie != [ANY])
        hand = sum(1 for key in self.ties if key in self.decided)
        anyway = sum(1 for tie in self.ties.values() if tie == [ANY])
        print(f"{self.title} ties: {by_rule} by rule, {hand} by hand, {anyway} under any reading", file=output)
        for row in self.undecided():
            print(f"{self.title} undecided {row[0]}: {row[1]}\t{row[2]}\t{row[3]}", file=output)

    def write(self, path, header):
        lines = [f"# {self.title}: one line a character and a group it rhymes in, 字<TAB>group<TAB>readings:",
                 "# the modern readings it rhymes there under ('*' any, '-' none: a classical reading only).",
                 "# Made by tools/make-classical-tables.py; do not edit by hand, edit data/classical-fixes.txt.",
                 *header,
                 f"# Groups in the book's order: {len(self.names)}."]
        for name, _ in self.names:
            for character in sorted(self.rows[name]):
                lines.append(f"{character}\t{name}\t{' '.join(self.ties[character, name])}")
        with open(path, "w", encoding="utf-8", newline="\n") as output:
            output.write("\n".join(lines) + "\n")


def inherited_ties(cilin_names, pingshui_names, pingshui_book):
    """A 词林正韵 part's character takes the readings its 平水韵 groups in the part tie it to,
    and the hand decisions made there."""
    group_of_head = {head: name for name, head in pingshui_names}
    sources = {part: [group_of_head[head] for head in heads] for part, heads in cilin_names}

    def inherited(character, part):
        ties = [pingshui_book.ties[character, group] for group in sources[part]
                if (character, group) in pingshui_book.ties]
        if not ties:
            return None
        if any(tie == [ANY] for tie in ties):
            return [ANY]
        readings = [reading for tie in ties for reading in tie if reading != NONE]
        return sorted(set(readings), key=readings.index) or [NONE]

    def decided(character, part):
        return any((character, group) in pingshui_book.decided for group in sources[part])
    return inherited, decided


def other_class(other_rows, other_name, only=None):
    """The check that a group of one class (平, 上去, 入; only: the one class to check) holds
    no character the other book lists only under the other classes (文 in an 入声 part, 就 in
    入声一屋)."""
    classes = collections.defaultdict(set)
    for group, characters in other_rows.items():
        for character in characters:
            classes[character].add(class_of(group))

    def suspect(rows):
        found = []
        for group, characters in rows.items():
            for character in sorted(characters):
                known = classes.get(character)
                if known and class_of(group) not in known and only in (None, class_of(group)):
                    found.append(("other-class", character, group, other_name + ": " + " ".join(sorted(known))))
        return found
    return suspect


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source-dir", default=os.path.join(REPOSITORY, "tools", "classical-sources"))
    parser.add_argument("--unihan-dir", default="/usr/share/unicode")
    parser.add_argument("--words", default=os.path.join(REPOSITORY, "data", "words.txt"))
    parser.add_argument("--output-dir", default=os.path.join(REPOSITORY, "data"))
    parser.add_argument("--fixes", default=os.path.join(REPOSITORY, "data", "classical-fixes.txt"))
    parser.add_argument("--report", action="store_true",
                        help="print what each junk rule found and every decision still to make by hand")
    parser.add_argument("--check", action="store_true", help="fail when a decision is still to make")
    arguments = parser.parse_args()

    def make():
        header = []
        for name, expected in SOURCES.items():
            digest = sha256_of(os.path.join(arguments.source_dir, name))
            if expected and digest != expected:
                raise TableError(f"{arguments.source_dir}/{name}: sha256 {digest}, expected {expected}")
            header.append(f"# Source {name} sha256 {digest}")
        standard, variants, ambiguous = read_unihan(arguments.unihan_dir)
        everything = set()
        for name in SOURCES:
            everything.update(han_characters(json.dumps(read_json(os.path.join(arguments.source_dir, name)),
                                                        ensure_ascii=False)))
        for variant_set in variants.values():
            everything.update(variant_set)
        everything.update(variants)
        simplified = opencc_t2s(everything)
        converter = Converter(standard, variants, simplified)
        try:
            readings, counts = read_lexicon(arguments.words)
        except OSError as error:
            raise TableError(f"{arguments.words}: {error.strerror or error}") from error

        pingshui_names, rows, origin = pingshui_rows(arguments.source_dir, converter, ambiguous)
        fixes = read_fixes(arguments.fixes, set(rows) | {name for name, _ in cilin_group_names()})

        # A group one source lacks (上声三讲 in the simplified one) is taken from the other whole.
        listed = {source: {group for (_, group), where in origin.items() if source in where}
                  for source in ("traditional", "simplified")}

        def both_sources(character, group):
            return (len(origin[character, group] & {"traditional", "simplified"}) == 2
                    or any(group not in groups for groups in listed.values()))

        def one_source(character, group):
            return not both_sources(character, group) and "head" not in origin[character, group]

        def beyond_the_other(rows):
            """The characters of a much larger group that only its larger source lists."""
            found = []
            for group, _, _, source in larger:
                for character in sorted(rows[group]):
                    if origin[character, group] == {source}:
                        found.append(("larger-group", character, group, f"only in the {source} source"))
            return found

        larger = larger_groups(*(collections.Counter(group for (_, group), where in origin.items() if source in where)
                                 for source in ("traditional", "simplified")), ("traditional", "simplified"))
        cilin_source, cilin_origin = cilin_source_rows(arguments.source_dir, converter)
        pingshui = Book("平水韵", pingshui_names, rows, readings, counts,
                        lambda c, g: both_sources(c, g) or "head" in origin[c, g], one_source,
                        [beyond_the_other, other_class(cilin_source, "词林正韵", "ru")])
        pingshui.settle(fixes, converter)

        cilin_names = cilin_group_names()
        fill_cilin(cilin_source, cilin_origin, pingshui_names, pingshui.rows)
        # The parts of groups split between two parts (佳 灰 元 …) have no 平水韵 group to check them by.
        filled = {group for (_, group), where in cilin_origin.items() if "pingshui" in where}
        cilin = Book("词林正韵", cilin_names, cilin_source, readings, counts,
                     lambda c, g: "pingshui" in cilin_origin[c, g] or g not in filled,
                     lambda c, g: "pingshui" not in cilin_origin[c, g] and g in filled,
                     [other_class(pingshui.rows, "平水韵")])
        inherited, decided_in_pingshui = inherited_ties(cilin_names, pingshui_names, pingshui)
        cilin.settle(fixes, converter, inherited, decided_in_pingshui)

        pingshui.write(os.path.join(arguments.output_dir, "pingshui.txt"), header)
        cilin.write(os.path.join(arguments.output_dir, "cilin.txt"), header)
        if arguments.report:
            for group, more, fewer, source in larger:
                print(f"平水韵 larger-group: {group} {more} characters in the {source} source, {fewer} in the other")
            pingshui.report(sys.stdout)
            cilin.report(sys.stdout)
        if arguments.check and (pingshui.undecided() or cilin.undecided()):
            count = len(pingshui.undecided()) + len(cilin.undecided())
            raise TableError(f"{count} findings are not decided in {arguments.fixes}; --report lists them")

    return run("make-classical-tables", make)


if __name__ == "__main__":
    sys.exit(main())
