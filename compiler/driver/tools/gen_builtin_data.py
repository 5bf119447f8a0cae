#!/usr/bin/env python3
"""Turns the reviewed data files of the driver into C++ tables.

usage: gen_builtin_data.py builtin_specs.def compiler_table.def OUT_HEADER OUT_SOURCE

Texts in the data files are written in C string notation and copied into the
generated code as they are, after a check that each one is a well-formed
literal.
"""
import re
import sys

LITERAL = r'"(?:[^"\\\n]|\\[ntv\\"\'])*"'
TOKEN = re.compile(r'\s*(' + LITERAL + r'|[^\s"]+)')


def tokens(line, where):
    out, pos = [], 0
    while pos < len(line):
        if line[pos:].strip() == '':
            break
        m = TOKEN.match(line, pos)
        if not m:
            sys.exit('%s: malformed text at column %d' % (where, pos + 1))
        out.append(m.group(1))
        pos = m.end()
    return out


def records(path):
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line.strip() or line.lstrip().startswith('#'):
                continue
            where = '%s:%d' % (path, number)
            yield where, tokens(line, where)


def literal(token, where):
    if not re.fullmatch(LITERAL, token):
        sys.exit('%s: expected a quoted text, got %s' % (where, token))
    return token


def read_specs(path):
    data = {'spec': [], 'extra': [], 'link_command': [], 'self': [], 'configure': []}
    for where, t in records(path):
        kind = t[0]
        if kind == 'spec' and len(t) == 3:
            text = 'nullptr' if t[2] == 'unset' else literal(t[2], where)
            data['spec'].append((t[1], text))
        elif kind == 'extra' and len(t) == 3:
            data['extra'].append((t[1], literal(t[2], where)))
        elif kind == 'link_command' and len(t) == 2:
            data['link_command'].append(literal(t[1], where))
        elif kind == 'self' and len(t) == 2:
            data['self'].append(literal(t[1], where))
        elif kind == 'configure' and len(t) == 3:
            data['configure'].append((t[1], literal(t[2], where)))
        else:
            sys.exit('%s: unknown record' % where)
    if len(data['extra']) != 1 or len(data['link_command']) != 1:
        sys.exit('%s: exactly one extra spec and one link command spec expected' % path)
    return data


def read_rows(path):
    rows = []
    for where, t in records(path):
        if t[0] != 'row' or len(t) < 3:
            sys.exit('%s: unknown record' % where)
        row = {'suffix': literal(t[1], where), 'spec': literal(t[2], where), 'cpp': 'nullptr',
               'combinable': 0, 'preprocess': 0}
        rest = t[3:]
        while rest:
            word = rest.pop(0)
            if word == 'combinable':
                row['combinable'] = 1
            elif word == 'preprocess':
                row['preprocess'] = 1
            elif word == 'cpp' and rest:
                row['cpp'] = literal(rest.pop(0), where)
            else:
                sys.exit('%s: unknown row attribute %s' % (where, word))
        rows.append(row)
    return rows


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    specs = read_specs(sys.argv[1])
    rows = read_rows(sys.argv[2])
    header = ['// Generated from the driver data files by gen_builtin_data.py; do not edit.',
              '#pragma once', '', '#include <cstddef>', '',
              'enum builtin_spec_id : int {']
    for index, (name, _) in enumerate(specs['spec']):
        header.append('    SPEC_%s = %d,' % (name.upper(), index))
    header += ['};', '',
               'constexpr std::size_t builtin_spec_count = %d;' % len(specs['spec']),
               'constexpr std::size_t builtin_self_spec_count = %d;' % len(specs['self']),
               'constexpr std::size_t configure_default_count = %d;' % len(specs['configure']),
               'constexpr std::size_t builtin_compiler_count = %d;' % len(rows), '']
    source = ['// Generated from the driver data files by gen_builtin_data.py; do not edit.',
              '#include "driver/builtin_data.h"', '',
              'const builtin_spec_default builtin_spec_defaults[builtin_spec_count] = {']
    for name, text in specs['spec']:
        source.append('    {"%s", %s},' % (name, text))
    source += ['};', '']
    name, text = specs['extra'][0]
    source += ['const builtin_spec_default builtin_extra_spec = {"%s", %s};' % (name, text), '',
               'const char builtin_link_command_spec[] = %s;' % specs['link_command'][0], '',
               'const char* const builtin_self_specs[builtin_self_spec_count] = {']
    source += ['    %s,' % text for text in specs['self']]
    source += ['};', '', 'const configure_default_template configure_default_templates[configure_default_count] = {']
    source += ['    {"%s", %s},' % (name, text) for name, text in specs['configure']]
    source += ['};', '', 'const compiler_entry builtin_compiler_table[builtin_compiler_count] = {']
    for r in rows:
        source.append('    {%s, %s, %s, %d, %d},' % (r['suffix'], r['spec'], r['cpp'], r['combinable'],
                                                    r['preprocess']))
    source += ['};', '']
    with open(sys.argv[3], 'w', encoding='utf-8') as f:
        f.write('\n'.join(header))
    with open(sys.argv[4], 'w', encoding='utf-8') as f:
        f.write('\n'.join(source))


main()
