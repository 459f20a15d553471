#!/usr/bin/python3
"""Checks that a file holds exactly one JSON document shaped as yayun --json writes it.

Usage: check_json.py FILE   prints "answers N, readings N, matches N"; exit status 1 on a fault.
"""
import json
import sys

sys.dont_write_bytecode = True  # the module beside this script leaves no cache in the tree
from json_shape import expect, fail, strings


def expect_keys(value, keys, where):
    expect(value, dict, where)
    if sorted(value) != sorted(keys):
        fail(f"{where} has the keys {sorted(value)}, not {sorted(keys)}")


TAGS = {"name", "person", "place", "org", "idiom", "classical", "official", "measure", "tech", "species"}


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        document = json.load(file)  # fails on a second document or trailing bytes
    answers = document if isinstance(document, list) else [document]
    readings = matches = 0
    for answer in answers:
        optional = [key for key in ("simplified", "compared", "syllables") if key in answer]
        expect_keys(answer, ["input", "scheme", "order", "readings"] + optional, "an answer")
        expect(answer["input"], str, "input")
        expect(answer["scheme"], str, "scheme")
        if answer["order"] not in ("poetry", "everyday", "lyrics"):
            fail(f"the order {answer['order']!r} is none of poetry, everyday, lyrics")
        expect(answer["readings"], list, "readings")
        for reading in answer["readings"]:
            readings += 1
            expect_keys(reading, ["pinyin", "rhymes", "total", "hidden", "matches"], "a reading")
            strings(reading["pinyin"], "pinyin")
            strings(reading["rhymes"], "rhymes")
            expect(reading["total"], int, "total")
            expect(reading["hidden"], int, "hidden")
            expect(reading["matches"], list, "matches")
            for match in reading["matches"]:
                matches += 1
                # Only a tagged entry has tags, only one the poems use a count in them, only one
                # the examples file has an example; a match of a rhyme book names its group.
                optional = [key for key in ("poetry", "tags", "example", "group", "near") if key in match]
                expect_keys(match, ["text", "pinyin", "count"] + optional, "a match")
                if "tags" in match:
                    strings(match["tags"], "tags")
                    if not match["tags"] or not set(match["tags"]) <= TAGS:
                        fail(f"{match['text']} has the tags {match['tags']}")
                if "poetry" in match:
                    expect(match["poetry"], int, "poetry")
                    if match["poetry"] <= 0:
                        fail(f"{match['text']} has a count in the poems of {match['poetry']}, written only when above 0")
                if "example" in match:
                    expect_keys(match["example"], ["line", "title", "author"], "an example")
                    for key in ("line", "title", "author"):
                        expect(match["example"][key], str, "an example's " + key)
                        if not match["example"][key]:
                            fail(f"{match['text']} has an example with an empty {key}")
                expect(match["text"], str, "text")
                strings(match["pinyin"], "a match's pinyin")
                expect(match["count"], int, "count")
            # total counts words; a word is listed once for each of its readings that rhymes.
            words = {match["text"] for match in reading["matches"]}
            if len(reading["rhymes"]) > len(reading["pinyin"]) or reading["total"] < len(words):
                fail(f"reading {reading['pinyin']} has more rhymes than syllables or more words than its total")
    print(f"answers {len(answers)}, readings {readings}, matches {matches}")


main()
