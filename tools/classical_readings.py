"""Ties between the classical rhyme books' groups and the lexicon's modern readings, and the
rules that find junk in the books' scraped sources. Used by make-classical-tables.py and by the
data tests; standard library only.

A character sits in a group under some of its readings only: 区 qū is 七虞 and ōu 十一尤. The
rule that ties a reading to a group (data/README.md):
- its final is one the group's characters are read with (FINAL_COUNT, FINAL_SHARE), and its tone fits the
  group: tones 1-2 for a 平声 group, 3-4 for 上声 and 去声, any for 入声 but never a nasal final;
  among a character's 平, 上 and 去 groups, only where its final is not rare (SHARE_AGAINST_BEST);
- else, for a reading the first rule ties to none of the character's groups, its final is one of
  the group's main finals (MAIN_SHARE) in a 平, 上 or 去 group: the modern tone moved (侗 dòng in
  一东), and the character is 中 there;
- a group whose main final the character has, in the other tone, while that reading goes with
  another of its groups, is a 破读 Mandarin lost (乡 xiàng 漾): no reading goes with it ('-').
A common character (COMMON_COUNT) whose group neither rule reaches needs a decision by hand in
data/classical-fixes.txt; a rare one keeps the group under any reading.
"""

import collections

INITIALS = ("zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l", "g", "k", "h", "j", "q", "x", "r", "z", "c", "s")
# A final counts as one of a group's when this many of its characters with one reading have it.
FINAL_COUNT = 3
# A reading the first rule ties to several 平, 上 or 去 groups of a character stays with those
# where its final's share is at least this part of the best one's: 区 qū with 七虞, where ü is
# common, not with 十一尤, where it is rare.
SHARE_AGAINST_BEST = 0.25
# A main final: this share of those characters.
MAIN_SHARE = 0.10
# Characters the lexicon counts this often have their untied groups judged by hand.
COMMON_COUNT = 1000
ANY = "*"    # the group under any reading: the lexicon cannot read the character, or it is rare
NONE = "-"   # a classical reading only: no modern reading goes with the group


def final_of(reading):
    """'qiu1' -> 'iou', 'ju1' -> 'ü', 'shi4' -> '-i', 'weng1' -> 'ong', 'huar1' -> 'ua'."""
    syllable = reading.rstrip("012345").replace("v", "ü").replace("u:", "ü")
    if syllable.endswith("r") and syllable != "er":
        syllable = syllable[:-1]
    initial = next((each for each in INITIALS if syllable.startswith(each) and len(syllable) > len(each)), "")
    rest = syllable[len(initial):]
    if not initial and rest[:1] == "y":
        rest = rest[1:]
        rest = "ü" + rest[1:] if rest.startswith("u") else rest if rest.startswith("i") else "i" + rest
    elif not initial and rest[:1] == "w":
        rest = rest[1:] if rest.startswith("wu") else "u" + rest[1:]
    if initial in ("j", "q", "x") and rest.startswith("u"):
        rest = "ü" + rest[1:]
    if initial in ("zh", "ch", "sh", "r", "z", "c", "s") and rest == "i":
        return "-i"
    if initial:
        rest = {"iu": "iou", "ui": "uei", "un": "uen"}.get(rest, rest)
    return {"ueng": "ong", "üe": "üe"}.get(rest, rest)


def tone_of(reading):
    return int(reading[-1]) if reading[-1:].isdigit() else 0


def is_nasal(final):
    return final.endswith("n") or final.endswith("ng")


def class_of(group):
    """'ping', 'ze' (上声 去声 仄声) or 'ru' (入声), by the group's name."""
    return "ping" if "平" in group else "ru" if "入" in group else "ze"


def read_lexicon(path):
    """Each character's readings, most frequent first, and its count over them all, from the
    single-character lines of a words file."""
    readings = collections.defaultdict(list)
    counts = collections.Counter()
    with open(path, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#"):
                continue
            parts = line.rstrip("\n").split("\t")
            if len(parts) >= 3 and len(parts[0]) == 1 and " " not in parts[1]:
                readings[parts[0]].append(parts[1])
                counts[parts[0]] += int(parts[2])
    return readings, counts


class Ties:
    """The rule's ties for one book: rows maps each group to its characters. A group's finals
    are counted on the characters trusted(character, group) says are sure, so that junk does
    not make its own finals look like the group's."""

    def __init__(self, rows, readings, trusted=lambda character, group: True):
        self.rows = rows
        self.readings = readings
        self.finals = {}
        self.main = {}
        self.share = {}
        for group, characters in rows.items():
            finals = collections.Counter(final_of(self.readings[c][0]) for c in characters
                                         if len(self.readings.get(c, ())) == 1 and trusted(c, group))
            known = sum(finals.values())
            self.finals[group] = {final for final, count in finals.items() if count >= FINAL_COUNT}
            self.share[group] = {final: count / known for final, count in finals.items()}
            self.main[group] = {final for final, count in finals.items() if known and count / known >= MAIN_SHARE}
        self.groups_of = collections.defaultdict(list)
        for group, characters in rows.items():
            for character in characters:
                self.groups_of[character].append(group)

    def fits(self, group, reading):
        final = final_of(reading)
        if final not in self.finals[group]:
            return False
        kind = class_of(group)
        if kind == "ru":
            return not is_nasal(final)
        return tone_of(reading) in ((1, 2) if kind == "ping" else (3, 4))

    def by_rule(self, character, group):
        """The readings the rule ties to the group, most frequent first; empty if none."""
        own = self.readings.get(character, [])
        tied = [reading for reading in own if self.fits(group, reading) and self.best_of(character, group, reading)]
        if tied or class_of(group) == "ru":
            return tied
        elsewhere = {reading for other in self.groups_of[character] for reading in own if self.fits(other, reading)}
        return [reading for reading in own
                if reading not in elsewhere and final_of(reading) in self.main[group]]

    def best_of(self, character, group, reading):
        """Whether the group is among the character's likeliest for the reading (SHARE_AGAINST_BEST)."""
        if class_of(group) == "ru":
            return True
        final = final_of(reading)
        shares = [self.share[other].get(final, 0.0) for other in self.groups_of[character]
                  if class_of(other) != "ru" and self.fits(other, reading)]
        return self.share[group].get(final, 0.0) >= SHARE_AGAINST_BEST * max(shares)

    def other_tone(self, character, group):
        """Whether the group holds the character under a reading of the other tone that
        Mandarin lost (破读: 乡 xiàng, 王 wàng), its modern reading going with another of its
        groups: the group's final, the other tone, no tie. Such a group gets no reading."""
        return class_of(group) != "ru" and any(final_of(reading) in self.main[group]
                                               for reading in self.readings.get(character, []))


def junk_findings(ties, single_source):
    """What the junk rules find in one book, as (rule, character, group, why) rows:
    entering-nasal: a 入声 character every reading of which ends in -n or -ng;
    one-source-far: a character only one source puts in the group (single_source(character,
    group)), read with none of the group's finals."""
    found = []
    for group, characters in ties.rows.items():
        for character in sorted(characters):
            own = ties.readings.get(character)
            if not own:
                continue
            if class_of(group) == "ru" and all(is_nasal(final_of(reading)) for reading in own):
                found.append(("entering-nasal", character, group, " ".join(own)))
            elif single_source(character, group) and not any(final_of(r) in ties.finals[group] for r in own):
                found.append(("one-source-far", character, group, " ".join(own)))
    return found


def larger_groups(sizes_left, sizes_right, names=("left", "right")):
    """Groups one source lists far more characters of than the other: a quarter more, and at
    least eight. Rows of (group, size, other size, which source)."""
    found = []
    for group in sizes_left:
        left, right = sizes_left[group], sizes_right.get(group, 0)
        if right and abs(left - right) >= 8 and max(left, right) > 1.25 * min(left, right):
            found.append((group, max(left, right), min(left, right), names[0] if left > right else names[1]))
    return found
