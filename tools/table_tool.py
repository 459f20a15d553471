"""What the table generators of tools/ share: the repository they take their defaults from, the
error a source or a fixes file raises, reading a JSON source, and how a generator ends on an error."""

import json
import os
import sys

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class TableError(Exception):
    """A source or a fixes file the table cannot be made from; the message names it and why."""


def read_json(path):
    try:
        with open(path, encoding="utf-8") as data:
            return json.load(data)
    except (OSError, ValueError) as error:
        raise TableError(f"{path}: {getattr(error, 'strerror', None) or error}") from error


def run(program, make):
    """Calls make(): a TableError is said on stderr after the program's name, and ends it with 1."""
    try:
        make()
    except TableError as error:
        print(f"{program}: {error}", file=sys.stderr)
        return 1
    return 0
