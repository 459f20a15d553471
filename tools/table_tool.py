"""What the table generators of tools/ share: the repository they take their defaults from, the
error a source or a fixes file raises, and how a generator ends on one."""

import os
import sys

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


class TableError(Exception):
    """A source or a fixes file the table cannot be made from; the message names it and why."""


def run(program, make):
    """Calls make(): a TableError is said on stderr after the program's name, and ends it with 1."""
    try:
        make()
    except TableError as error:
        print(f"{program}: {error}", file=sys.stderr)
        return 1
    return 0
