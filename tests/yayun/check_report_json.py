#!/usr/bin/python3
"""Checks that a file holds exactly one JSON document shaped as yayun --check --json writes it.

Usage: check_report_json.py FILE   prints "form F, lines N, faults N, notes N, suggestions N";
exit status 1 on a fault.
"""
import json
import sys

sys.dont_write_bytecode = True  # the module beside this script leaves no cache in the tree
from json_shape import expect, fail, strings

MARKS = {"平", "仄", "中", "?"}
FAULTS = {"tone", "lone-ping", "three-ping", "sticking", "opposition", "rhyme", "repeated-rhyme",
          "unknown-character", "length"}
NOTES = {"rescue", "heteronym", "neighbour-rhyme", "three-ze"}
FORMS = {"五言绝句", "七言绝句", "五言律诗", "七言律诗", "五言排律", "七言排律", "free"}


def expect_keys(value, required, optional, where):
    expect(value, dict, where)
    keys = set(value)
    if not set(required) <= keys or not keys <= set(required) | set(optional):
        fail(f"{where} has the keys {sorted(keys)}, not {sorted(required)} and some of {sorted(optional)}")


def marks(value, allowed, where):
    expect(value, list, where)
    for mark in value:
        if mark not in allowed:
            fail(f"{where} holds {mark!r}")


def findings(value, kinds, lines, where):
    expect(value, list, where)
    suggestions = 0
    for finding in value:
        expect_keys(finding, ["line", "kind", "message", "suggestions"], ["position"], f"a {where[:-1]}")
        expect(finding["line"], int, "line")
        if not 1 <= finding["line"] <= len(lines):
            fail(f"a {where[:-1]} names line {finding['line']} of {len(lines)}")
        if "position" in finding:
            expect(finding["position"], int, "position")
            if not 1 <= finding["position"] <= len(lines[finding["line"] - 1]["tones"]):
                fail(f"a {where[:-1]} names position {finding['position']} of line {finding['line']}")
        if finding["kind"] not in kinds:
            fail(f"{finding['kind']!r} is not a kind of {where}")
        expect(finding["message"], str, "message")
        strings(finding["suggestions"], "suggestions")
        suggestions += len(finding["suggestions"])
    return suggestions


def main():
    with open(sys.argv[1], encoding="utf-8") as file:
        document = json.load(file)  # fails on a second document or trailing bytes
    expect_keys(document, ["scheme", "form", "base", "lines", "faults", "notes"], [], "the report")
    expect(document["scheme"], str, "scheme")
    if document["form"] not in FORMS:
        fail(f"{document['form']!r} is not a form")
    regulated = document["form"] != "free"
    expect(document["base"], str, "base")
    if regulated != bool(document["base"]):
        fail("a base pattern goes with regulated verse and only with it")
    lines = document["lines"]
    expect(lines, list, "lines")
    for line in lines:
        expect_keys(line, ["text", "tones"] + (["expected"] if regulated else []), ["rhyme", "chain"], "a line")
        expect(line["text"], str, "text")
        marks(line["tones"], MARKS, "tones")
        if regulated:
            marks(line["expected"], {"平", "仄", "中"}, "expected")
            if len(line["expected"]) != len(line["tones"]):
                fail(f"{line['text']} expects {len(line['expected'])} places for {len(line['tones'])} characters")
        if "rhyme" in line:
            expect_keys(line["rhyme"], ["groups", "ok"], [], "a rhyme")
            expect(line["rhyme"]["ok"], bool, "ok")
            for group in line["rhyme"]["groups"]:
                expect(group, str, "a group")
        if "chain" in line:
            if regulated or not (isinstance(line["chain"], str) and len(line["chain"]) == 1):
                fail(f"{line['text']} has the chain {line['chain']!r}")
    suggestions = findings(document["faults"], FAULTS, lines, "faults")
    suggestions += findings(document["notes"], NOTES, lines, "notes")
    print(f"form {document['form']}, lines {len(lines)}, faults {len(document['faults'])}, "
          f"notes {len(document['notes'])}, suggestions {suggestions}")


main()
