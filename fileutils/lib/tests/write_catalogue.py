#!/usr/bin/env python3
"""Writes a binary message catalogue: write_catalogue.py OUT MSGID MSGSTR [MSGID MSGSTR ...]"""
import struct
import sys


def main():
    out, pairs = sys.argv[1], sys.argv[2:]
    messages = dict(zip(pairs[0::2], pairs[1::2]))
    keys = sorted(messages, key=lambda k: k.encode())
    ids = b""
    texts = b""
    entries = []
    for key in keys:
        k, v = key.encode(), messages[key].encode()
        entries.append((len(k), len(ids), len(v), len(texts)))
        ids += k + b"\0"
        texts += v + b"\0"
    count = len(keys)
    id_table = 28
    text_table = id_table + 8 * count
    id_data = text_table + 8 * count
    text_data = id_data + len(ids)
    data = struct.pack("<7I", 0x950412DE, 0, count, id_table, text_table, 0, 0)
    for k_len, k_off, _, _ in entries:
        data += struct.pack("<2I", k_len, id_data + k_off)
    for _, _, v_len, v_off in entries:
        data += struct.pack("<2I", v_len, text_data + v_off)
    with open(out, "wb") as f:
        f.write(data + ids + texts)


if __name__ == "__main__":
    main()
