#!/usr/bin/env python3
"""Builds the Unicode character name tree and its fragment dictionary.

usage: generate_unicode_names.py UnicodeData.txt NameAliases.txt OUTPUT.cpp

Names are stored in a radix tree whose siblings are sorted by label and
differ in their first character. Labels of one character are kept in the
node header; longer ones point into a dictionary of shared fragments.
Algorithmically derived names (Hangul syllables, ideographs named by their
code point) are represented by a marker node on their common prefix.
"""
import re
import sys

# Prefix nodes of the derived names and the marker code point they carry.
HANGUL_PREFIX = "HANGUL SYLLABLE "
HEX_FAMILIES = [
    ("CJK UNIFIED IDEOGRAPH-", 0xD801),
    ("TANGUT IDEOGRAPH-", 0xD802),
    ("KHITAN SMALL SCRIPT CHARACTER-", 0xD803),
    ("NUSHU CHARACTER-", 0xD804),
    ("CJK COMPATIBILITY IDEOGRAPH-", 0xD805),
]
LONGEST_NAME = 88
NAME_CHARACTERS = re.compile(r"^[A-Z0-9 -]+$")


def read_names(unicode_data, name_aliases):
    names = {}
    derived = [p for p, _ in HEX_FAMILIES]
    with open(unicode_data, encoding="utf-8") as data:
        for line in data:
            fields = line.split(";")
            if len(fields) < 2 or fields[1].startswith("<"):
                continue
            code, name = int(fields[0], 16), fields[1]
            if any(name == p + fields[0] for p in derived):
                continue
            names[name] = code
    with open(name_aliases, encoding="utf-8") as aliases:
        for line in aliases:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            code, name, _kind = line.split(";")
            names.setdefault(name, int(code, 16))
    names[HANGUL_PREFIX] = 0xD800
    for prefix, marker in HEX_FAMILIES:
        names[prefix] = marker
    for name in names:
        if not NAME_CHARACTERS.match(name) or len(name) > LONGEST_NAME:
            sys.exit("unexpected name: %r" % name)
    return names


class Node:
    __slots__ = ("label", "code", "children", "position", "children_at", "size")

    def __init__(self, label):
        self.label = label
        self.code = None
        self.children = []


def build_tree(names):
    root = Node("")
    for name, code in names.items():
        node, rest = root, name
        while True:
            for child in node.children:
                if child.label[0] != rest[0]:
                    continue
                common = 0
                while common < min(len(child.label), len(rest)) and child.label[common] == rest[common]:
                    common += 1
                if common < len(child.label):
                    split = Node(child.label[common:])
                    split.code, split.children = child.code, child.children
                    child.label, child.code, child.children = child.label[:common], None, [split]
                node, rest = child, rest[common:]
                break
            else:
                leaf = Node(rest)
                node.children.append(leaf)
                node, rest = leaf, ""
            if not rest:
                break
        if node.code is not None:
            sys.exit("duplicate name: %r" % name)
        node.code = code
    limit_labels(root)
    sort_children(root)
    return root


def limit_labels(node):
    """Header lengths hold 6 bits: long labels become chains of nodes."""
    for child in node.children:
        while len(child.label) > 63:
            tail = Node(child.label[63:])
            tail.code, tail.children = child.code, child.children
            child.label, child.code, child.children = child.label[:63], None, [tail]
        limit_labels(child)


def sort_children(node):
    node.children.sort(key=lambda n: n.label)
    for child in node.children:
        sort_children(child)


def build_dictionary(root):
    labels = set()
    stack = [root]
    while stack:
        node = stack.pop()
        stack.extend(node.children)
        if len(node.label) > 1:
            labels.add(node.label)
    dictionary = ""
    offsets = {}
    for label in sorted(labels, key=lambda l: (-len(l), l)):
        at = dictionary.find(label)
        if at < 0:
            at = len(dictionary)
            dictionary += label
        offsets[label] = at
    if len(dictionary) > 0xFFFF:
        sys.exit("dictionary too large: %d bytes" % len(dictionary))
    return dictionary, offsets


def uleb128(value):
    out = bytearray()
    while True:
        byte = value & 0x7F
        value >>= 7
        if value:
            out.append(byte | 0x80)
        else:
            out.append(byte)
            return bytes(out)


def sibling_lists(root):
    """Sibling lists in the order they are written: each list, then the
    lists of its members' children, depth first."""
    order = []

    def visit(siblings):
        order.append(siblings)
        for node in siblings:
            if node.children:
                visit(node.children)

    visit(root.children)
    return order


def encode_node(node, last, offsets, child_offset):
    out = bytearray()
    flag = 0x40 if node.code is not None else 0
    if len(node.label) == 1:
        out.append(0x80 | flag | (ord(node.label) - 0x20))
    else:
        at = offsets[node.label]
        out += bytes([flag | len(node.label), at & 0xFF, at >> 8])
    if node.code is not None:
        third = (node.code >> 16) & 0x1F
        if node.children:
            third |= 0x80
        if last:
            third |= 0x40
        out += bytes([node.code & 0xFF, (node.code >> 8) & 0xFF, third])
    if node.children:
        out += uleb128(child_offset)
    if node.code is None and last:
        out.append(0xFF)
    return out


def serialise(root, offsets):
    lists = sibling_lists(root)
    nodes = [(n, i == len(s) - 1) for s in lists for i, n in enumerate(s)]
    for node, _ in nodes:
        node.children_at = 0
        node.size = 0
    # The child offsets depend on the node sizes and back: iterate until the
    # layout settles.
    while True:
        position = 0
        for node, last in nodes:
            node.position = position
            node.size = len(encode_node(node, last, offsets, node.children_at))
            position += node.size
        changed = False
        for node, last in nodes:
            if not node.children:
                continue
            after = node.position + node.size - (0 if node.code is not None or not last else 1)
            wanted = node.children[0].position - after
            if wanted < 0:
                sys.exit("children placed before their parent")
            if wanted != node.children_at:
                node.children_at = wanted
                changed = True
        if not changed:
            break
    tree = bytearray()
    for node, last in nodes:
        tree += encode_node(node, last, offsets, node.children_at)
    return bytes(tree)


def c_bytes(data):
    lines = []
    for i in range(0, len(data), 16):
        lines.append("  " + ", ".join("0x%02x" % b for b in data[i:i + 16]) + ",")
    return "\n".join(lines)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    names = read_names(sys.argv[1], sys.argv[2])
    root = build_tree(names)
    dictionary, offsets = build_dictionary(root)
    tree = serialise(root, offsets)
    stored = len(names) - 1 - len(HEX_FAMILIES)
    with open(sys.argv[3], "w", encoding="ascii") as out:
        out.write("// Generated by generate_unicode_names.py from the Unicode character database.\n")
        out.write('#include "escapes/unicode_name_data.h"\n\n')
        out.write("const unsigned char unicode_name_dictionary[%d] = {\n%s\n};\n\n"
                  % (len(dictionary), c_bytes(dictionary.encode("ascii"))))
        out.write("const unsigned char unicode_name_tree[%d] = {\n%s\n};\n\n" % (len(tree), c_bytes(tree)))
        out.write("const unsigned unicode_name_stored_count = %d;\n" % stored)
        out.write("const unsigned unicode_name_tree_size = %d;\n" % len(tree))
        out.write("const unsigned unicode_name_dictionary_size = %d;\n" % len(dictionary))


if __name__ == "__main__":
    main()
