// Line-number programs: the header's directory and file tables and the
// state machine that turns the program into rows.
#include <string.h>

#include "dwarf_reader.h"

namespace {

struct line_context {
    stack_trace_state* state;
    dwarf_module* module;
    dwarf_unit* unit;
    stack_trace_error_callback error_callback;
    void* data;
};

// DIRECTORY + "/" + NAME in memory that lives as long as the module.
const char* join_path(line_context& context, const char* directory, const char* name)
{
    size_t directory_length = strlen(directory);
    size_t name_length = strlen(name);
    auto* path = static_cast<char*>(
        stack_trace_alloc(context.state, directory_length + name_length + 2, context.error_callback, context.data));
    if (path == nullptr)
        return nullptr;
    memcpy(path, directory, directory_length);
    path[directory_length] = '/';
    memcpy(path + directory_length + 1, name, name_length + 1);
    return path;
}

const char** allocate_table(line_context& context, size_t count)
{
    if (count == 0)
        return nullptr;
    return static_cast<const char**>(
        stack_trace_alloc(context.state, count * sizeof(const char*), context.error_callback, context.data));
}

// Joins NAME with directory INDEX unless NAME is absolute.
bool file_in_directory(line_context& context, const dwarf_line_header& header, const char* name, uint64_t index,
                       const char* message, const char** out)
{
    if (name[0] == '/') {
        *out = name;
        return true;
    }
    if (index >= header.dirs_count) {
        context.error_callback(context.data, message, 0);
        return false;
    }
    const char* directory = header.dirs[index];
    if (directory == nullptr) {
        *out = name;
        return true;
    }
    *out = join_path(context, directory, name);
    return *out != nullptr;
}

// Counts the entries of a version 2 to 4 table: each a zero-terminated
// name and NUMBERS LEB128 values, up to an empty name.
bool count_entries(dwarf_cursor counting, int numbers, size_t* count)
{
    *count = 0;
    while (counting.left > 0 && *counting.position != 0) {
        size_t length = strnlen(reinterpret_cast<const char*>(counting.position), counting.left);
        if (!dwarf_skip(&counting, length + 1))
            return false;
        for (int i = 0; i < numbers; ++i)
            dwarf_read_uleb128(&counting);
        if (counting.underflow_reported)
            return false;
        ++*count;
    }
    return true;
}

bool read_v4_tables(line_context& context, dwarf_cursor* cursor, dwarf_line_header* header)
{
    size_t dirs = 0;
    if (!count_entries(*cursor, 0, &dirs))
        return false;
    ++dirs;
    header->dirs = allocate_table(context, dirs);
    if (header->dirs == nullptr)
        return false;
    header->dirs_count = dirs;
    header->dirs[0] = context.unit->comp_dir;
    for (size_t i = 1; i < dirs; ++i) {
        header->dirs[i] = reinterpret_cast<const char*>(cursor->position);
        dwarf_skip(cursor, strlen(header->dirs[i]) + 1);
    }
    if (!dwarf_skip(cursor, 1))
        return false;

    size_t files = 0;
    if (!count_entries(*cursor, 3, &files))
        return false;
    ++files;
    header->filenames = allocate_table(context, files);
    if (header->filenames == nullptr)
        return false;
    header->filenames_count = files;
    header->filenames[0] = context.unit->file_name;
    for (size_t i = 1; i < files; ++i) {
        const char* name = reinterpret_cast<const char*>(cursor->position);
        dwarf_skip(cursor, strlen(name) + 1);
        uint64_t directory = dwarf_read_uleb128(cursor);
        dwarf_read_uleb128(cursor);
        dwarf_read_uleb128(cursor);
        if (!file_in_directory(context, *header, name, directory,
                               "invalid directory index in line number program header", &header->filenames[i]))
            return false;
    }
    return dwarf_skip(cursor, 1) != 0;
}

}  // namespace

static int dwarf_read_path_table(line_context& context, dwarf_cursor* cursor, dwarf_line_header* header, int is_dwarf64,
                                 size_t* count_out, const char*** paths_out)
{
    unsigned format_count = dwarf_read_u8(cursor);
    uint64_t formats[256][2];
    for (unsigned i = 0; i < format_count; ++i) {
        formats[i][0] = dwarf_read_uleb128(cursor);
        formats[i][1] = dwarf_read_uleb128(cursor);
    }
    uint64_t count = dwarf_read_uleb128(cursor);
    if (cursor->underflow_reported)
        return 0;
    // Every entry takes at least one byte per format.
    if (count > cursor->left + 1) {
        dwarf_cursor_error(cursor, "DWARF underflow", 0);
        return 0;
    }
    const char** paths = allocate_table(context, static_cast<size_t>(count));
    if (count > 0 && paths == nullptr)
        return 0;
    const dwarf_unit* unit = context.unit;
    for (uint64_t entry = 0; entry < count; ++entry) {
        const char* path = nullptr;
        const char* directory = nullptr;
        for (unsigned i = 0; i < format_count; ++i) {
            dwarf_form_value value{};
            if (!dwarf_read_form_value(static_cast<int>(formats[i][1]), 0, cursor, is_dwarf64, 5, header->address_size,
                                       &context.module->sections, context.module->alternate, &value))
                return 0;
            if (formats[i][0] == 1) {
                if (!dwarf_resolve_string(&context.module->sections, unit->is_dwarf64, context.module->big_endian,
                                          unit->str_offsets_base, &value, context.error_callback, context.data, &path))
                    return 0;
            } else if (formats[i][0] == 2 && value.kind == dwarf_value_unsigned) {
                if (value.number >= header->dirs_count) {
                    context.error_callback(context.data, "invalid directory index in line number program header", 0);
                    return 0;
                }
                directory = header->dirs[value.number];
            }
        }
        if (path == nullptr) {
            context.error_callback(context.data, "missing file name in line number program header", 0);
            return 0;
        }
        // An absolute path names the file by itself.
        if (directory != nullptr && path[0] != '/') {
            path = join_path(context, directory, path);
            if (path == nullptr)
                return 0;
        }
        paths[entry] = path;
    }
    *count_out = static_cast<size_t>(count);
    *paths_out = paths;
    return 1;
}

namespace {

int dwarf_line_order(const void* a, const void* b)
{
    auto* x = static_cast<const dwarf_line*>(a);
    auto* y = static_cast<const dwarf_line*>(b);
    if (x->pc != y->pc)
        return x->pc < y->pc ? -1 : 1;
    if (x->index != y->index)
        return x->index < y->index ? -1 : 1;
    return 0;
}

struct line_registers {
    uint64_t address;
    uint64_t op_index;
    const char* file;
    int line;
};

bool dwarf_append_line(line_context& context, uintptr_t pc, const char* file, int line, stack_trace_vector* rows)
{
    pc += context.module->load_address;
    size_t count = rows->used / sizeof(dwarf_line);
    if (count > 0) {
        const dwarf_line& last = static_cast<const dwarf_line*>(rows->base)[count - 1];
        if (last.pc == pc && last.file == file && last.line == line)
            return true;
    }
    auto* row = static_cast<dwarf_line*>(
        stack_trace_vector_extend(context.state, sizeof(dwarf_line), context.error_callback, context.data, rows));
    if (row == nullptr)
        return false;
    row->pc = pc;
    row->file = file;
    row->line = line;
    row->index = static_cast<int>(count);
    return true;
}

void advance(const dwarf_line_header& header, line_registers& registers, uint64_t operations)
{
    if (header.max_ops_per_insn == 0) {
        registers.op_index += operations;
        return;
    }
    uint64_t total = registers.op_index + operations;
    registers.address += header.min_insn_len * (total / header.max_ops_per_insn);
    registers.op_index = total % header.max_ops_per_insn;
}

bool run_program(line_context& context, const dwarf_line_header& header, dwarf_cursor* program,
                 stack_trace_vector* rows)
{
    const char* start_file = header.filenames_count >= 2 ? header.filenames[1] : "";
    line_registers registers{0, 0, start_file, 1};
    while (program->left > 0) {
        unsigned opcode = dwarf_read_u8(program);
        if (opcode >= header.opcode_base) {
            unsigned adjusted = opcode - header.opcode_base;
            if (header.line_range == 0) {
                registers.line += header.line_base + static_cast<int>(adjusted);
            } else {
                advance(header, registers, adjusted / header.line_range);
                registers.line += header.line_base + static_cast<int>(adjusted % header.line_range);
            }
            if (!dwarf_append_line(context, static_cast<uintptr_t>(registers.address), registers.file, registers.line,
                                   rows))
                return false;
            continue;
        }
        switch (opcode) {
        case 0: {
            uint64_t length = dwarf_read_uleb128(program);
            if (length == 0)
                break;
            unsigned sub = dwarf_read_u8(program);
            switch (sub) {
            case 1:
                registers = line_registers{0, 0, start_file, 1};
                break;
            case 2:
                registers.address = dwarf_read_address(program, header.address_size);
                registers.op_index = 0;
                break;
            case 3: {
                const char* name = reinterpret_cast<const char*>(program->position);
                size_t name_length = strnlen(name, program->left);
                if (!dwarf_skip(program, name_length + 1))
                    return false;
                uint64_t directory = dwarf_read_uleb128(program);
                dwarf_read_uleb128(program);
                dwarf_read_uleb128(program);
                if (!file_in_directory(context, header, name, directory,
                                       "invalid directory index in line number program", &registers.file))
                    return false;
                break;
            }
            case 4:
                dwarf_read_uleb128(program);
                break;
            default:
                dwarf_skip(program, static_cast<size_t>(length - 1));
                break;
            }
            break;
        }
        case 1:
            if (!dwarf_append_line(context, static_cast<uintptr_t>(registers.address), registers.file, registers.line,
                                   rows))
                return false;
            break;
        case 2:
            advance(header, registers, dwarf_read_uleb128(program));
            break;
        case 3:
            registers.line += static_cast<int>(dwarf_read_sleb128(program));
            break;
        case 4: {
            uint64_t file = dwarf_read_uleb128(program);
            if (file >= header.filenames_count) {
                context.error_callback(context.data, "invalid file number in line number program", 0);
                return false;
            }
            registers.file = header.filenames[file];
            break;
        }
        case 5:
        case 12:
            dwarf_read_uleb128(program);
            break;
        case 6:
        case 7:
        case 10:
        case 11:
            break;
        case 8:
            if (header.line_range != 0)
                advance(header, registers, (255 - header.opcode_base) / header.line_range);
            break;
        case 9:
            registers.address += dwarf_read_u16(program);
            registers.op_index = 0;
            break;
        default:
            for (unsigned i = 0; i < header.opcode_lengths[opcode - 1]; ++i)
                dwarf_read_uleb128(program);
            break;
        }
        if (program->underflow_reported)
            return false;
    }
    return true;
}

}  // namespace

void dwarf_free_line_header(stack_trace_state* state, dwarf_line_header* header,
                            stack_trace_error_callback error_callback, void* data)
{
    if (header->dirs != nullptr)
        stack_trace_free(state, header->dirs, header->dirs_count * sizeof(const char*), error_callback, data);
    if (header->filenames != nullptr)
        stack_trace_free(state, header->filenames, header->filenames_count * sizeof(const char*), error_callback, data);
    header->dirs = nullptr;
    header->filenames = nullptr;
}

int dwarf_read_line_program(stack_trace_state* state, dwarf_module* module, dwarf_unit* unit, dwarf_line_header* header,
                            stack_trace_error_callback error_callback, void* data, dwarf_line** lines, size_t* count)
{
    memset(header, 0, sizeof *header);
    line_context context{state, module, unit, error_callback, data};
    const dwarf_sections& sections = module->sections;
    if (unit->line_offset >= sections.size[debug_line]) {
        error_callback(data, "unit line offset out of range", 0);
        return 0;
    }
    dwarf_cursor cursor{".debug_line",
                        sections.data[debug_line],
                        sections.data[debug_line] + unit->line_offset,
                        sections.size[debug_line] - static_cast<size_t>(unit->line_offset),
                        module->big_endian,
                        error_callback,
                        data,
                        0};
    int is_dwarf64 = 0;
    uint64_t length = dwarf_read_initial_length(&cursor, &is_dwarf64);
    if (cursor.underflow_reported)
        return 0;
    if (length < cursor.left)
        cursor.left = static_cast<size_t>(length);
    int version = dwarf_read_u16(&cursor);
    if (cursor.underflow_reported)
        return 0;
    if (version < 2 || version > 5) {
        error_callback(data, "unsupported line number version", -1);
        return 0;
    }
    header->address_size = unit->address_size;
    if (version == 5) {
        header->address_size = dwarf_read_u8(&cursor);
        if (dwarf_read_u8(&cursor) != 0) {
            error_callback(data, "non-zero segment_selector_size not supported", -1);
            return 0;
        }
    }
    uint64_t header_length = dwarf_read_offset(&cursor, is_dwarf64);
    if (cursor.underflow_reported)
        return 0;
    if (header_length > cursor.left) {
        dwarf_cursor_error(&cursor, "DWARF underflow", 0);
        return 0;
    }
    dwarf_cursor program = cursor;
    dwarf_skip(&program, static_cast<size_t>(header_length));
    cursor.left = static_cast<size_t>(header_length);

    header->min_insn_len = dwarf_read_u8(&cursor);
    header->max_ops_per_insn = version >= 4 ? dwarf_read_u8(&cursor) : 1;
    dwarf_read_u8(&cursor);
    header->line_base = static_cast<int8_t>(dwarf_read_u8(&cursor));
    header->line_range = dwarf_read_u8(&cursor);
    header->opcode_base = dwarf_read_u8(&cursor);
    header->opcode_lengths = cursor.position;
    if (header->opcode_base > 0 && !dwarf_skip(&cursor, header->opcode_base - 1))
        return 0;
    if (cursor.underflow_reported)
        return 0;

    bool ok;
    if (version < 5) {
        ok = read_v4_tables(context, &cursor, header);
    } else {
        ok = dwarf_read_path_table(context, &cursor, header, is_dwarf64, &header->dirs_count, &header->dirs) &&
             dwarf_read_path_table(context, &cursor, header, is_dwarf64, &header->filenames_count, &header->filenames);
    }
    stack_trace_vector rows{};
    if (ok)
        ok = run_program(context, *header, &program, &rows);
    if (ok && rows.used == 0)
        ok = false;
    if (ok) {
        auto* end =
            static_cast<dwarf_line*>(stack_trace_vector_extend(state, sizeof(dwarf_line), error_callback, data, &rows));
        ok = end != nullptr;
        if (ok)
            *end = dwarf_line{~static_cast<uintptr_t>(0), nullptr, 0, 0};
    }
    if (!ok) {
        if (rows.base != nullptr)
            stack_trace_free(state, rows.base, rows.used + rows.spare, error_callback, data);
        dwarf_free_line_header(state, header, error_callback, data);
        return 0;
    }
    size_t row_count = rows.used / sizeof(dwarf_line) - 1;
    stack_trace_vector_shrink(state, &rows, error_callback, data);
    stack_trace_sort(rows.base, row_count, sizeof(dwarf_line), dwarf_line_order);
    *lines = static_cast<dwarf_line*>(rows.base);
    *count = row_count;
    return 1;
}
