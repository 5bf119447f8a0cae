#!/usr/bin/env python3
"""Turns the option definitions into the option table sources.

Usage: gen_option_table.py DEFINITIONS OUT_HEADER OUT_SOURCE

The header declares the option values record and one OPT_ constant per row;
the source holds the table, the enumeration descriptors with their accessors,
the initial image of the option values record and the byte-order permutation
used by lookup.
"""
import re
import sys

LANGUAGES = ['Ada', 'AdaSCIL', 'AdaWhy', 'C', 'C++', 'D', 'Fortran', 'Go', 'LTO', 'LTODump',
             'Modula-2', 'ObjC', 'ObjC++', 'Rust']
FLAG_BITS = {name: 1 << i for i, name in enumerate(LANGUAGES)}
FLAG_BITS.update({'Params': 1 << 16, 'Warning': 1 << 17, 'Optimization': 1 << 18, 'Driver': 1 << 19,
                  'Target': 1 << 20, 'Common': 1 << 21, 'Joined': 1 << 22, 'Separate': 1 << 23,
                  'Undocumented': 1 << 24, 'NoRecord': 1 << 25})
ATTR_BITS = {'Disabled': 1 << 0, 'NoDriverArg': 1 << 5, 'RejectDriver': 1 << 6, 'RejectNegative': 1 << 7,
             'MissingOK': 1 << 8, 'UInteger': 1 << 9, 'WideInteger': 1 << 10, 'ToLower': 1 << 11,
             'ByteSize': 1 << 12}
KINDS = {'integer': 0, 'equal': 1, 'bitclear': 2, 'bitset': 3, 'size': 4, 'string': 5, 'enum': 6,
         'deferred': 7}
OPTION_COUNT = 2075
VALUES_SIZE = 5888
NO_VARIABLE = 0xffff

class DefinitionError(Exception):
    pass

def unquote(text, where):
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise DefinitionError('%s: expected a quoted text, got %s' % (where, text))
    out = []
    i = 1
    while i < len(text) - 1:
        c = text[i]
        if c == '\\':
            i += 1
            e = text[i]
            out.append({'t': '\t', 'n': '\n', '\\': '\\', '"': '"'}.get(e))
            if out[-1] is None:
                raise DefinitionError('%s: unknown escape \\%s' % (where, e))
        else:
            out.append(c)
        i += 1
    return ''.join(out)

def split_quoted(rest, where):
    return [unquote(t, where) for t in re.findall(r'"(?:[^"\\]|\\.)*"', rest)]

def parse(path):
    options, enums, fields, implied, levels = [], [], [], [], []
    current = None
    for number, raw in enumerate(open(path, encoding='utf-8'), 1):
        line = raw.rstrip('\n')
        where = '%s:%d' % (path, number)
        if not line.strip() or line.lstrip().startswith('#'):
            continue
        if not line.startswith(' '):
            word, _, rest = line.partition(' ')
            if word == 'option':
                current = dict(text=rest, flags=[], attrs=[], help=None, missing=None, warn=None,
                               alias=None, aarg=None, naarg=None, kind='integer', value=0, enum=None,
                               enumset=None, var=None, init=None, range=None, cancels=None, where=where)
                options.append(current)
            elif word == 'enum':
                if int(rest) != len(enums):
                    raise DefinitionError('%s: enumerations must be numbered in order' % where)
                current = dict(heading=None, unknown=None, values=[], where=where)
                enums.append(current)
            elif word == 'implies':
                parts = rest.split()
                if len(parts) not in (3, 4):
                    raise DefinitionError('%s: implies LANGUAGE TRIGGER IMPLIED [VALUE]' % where)
                implied.append((parts[0], parts[1], parts[2], parts[3] if len(parts) > 3 else 'value', where))
                current = None
            elif word == 'optimize':
                m = re.match(r'(\S+) (\S+)(?: (-?\d+)(?: ("(?:[^"\\]|\\.)*"))?)?$', rest)
                if not m:
                    raise DefinitionError('%s: optimize CLASS OPTION [VALUE ["ARGUMENT"]]' % where)
                argument = unquote(m.group(4), where) if m.group(4) else None
                levels.append((m.group(1), m.group(2), int(m.group(3) or 1), argument, where))
                current = None
            elif word == 'field':
                parts = rest.split()
                fields.append((parts[0], parts[1], parts[2] if len(parts) > 2 else None))
                current = None
            else:
                raise DefinitionError('%s: unknown record %s' % (where, word))
            continue
        key, _, rest = line.strip().partition(' ')
        if current is None:
            raise DefinitionError('%s: attribute outside a record' % where)
        if 'values' in current:
            if key in ('heading', 'unknown'):
                current[key] = unquote(rest, where)
            elif key == 'value':
                m = re.match(r'("(?:[^"\\]|\\.)*") (-?\d+)(?: group (\d+))?$', rest)
                if not m:
                    raise DefinitionError('%s: bad value line' % where)
                current['values'].append((unquote(m.group(1), where), int(m.group(2)),
                                          int(m.group(3) or 0)))
            else:
                raise DefinitionError('%s: unknown enumeration attribute %s' % (where, key))
            continue
        if key == 'flags':
            current['flags'] = rest.split()
        elif key == 'attrs':
            current['attrs'] = rest.split()
        elif key in ('help', 'missing', 'warn'):
            current[key] = unquote(rest, where)
        elif key == 'alias':
            target, _, args = rest.partition(' ')
            current['alias'] = target
            texts = split_quoted(args, where)
            current['aarg'] = texts[0] if texts else None
            current['naarg'] = texts[1] if len(texts) > 1 else None
        elif key == 'kind':
            parts = rest.split()
            current['kind'] = parts[0]
            if parts[0] in ('equal', 'bitset', 'bitclear'):
                current['value'] = int(parts[1], 0)
            elif parts[0] == 'enum':
                current['enum'] = int(parts[1])
                current['enumset'] = parts[2] if len(parts) > 2 else None
        elif key == 'var':
            current['var'] = rest
        elif key == 'init':
            current['init'] = int(rest, 0)
        elif key == 'range':
            lo, hi = rest.split()
            current['range'] = (int(lo), int(hi))
        elif key == 'cancels':
            current['cancels'] = rest
        else:
            raise DefinitionError('%s: unknown option attribute %s' % (where, key))
    return options, enums, fields, implied, levels

def mangle(text):
    t = text.lstrip('-')
    if not re.search(r'[A-Za-z0-9]', t):
        return 'OPT_hash'
    t = t.replace('++', 'xx').replace('+', 'x')
    if t.endswith('-'):
        t = t[:-1] + '_dash'  # keeps "-name-" apart from "-name="
    t = re.sub(r'[^A-Za-z0-9]', '_', t)
    if text.startswith('--'):
        t = '_' + t
    return 'OPT_' + t

def c_string(text):
    if text is None:
        return 'nullptr'
    out = []
    for ch in text:
        if ch == '\\':
            out.append('\\\\')
        elif ch == '"':
            out.append('\\"')
        elif ch == '\t':
            out.append('\\t')
        elif ch == '\n':
            out.append('\\n')
        elif ch == '?':
            out.append('\\?')  # keeps "??" sequences out of the source
        else:
            out.append(ch)
    return '"' + ''.join(out) + '"'

def field_type(option):
    kind = option['kind']
    wide = 'WideInteger' in option['attrs']
    if kind in ('integer', 'equal'):
        return 'int64' if wide else 'int'
    if kind in ('bitset', 'bitclear', 'enum'):
        return 'int'
    if kind == 'size':
        return 'int64'
    if kind == 'string':
        return 'text'
    return 'deferred'

C_TYPES = {'int': 'std::int32_t', 'int64': 'std::int64_t', 'text': 'const char*',
           'list': 'option_text_list*', 'deferred': 'deferred_option_list*'}
SIZES = {'int': 4, 'int64': 8, 'text': 8, 'list': 8, 'deferred': 8}

def check_and_derive(options, enums, fields):
    if len(options) != OPTION_COUNT:
        raise DefinitionError('expected %d options, found %d' % (OPTION_COUNT, len(options)))
    index = {}
    for i, o in enumerate(options):
        if o['text'] in index:
            raise DefinitionError('%s: duplicate spelling %s' % (o['where'], o['text']))
        index[o['text']] = i
    names = {}
    for i, o in enumerate(options):
        name = mangle(o['text'])
        while name in names:
            name += '_'
        names[name] = i
        o['name'] = name
        o['flag_bits'] = 0
        for f in o['flags']:
            if f not in FLAG_BITS:
                raise DefinitionError('%s: unknown flag %s' % (o['where'], f))
            o['flag_bits'] |= FLAG_BITS[f]
        o['attr_bits'] = 0
        for a in o['attrs']:
            if a not in ATTR_BITS:
                raise DefinitionError('%s: unknown attribute %s' % (o['where'], a))
            o['attr_bits'] |= ATTR_BITS[a]
        if (o['flag_bits'] & FLAG_BITS['Params'] != 0) != o['text'].startswith('--param='):
            raise DefinitionError('%s: the Params class belongs to exactly the --param= rows' % o['where'])
        if o['kind'] not in KINDS:
            raise DefinitionError('%s: unknown kind %s' % (o['where'], o['kind']))
        if o['kind'] == 'enum' and not 0 <= o['enum'] < len(enums):
            raise DefinitionError('%s: no enumeration %d' % (o['where'], o['enum']))
        alias = o['alias']
        if alias is None:
            o['alias_index'] = OPTION_COUNT
        elif alias == 'ignored':
            o['alias_index'] = OPTION_COUNT + 2
        elif alias == 'removed':
            o['alias_index'] = OPTION_COUNT + 3
        else:
            if alias not in index:
                raise DefinitionError('%s: unknown alias target %s' % (o['where'], alias))
            target = options[index[alias]]
            if target['alias'] is not None:
                raise DefinitionError('%s: alias target %s is an alias itself' % (o['where'], alias))
            if o['naarg'] is not None and o['aarg'] is None:
                raise DefinitionError('%s: a negative alias argument needs an alias argument' % o['where'])
            o['alias_index'] = index[alias]
    # negative forms
    for i, o in enumerate(options):
        takes_argument = o['flag_bits'] & (FLAG_BITS['Joined'] | FLAG_BITS['Separate'])
        if o['cancels'] is not None:
            if o['cancels'] not in index:
                raise DefinitionError('%s: unknown cancelled option %s' % (o['where'], o['cancels']))
            o['negative'] = index[o['cancels']]
        elif (len(o['text']) > 1 and o['text'][1] in 'Wfmg' and not takes_argument
              and not o['attr_bits'] & ATTR_BITS['RejectNegative']):
            o['negative'] = i
        else:
            o['negative'] = -1
    # byte order and back chains
    order = sorted(range(len(options)), key=lambda i: options[i]['text'].encode())
    for position, i in enumerate(order):
        text = options[i]['text']
        options[i]['shorter'] = OPTION_COUNT
        for earlier in range(position - 1, -1, -1):
            j = order[earlier]
            if text.startswith(options[j]['text']) and options[j]['flag_bits'] & FLAG_BITS['Joined']:
                options[i]['shorter'] = j
                break
    # the option values record
    members = []  # (name, type, initial)
    seen = {}
    for o in options:
        if o['var'] is None:
            continue
        t = field_type(o)
        if o['var'] in seen:
            if seen[o['var']][0] != t:
                raise DefinitionError('%s: %s has type %s elsewhere' % (o['where'], o['var'], seen[o['var']][0]))
            if o['init'] is not None:
                if seen[o['var']][1] not in (None, o['init']):
                    raise DefinitionError('%s: conflicting initial values of %s' % (o['where'], o['var']))
                seen[o['var']][1] = o['init']
            continue
        seen[o['var']] = [t, o['init']]
        members.append(o['var'])
    for name, t, init in fields:
        if name in seen:
            raise DefinitionError('field %s is also an option variable' % name)
        seen[name] = [t, int(init, 0) if init is not None else None]
        members.append(name)
    offsets = {}
    offset = 0
    layout = []
    # eight-byte members first, so that no padding is needed
    members.sort(key=lambda name: SIZES[seen[name][0]] != 8)
    for name in members:
        t = seen[name][0]
        size = SIZES[t]
        offset = (offset + size - 1) // size * size
        offsets[name] = offset
        layout.append((name, t, seen[name][1], offset))
        offset += size
    if offset > VALUES_SIZE:
        raise DefinitionError('the option values record has %d bytes, more than %d' % (offset, VALUES_SIZE))
    padding = VALUES_SIZE - offset
    for o in options:
        o['offset'] = offsets[o['var']] if o['var'] is not None else NO_VARIABLE
    return order, layout, padding

IMPLIED_VALUES = {'value': 'IMPLIED_VALUE', 'truth': 'IMPLIED_TRUTH', 'double-truth': 'IMPLIED_DOUBLE_TRUTH',
                  'three-if-set': 'IMPLIED_THREE_IF_SET', 'unused-and-extra': 'IMPLIED_UNUSED_AND_EXTRA',
                  'format': 'IMPLIED_FORMAT', 'format2': 'IMPLIED_FORMAT2'}

def implied_tables(options, implied):
    index = {o['text']: i for i, o in enumerate(options)}
    tables = {language: [] for language in LANGUAGES + ['Common']}
    for language, trigger, target, value, where in implied:
        if language not in tables:
            raise DefinitionError('%s: unknown language %s' % (where, language))
        for text in (trigger, target):
            if text not in index:
                raise DefinitionError('%s: unknown option %s' % (where, text))
        if value not in IMPLIED_VALUES:
            raise DefinitionError('%s: unknown value expression %s' % (where, value))
        tables[language].append((index[trigger], index[target], IMPLIED_VALUES[value]))
    return tables

def write_implied(out, tables):
    names = []
    for language in LANGUAGES + ['Common']:
        name = 'implied_rules_' + re.sub(r'[^A-Za-z0-9]', '_', language.replace('++', 'xx'))
        names.append((name, len(tables[language])))
        out.append('const implied_option_rule %s[] = {' % name)
        for trigger, target, value in tables[language]:
            out.append('    {%d, %d, %s},' % (trigger, target, value))
        out.append('    {0, 0, IMPLIED_VALUE},')
        out.append('};')
    out.append('')
    out.append('const implied_rule_list implied_rules_by_language[%d] = {' % len(names))
    for name, count in names:
        out.append('    {%s, %d},' % (name, count))
    out.append('};')

LEVEL_CLASSES = {'all': 'LEVEL_ALL', '0': 'LEVEL_0_ONLY', '1+': 'LEVEL_1_PLUS', '1+speed': 'LEVEL_1_PLUS_SPEED_ONLY',
                 '1+not-debug': 'LEVEL_1_PLUS_NOT_DEBUG', '2+': 'LEVEL_2_PLUS', '2+speed': 'LEVEL_2_PLUS_SPEED_ONLY',
                 '3+': 'LEVEL_3_PLUS', '3+or-size': 'LEVEL_3_PLUS_AND_SIZE', 'size': 'LEVEL_SIZE', 'fast': 'LEVEL_FAST'}

def write_levels(out, options, levels):
    index = {o['text']: i for i, o in enumerate(options)}
    out.append('const level_default_row default_level_options[] = {')
    for level, text, value, argument, where in levels:
        if level not in LEVEL_CLASSES:
            raise DefinitionError('%s: unknown level class %s' % (where, level))
        if text not in index:
            raise DefinitionError('%s: unknown option %s' % (where, text))
        out.append('    {%s, %d, %s, %d},' % (LEVEL_CLASSES[level], index[text], c_string(argument), value))
    out.append('    {LEVEL_END, 0, nullptr, 0},')
    out.append('};')

def write_release(out, layout):
    out.append('void release_option_values(option_values* values, option_values* was_set)')
    out.append('{')
    for name, t, _, _ in layout:
        if t == 'list':
            out.append('    release_option_text_list(&values->x_%s);' % name)
        elif t == 'deferred':
            out.append('    release_deferred_option_list(&values->x_%s);' % name)
            out.append('    if (was_set)')
            out.append('        was_set->x_%s = nullptr;' % name)
    out.append('}')

def enum_set_mode(o):
    return {None: 0, 'groups': 1, 'bits': 2}[o['enumset']]

def write_header(path, options, layout, padding):
    out = ['// Generated from the option definitions by gen_option_table.py; do not edit.',
           '#pragma once', '', '#include <cstdint>', '',
           'struct option_text_list;', 'struct deferred_option_list;', '',
           '// Every option variable and handler-written setting (each named x_ and its',
           '// definition name), laid out as the option table\'s variable offsets say.',
           'struct option_values {']
    for name, t, _, _ in layout:
        out.append('    %s x_%s;' % (C_TYPES[t], name))
    if padding:
        out.append('    unsigned char reserved[%d];  // the record has a fixed size' % padding)
    out.append('};')
    out.append('static_assert(sizeof(option_values) == %d);' % VALUES_SIZE)
    out.append('')
    out.append('// Row indices of the option table.')
    out.append('enum option_index_constant : unsigned {')
    for i, o in enumerate(options):
        out.append('    %s = %d,' % (o['name'], i))
    out.append('};')
    out.append('')
    open(path, 'w').write('\n'.join(out) + '\n')

def write_source(path, header_name, options, enums, order, layout, tables, levels):
    out = ['// Generated from the option definitions by gen_option_table.py; do not edit.',
           '#include "options/option_table.h"', '#include "options/implied_options.h"',
           '#include "options/option_finalization.h"', '#include "options/option_storage.h"', '',
           '#include <cstddef>', '#include <cstring>', '',
           '#include "%s"' % header_name, '',
           'namespace {', '']
    for i, e in enumerate(enums):
        out.append('const option_enum_value enum_values_%d[] = {' % i)
        for text, value, group in sorted(e['values'], key=lambda v: v[0].encode()):
            out.append('    {%s, %d, %#x},' % (c_string(text), value, group << 2))
        out.append('    {nullptr, 0, 0},')
        out.append('};')
        out.append('void enum_set_%d(void* variable, int value) { std::int32_t v = value; std::memcpy(variable, &v, 4); }' % i)
        out.append('int enum_get_%d(const void* variable) { std::int32_t v; std::memcpy(&v, variable, 4); return v; }' % i)
        out.append('')
    out.append('}  // namespace')
    out.append('')
    out.append('const option_enum option_enums[%d] = {' % len(enums))
    for i, e in enumerate(enums):
        out.append('    {%s, %s, enum_values_%d, 4, enum_set_%d, enum_get_%d},'
                   % (c_string(e['heading']), c_string(e['unknown']), i, i, i))
    out.append('};')
    out.append('')
    out.append('const option_table_storage option_table_data = {{')
    for o in options:
        lo, hi = o['range'] if o['range'] else (-1, -1)
        out.append('    {%s, %s, %s, %s, %s, %s, %d, %d, %d, %d, %#x, %#x, %#x, %d, %s, %d, %d, %d},' % (
            c_string(o['text']), c_string(o['help']), c_string(o['missing']), c_string(o['warn']),
            c_string(o['aarg']), c_string(o['naarg']), o['alias_index'], o['shorter'],
            len(o['text']) - 1, o['negative'], o['flag_bits'], o['attr_bits'], o['offset'],
            o['enum'] if o['enum'] is not None else 0,
            'VAR_' + {'integer': 'INTEGER', 'equal': 'EQUAL', 'bitclear': 'BIT_CLEAR', 'bitset': 'BIT_SET',
                      'size': 'SIZE', 'string': 'STRING', 'enum': 'ENUM', 'deferred': 'DEFERRED'}[o['kind']],
            o['value'] if o['kind'] != 'enum' else enum_set_mode(o), lo, hi))
    out.append('}, %d, %d, {' % (len(LANGUAGES), len(options)))
    out.append('    ' + ', '.join(c_string(l) for l in LANGUAGES))
    out.append('}};')
    out.append('')
    out.append('const std::uint16_t option_byte_order[%d] = {' % len(options))
    for k in range(0, len(order), 16):
        out.append('    ' + ', '.join(str(i) for i in order[k:k + 16]) + ',')
    out.append('};')
    out.append('')
    out.append('static const option_values initial_option_values = [] {')
    out.append('    option_values values{};')
    for name, t, init, _ in layout:
        if init:
            suffix = 'LL' if t == 'int64' else ''
            out.append('    values.x_%s = %s%s;' % (name, init, suffix))
    out.append('    return values;')
    out.append('}();')
    out.append('const void* const option_values_image = &initial_option_values;')
    out.append('')
    write_release(out, layout)
    out.append('')
    write_implied(out, tables)
    out.append('')
    write_levels(out, options, levels)
    open(path, 'w').write('\n'.join(out) + '\n')

def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    try:
        options, enums, fields, implied, levels = parse(argv[1])
        order, layout, padding = check_and_derive(options, enums, fields)
        tables = implied_tables(options, implied)
    except DefinitionError as error:
        sys.stderr.write('gen_option_table.py: %s\n' % error)
        return 1
    write_header(argv[2], options, layout, padding)
    try:
        write_source(argv[3], 'options/option_values.h', options, enums, order, layout, tables, levels)
    except DefinitionError as error:
        sys.stderr.write('gen_option_table.py: %s\n' % error)
        return 1
    return 0

if __name__ == '__main__':
    sys.exit(main(sys.argv))
