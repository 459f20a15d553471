"""The checks that yayun's JSON documents are of the kinds they should be, for check_json.py
and check_report_json.py: a fault is said on stderr under the script's name and ends it with 1.
"""
import os
import sys


def fail(message):
    print(f"{os.path.basename(sys.argv[0])}: {message}", file=sys.stderr)
    sys.exit(1)


def expect(value, kind, where):
    if not isinstance(value, kind) or (kind is int and isinstance(value, bool)):
        fail(f"{where} is {type(value).__name__}, not {kind.__name__}")


def strings(value, where):
    expect(value, list, where)
    for item in value:
        expect(item, str, where + "[]")
