#!/usr/bin/env python3
"""Prints the C tokens of preprocessed text, one a line, for comparing two
preprocessors' outputs token for token: line markers and the spacing
between tokens are left out; other directive lines (#pragma, #ident) give
their tokens too."""
import re
import sys

TOKEN = re.compile(r"""
    (?:u8|[uUL])?"(?:\\.|[^"\\\n])*"      # string literal
  | (?:u8|[uUL])?'(?:\\.|[^'\\\n])*'      # character constant
  | \.?[0-9](?:[eEpP][+-]|[0-9a-zA-Z_.'])*  # preprocessing number
  | [A-Za-z_$][A-Za-z_$0-9]*              # identifier
  | %:%:|\.\.\.|<<=|>>=|->|\+\+|--|<<|>>|<=|>=|==|!=|&&|\|\||[-+*/%&|^]=|\#\#|<:|:>|<%|%>|%:|::
  | \S                                    # any other character
""", re.VERBOSE)
LINE_MARKER = re.compile(r"^\s*#\s*(?:line\s+)?[0-9]+(?:\s|$)")


def main():
    with open(sys.argv[1], encoding="utf-8", errors="surrogateescape") as text:
        for line in text:
            if LINE_MARKER.match(line):
                continue
            for token in TOKEN.findall(line):
                sys.stdout.write(token + "\n")


if __name__ == "__main__":
    main()
