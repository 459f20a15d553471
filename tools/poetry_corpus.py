"""The poems of the npm package chinese-poetry, as the lexicon's generator reads them.

It reads the package's verse (全唐诗, 全宋诗, 宋词, 花间集, 南唐二主词, 诗经, 楚辞 and 纳兰性德's
poems), converts it to simplified characters with OpenCC, and gives each lexicon word its
count in the poems, the words the poets use that the lexicon lacks, and one line that uses
each word. Standard library only; OpenCC runs as the `opencc` command.
"""

import json
import os
import re
import subprocess
import tarfile
from collections import Counter

# The package's verse that is counted, by member name; the anthologies (唐诗三百首, 宋词三百首)
# repeat poems of 全唐诗 and 宋词, so they give examples only.
COUNTED_MEMBERS = re.compile(
    r"^package/dist/(?:quantangshi/poet\.(?:tang|song)\.\d+\.json"
    r"|songci/ci\.song\.\d+\.json"
    r"|wudaishici/huajianji/huajianji-\d+-juan\.json|wudaishici/nantang/poetrys\.json"
    r"|shijing/shijing\.json|chuci/chuci\.json|nalanxingde/[^/]+\.json)$")
ANTHOLOGY_MEMBERS = ("package/dist/quantangshi/唐诗三百首.json", "package/dist/songci/宋词三百首.json")
UNKNOWN_AUTHOR = "佚名"
# Notes inside a line: （一作…）, [缺], 〖伯三八六六〗.
NOTE = re.compile(r"[（(［\[【｛{〖][^）)］\]】｝}〗]*[）)］\]】｝}〗]")
SENTENCE_END = "。！？；!?;"
# Where a regulated line puts its words: 五言 2+2+1 or 2+1+2, 七言 2+2+2+1 or 2+2+1+2. A two
# character word starts at an aligned place; one starting elsewhere crosses a word boundary.
ALIGNED = {5: (0, 2, 3), 7: (0, 2, 4, 5)}
MISALIGNED = {5: (1,), 7: (1, 3)}
# The places that start a word in either reading of the line.
HEAD = {5: (0,), 7: (0, 2)}
# The three-character end of a line: 五言 2+3, 七言 2+2+3.
TAIL = {5: 2, 7: 4}


class CorpusError(Exception):
    pass


class Poem:
    """A poem: its title, author, lines (paragraphs, simplified) and whether it is counted."""

    __slots__ = ("title", "author", "paragraphs", "counted", "anthology")

    def __init__(self, title, author, paragraphs, counted, anthology):
        self.title = title
        self.author = author
        self.paragraphs = paragraphs
        self.counted = counted
        self.anthology = anthology


def one_line(text):
    return " ".join(str(text).split())


def poems_of(member, data):
    """The (title, author, paragraphs) of a member's JSON list of poems."""
    if not isinstance(data, list):
        raise CorpusError(f"{member}: not a list of poems")
    for index, poem in enumerate(data):
        if not isinstance(poem, dict):
            raise CorpusError(f"{member}: poem {index} is not an object")
        lines = poem.get("paragraphs", poem.get("content", poem.get("para")))
        if not isinstance(lines, list) or not all(isinstance(line, str) for line in lines):
            raise CorpusError(f"{member}: poem {index} has no list of lines")
        title = poem.get("title") or poem.get("rhythmic") or ""
        if not title:
            # 全唐诗's supplements hold the editors' notes as poems without a title.
            continue
        if member.startswith("package/dist/shijing/"):
            title = "·".join(part for part in (poem.get("chapter"), poem.get("section"), title) if part)
        yield one_line(title), one_line(poem.get("author") or UNKNOWN_AUTHOR), [one_line(line) for line in lines]


def members_of(path):
    """(member name, bytes) of the counted verse and the anthologies, in name order, from the
    package tarball or from a folder holding its package/ tree."""
    wanted = {}
    try:
        if os.path.isdir(path):
            for folder, _, files in os.walk(path):
                for name in files:
                    full = os.path.join(folder, name)
                    member = os.path.relpath(full, path).replace(os.sep, "/")
                    if COUNTED_MEMBERS.match(member) or member in ANTHOLOGY_MEMBERS:
                        with open(full, "rb") as source:
                            wanted[member] = source.read()
        else:
            with tarfile.open(path, "r:gz") as archive:
                for info in archive:
                    if info.isfile() and (COUNTED_MEMBERS.match(info.name) or info.name in ANTHOLOGY_MEMBERS):
                        wanted[info.name] = archive.extractfile(info).read()
    except OSError as error:
        raise CorpusError(f"{path}: {error.strerror or error}") from error
    except tarfile.TarError as error:
        raise CorpusError(f"{path}: not the chinese-poetry package as `npm pack` saves it ({error})") from error
    if not any(COUNTED_MEMBERS.match(member) for member in wanted):
        raise CorpusError(f"{path}: no poems; is it the chinese-poetry package?")
    for member in sorted(wanted):
        yield member, wanted.pop(member)


def opencc_t2s(texts):
    """The texts through OpenCC's t2s, in one run (most of the package is traditional)."""
    try:
        result = subprocess.run(["opencc", "-c", "t2s"], input="\n".join(texts) + "\n",
                                stdout=subprocess.PIPE, stderr=subprocess.PIPE, encoding="utf-8")
    except OSError as error:
        raise CorpusError(f"opencc: {error.strerror or error}; tools/install-deps.sh installs opencc") from error
    if result.returncode != 0:
        raise CorpusError(f"opencc -c t2s failed with status {result.returncode}: {result.stderr.strip()}")
    converted = result.stdout.split("\n")
    if len(converted) < len(texts):
        raise CorpusError("opencc -c t2s returned fewer lines than it was given")
    return converted[:len(texts)]


def read_poems(path):
    """The poems, simplified: the anthologies' first, then the counted verse in the order of
    the package's files."""
    shapes = []
    texts = []
    for member, content in members_of(path):
        try:
            data = json.loads(content.decode("utf-8"))
        except (UnicodeDecodeError, json.JSONDecodeError) as error:
            raise CorpusError(f"{path}: {member} is not UTF-8 JSON: {error}") from error
        anthology = member in ANTHOLOGY_MEMBERS
        for title, author, paragraphs in poems_of(member, data):
            shapes.append((len(paragraphs), anthology))
            texts.append(title)
            texts.append(author)
            texts.extend(paragraphs)
    converted = iter(opencc_t2s(texts))
    del texts
    poems = []
    for length, anthology in shapes:
        poems.append(Poem(next(converted), next(converted), [next(converted) for _ in range(length)],
                          not anthology, anthology))
    poems.sort(key=lambda poem: not poem.anthology)
    return poems


SENTENCE = re.compile(r"[^" + SENTENCE_END + r"]*[" + SENTENCE_END + r"]?")


def split_sentences(paragraph):
    """A paragraph's sentences, each ending with its stop (。！？；) where it has one."""
    return [sentence.strip() for sentence in SENTENCE.findall(NOTE.sub("", paragraph)) if sentence.strip()]


def han_runs(ranges):
    """A pattern for the 句 of a text: its runs of Han characters (punctuation and lost
    characters break them), the Han characters being the code point ranges given."""
    return re.compile("[" + "".join(f"\\U{low:08x}-\\U{high:08x}" for low, high in ranges) + "]+")


class Corpus:
    """The poems cut into 句: (clause, sentence, poem index) in the order examples are sought."""

    def __init__(self, poems, han_ranges):
        clauses_of = han_runs(han_ranges).findall
        self.poems = poems
        # Poets of the anthologies first, by how many poems of theirs the anthologies hold:
        # the best-known source of a line is the one a reader most likely knows.
        standing = Counter(poem.author for poem in poems if poem.anthology and poem.author != UNKNOWN_AUTHOR)
        order = sorted(range(len(poems)),
                       key=lambda index: (not poems[index].anthology, -standing.get(poems[index].author, 0), index))
        self.entries = []
        for index in order:
            for paragraph in poems[index].paragraphs:
                for sentence in split_sentences(paragraph):
                    for clause in clauses_of(sentence):
                        self.entries.append((clause, sentence, index))

    def counted_clauses(self):
        return [clause for clause, _, index in self.entries if self.poems[index].counted]


def prefixes_of(words):
    prefixes = set()
    for word in words:
        for end in range(1, len(word) + 1):
            prefixes.add(word[:end])
    return prefixes


def showable(text):
    """Whether the fonts the programs use can show the text: a character beyond the basic
    plane (𢌹, of CJK extension B on) or of private use has no glyph there."""
    return all(ord(character) <= 0xFFFF and not 0xE000 <= ord(character) <= 0xF8FF for character in text)


def count_and_find(corpus, words, longest, wanted_examples):
    """Counts each word's occurrences within the counted 句 (as a substring of a 句), and
    finds for each word that wanted_examples(word, count) accepts the first sentence that
    uses it in the corpus's order and that the fonts can show, with its title and author. Returns ({word: count},
    {word: (sentence, poem index)})."""
    prefixes = prefixes_of(words)
    shown = {}
    counts = Counter()
    first = {}
    for clause, sentence, index in corpus.entries:
        counted = corpus.poems[index].counted
        length = len(clause)
        for start in range(length):
            for end in range(start + 1, min(length, start + longest) + 1):
                piece = clause[start:end]
                if piece not in prefixes:
                    break
                if piece in words:
                    if counted:
                        counts[piece] += 1
                    if piece not in first:
                        if (sentence, index) not in shown:
                            poem = corpus.poems[index]
                            shown[(sentence, index)] = showable(sentence + poem.title + poem.author)
                        if shown[(sentence, index)]:
                            first[piece] = (sentence, index)
    examples = {word: found for word, found in first.items() if wanted_examples(word, counts.get(word, 0))}
    return counts, examples


class Candidate:
    """Where a two-character piece stands in the regulated 句: at a place where a word starts
    (aligned), at the line's head where no reading of the line puts a boundary inside it
    (head), or across a boundary (misaligned)."""

    __slots__ = ("aligned", "head", "misaligned")

    def __init__(self):
        self.aligned = 0
        self.head = 0
        self.misaligned = 0


def regulated_pieces(clauses):
    """Two-character pieces of the 五言 and 七言 句 by where they start, and their
    three-character ends: ({piece: Candidate}, Counter of ends)."""
    pairs = {}
    tails = Counter()
    for clause in clauses:
        length = len(clause)
        if length not in ALIGNED:
            continue
        for start in ALIGNED[length]:
            candidate = pairs.setdefault(clause[start:start + 2], Candidate())
            candidate.aligned += 1
            if start in HEAD[length]:
                candidate.head += 1
        for start in MISALIGNED[length]:
            pairs.setdefault(clause[start:start + 2], Candidate()).misaligned += 1
        tails[clause[TAIL[length]:]] += 1
    return pairs, tails
