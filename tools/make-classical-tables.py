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
import hashlib
import json
import os
import subprocess
import sys

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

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


class TableError(Exception):
    pass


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


def read_json(path):
    try:
        with open(path, encoding="utf-8") as data:
            return json.load(data)
    except (OSError, ValueError) as error:
        raise TableError(f"{path}: {error}") from error


def han_characters(text):
    return [character for character in text if ord(character) >= 0x3400]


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
    """'+字<TAB>group' adds, '-字<TAB>group' removes; '#' starts a comment."""
    fixes = []
    try:
        with open(path, encoding="utf-8") as lines:
            for number, line in enumerate(lines, 1):
                text = line.split("#", 1)[0].strip()
                if not text:
                    continue
                parts = text.split("\t")
                if len(parts) != 2 or len(parts[0]) != 2 or parts[0][0] not in "+-" or parts[1] not in groups:
                    raise TableError(f"{path}:{number}: expected '+字<TAB>group' or '-字<TAB>group': {line!r}")
                fixes.append((parts[0][0], parts[0][1], parts[1]))
    except OSError as error:
        raise TableError(f"{path}: {error.strerror or error}") from error
    return fixes


def pingshui_rows(source_dir, converter, ambiguous):
    """Both 平水韵 sources merged. The simplified one was converted character by character, so
    a simplified character that stands for several traditional ones (干 for 乾 and 幹) may sit
    in the group of any of them: such characters are taken from the traditional source only."""
    names = pingshui_group_names()
    rows = {name: set() for name, _ in names}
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
                        rows[name].update(converter.forms(character))
    for section, groups in simplified.items():
        prefix = section.replace("部", "")
        for group, characters in groups.items():
            name = group_by_number(group if group.startswith(prefix) else prefix + group)
            if name not in rows:
                raise TableError(f"pingshui-charlesix59.json: unknown group {section} {group}")
            for character in characters:
                for one in han_characters(character):
                    if one not in ambiguous:
                        rows[name].update(converter.forms(one))
    for name, head in names:
        rows[name].add(head)
    return names, rows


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


def cilin_rows(source_dir, converter, pingshui_names, pingshui):
    names = cilin_group_names()
    rows = {name: set() for name, _ in names}
    source = read_json(os.path.join(source_dir, "cilin-charlesix59.json"))
    for part, classes in source.items():
        for kind, characters in classes.items():
            name = part + kind
            if name not in rows:
                raise TableError(f"cilin-charlesix59.json: unknown part {part} {kind}")
            for character in characters:
                for one in han_characters(character):
                    rows[name].update(converter.forms(one))
    group_of_head = {head: name for name, head in pingshui_names}
    for name, heads in names:
        for head in heads:
            rows[name].update(pingshui[group_of_head[head]])
    return names, rows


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
    for kind, character, group in fixes:
        if kind == "+":
            rows[group].add(character)
        else:
            rows[group].discard(character)


def write_table(path, title, names, rows, header):
    lines = [f"# {title}: one line a character and a group it rhymes in, 字<TAB>group.",
             "# Made by tools/make-classical-tables.py; do not edit by hand, edit data/classical-fixes.txt.",
             *header,
             f"# Groups in the book's order: {len(names)}."]
    for name, _ in names:
        for character in sorted(rows[name]):
            lines.append(f"{character}\t{name}")
    with open(path, "w", encoding="utf-8", newline="\n") as output:
        output.write("\n".join(lines) + "\n")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--source-dir", default=os.path.join(REPOSITORY, "tools", "classical-sources"))
    parser.add_argument("--unihan-dir", default="/usr/share/unicode")
    parser.add_argument("--output-dir", default=os.path.join(REPOSITORY, "data"))
    parser.add_argument("--fixes", default=os.path.join(REPOSITORY, "data", "classical-fixes.txt"))
    arguments = parser.parse_args()
    try:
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
        pingshui_names, pingshui = pingshui_rows(arguments.source_dir, converter, ambiguous)
        fixes = read_fixes(arguments.fixes, set(pingshui) | {name for name, _ in cilin_group_names()})
        apply_fixes(pingshui, [fix for fix in fixes if fix[2] in pingshui])
        add_unconverted_variants(pingshui, converter)
        cilin_names, cilin = cilin_rows(arguments.source_dir, converter, pingshui_names, pingshui)
        apply_fixes(cilin, [fix for fix in fixes if fix[2] in cilin])
        add_unconverted_variants(cilin, converter)
        write_table(os.path.join(arguments.output_dir, "pingshui.txt"), "平水韵", pingshui_names, pingshui, header)
        write_table(os.path.join(arguments.output_dir, "cilin.txt"), "词林正韵", cilin_names, cilin, header)
    except TableError as error:
        print(f"make-classical-tables: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
