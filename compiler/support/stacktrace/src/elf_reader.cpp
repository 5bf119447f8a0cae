// Loading the executable and the shared objects: ELF headers, sections,
// separate debug files and compressed debug sections.
#include <elf.h>
#include <errno.h>
#include <sys/stat.h>
#include <link.h>
#include <string.h>

#include "decompress.h"
#include "dwarf_reader.h"
#include "elf_internal.h"

// Loads ELF objects one at a time: registers their symbols, picks a source of debug data and hands
// the decoded sections to the DWARF reader. elf_setup_readers loads the executable, then walks the
// loaded objects; both go through elf_load_object, which runs one elf_loader. The loader scans the
// section headers and reads symbols, then tries a separate debug file, a supplementary file and an
// embedded image, each through a nested elf_load_object, before it maps its own debug sections.
// What it maps or allocates stays until it is released explicitly or left to the DWARF data.
const char* const elf_debug_section_names[debug_section_count] = {
    ".debug_info", ".debug_line",        ".debug_abbrev",   ".debug_ranges",  ".debug_str",
    ".debug_addr", ".debug_str_offsets", ".debug_line_str", ".debug_rnglists"};

// With an image the range points straight into it; without one the descriptor is mapped.
// must_unmap records which case holds, so callers release both kinds in the same way.
int elf_map_range(stack_trace_state*, int descriptor, const unsigned char* image, size_t image_size, uint64_t offset,
                  size_t size, stack_trace_error_callback error_callback, void* data, elf_mapped_range* range)
{
    if (image != nullptr) {
        // Subtracting after the first test avoids the wrap that offset + size could have. In an
        // image of 100 bytes, offset 90 with size 20 fails because 20 > 10.
        if (offset > image_size || size > image_size - offset) {
            error_callback(data, "out of range for in-memory file", 0);
            return 0;
        }
        range->view.data = image + offset;
        range->view.base = nullptr;
        range->view.length = 0;
        range->must_unmap = 0;
        return 1;
    }
    if (!stack_trace_map_view(descriptor, static_cast<long long>(offset), size, error_callback, data, &range->view))
        return 0;
    range->must_unmap = 1;
    return 1;
}

void elf_release_range(elf_mapped_range* range, stack_trace_error_callback error_callback, void* data)
{
    if (range->must_unmap)
        stack_trace_unmap_view(&range->view, error_callback, data);
    // Cleared so that a range released early can be passed here again by release_all.
    range->must_unmap = 0;
}

namespace {

// One debug section on its way from a file range to readable bytes. The size is that of the file
// range until decoding, then that of the decoded data. The data pointer leads into the span, the
// slot's own mapping or the decoded copy, and lasts only as long as that holder.
struct elf_section_slot {
    uint64_t offset;
    size_t size;
    const unsigned char* data;
    int compressed;
    int uses_span;           // points into the one mapping of all sections
    elf_mapped_range own;    // its own mapping, when it has one
    unsigned char* decoded;  // an allocated decoded copy
    // The size to give back to the allocator. It can differ from the section's size: an empty
    // decoded section still owns 1 byte.
    size_t decoded_size;
};

// What the section scan learned about other sources of debug data. The pointers lead into the
// range declared with them, so they must not be read once that range is released.
struct elf_object_links {
    elf_mapped_range build_id_range;
    const unsigned char* build_id;
    size_t build_id_size;
    elf_mapped_range debuglink_range;
    const char* debuglink_name;
    uint32_t debuglink_crc;
    elf_mapped_range altlink_range;
    const char* altlink_name;
    const unsigned char* altlink_build_id;
    size_t altlink_build_id_size;
    elf_mapped_range debugdata_range;
    const unsigned char* debugdata;
    size_t debugdata_size;
    elf_mapped_range opd_range;
    elf_opd_data opd;
    int have_opd;
};

// The arguments of one elf_load_object call. The descriptor is -1 for an in-memory image and
// becomes -1 once it has been closed.
struct elf_load_request {
    stack_trace_state* state;
    const char* file;
    int descriptor;
    const unsigned char* image;
    size_t image_size;
    uintptr_t load_address;
    stack_trace_error_callback error_callback;
    void* data;
    stack_trace_lookup_function* lookup;
    int* found_symbols;
    int* found_dwarf;
    dwarf_module** module_out;
    int executable;
    int debug_file;
    // When set, a build-id note with another id makes the load fail.
    const unsigned char* expected_build_id;
    size_t expected_build_id_size;
};

// Compared together with its terminator, hence the required name size of 4.
const char note_owner[] = "GNU";
// The zstd compression type of a section's compression header.
constexpr unsigned compress_zstd = 2;

// Reads a build-id note; false when the section does not hold one.
bool parse_build_id(const unsigned char* note, size_t size, const unsigned char** id, size_t* id_size)
{
    if (size < 12)
        return false;
    uint32_t name_size;
    uint32_t descriptor_size;
    uint32_t type;
    memcpy(&name_size, note, 4);
    memcpy(&descriptor_size, note + 4, 4);
    memcpy(&type, note + 8, 4);
    // The note must fill the section exactly: 12 bytes of sizes and type, 4 of owner, then the id.
    // An id of 20 bytes needs a section of 36. Testing size < 16 first keeps size - 16 from
    // wrapping.
    if (type != NT_GNU_BUILD_ID || name_size != 4 || size < 16 || memcmp(note + 12, note_owner, 4) != 0 ||
        size - 16 < descriptor_size || size - 16 > descriptor_size)
        return false;
    *id = note + 16;
    *id_size = descriptor_size;
    return true;
}

void release_links(elf_object_links* links, stack_trace_error_callback error_callback, void* data)
{
    elf_release_range(&links->build_id_range, error_callback, data);
    elf_release_range(&links->debuglink_range, error_callback, data);
    elf_release_range(&links->altlink_range, error_callback, data);
    elf_release_range(&links->debugdata_range, error_callback, data);
    elf_release_range(&links->opd_range, error_callback, data);
}

// State of a single load. There is no destructor, so mappings and buffers survive the loader
// unless release_all runs; that is how the DWARF data can keep using them. Every way out of load()
// has to settle the ranges and the descriptor itself.
struct elf_loader {
    elf_load_request request;
    elf_mapped_range header_range{};
    elf_mapped_range sections_range{};
    elf_mapped_range names_range{};
    elf_mapped_range span{};
    // Number of slots whose data still points into the span; drop_mapping unmaps the span when it
    // reaches 0.
    int span_users = 0;
    elf_object_links links{};
    elf_section_slot slots[debug_section_count]{};
    // Sections with .zdebug names, under the same index as their plain forms in slots.
    elf_section_slot z_slots[debug_section_count]{};
    // A copy, so the machine type and byte order stay readable after header_range is released.
    Elf64_Ehdr header{};
    unsigned section_count = 0;
    unsigned names_index = 0;
    // Stays 0 for an in-memory image, whose bounds elf_map_range checks instead.
    uint64_t file_size = 0;

    // Lets a range-based for visit slots and then z_slots.
    struct slot_groups {
        elf_section_slot* items[2];
        elf_section_slot* const* begin() const { return items; }
        elf_section_slot* const* end() const { return items + 2; }
    };
    slot_groups groups() { return slot_groups{{slots, z_slots}}; }

    stack_trace_error_callback error_callback() const { return request.error_callback; }
    void* data() const { return request.data; }

    void report(const char* message) { request.error_callback(request.data, message, 0); }

    int map(uint64_t offset, size_t size, elf_mapped_range* range)
    {
        // Touching a mapping beyond the end of the file would raise SIGBUS.
        if (request.image == nullptr && (offset > file_size || size > file_size - offset)) {
            report("ELF section out of range of the file");
            return 0;
        }
        return elf_map_range(request.state, request.descriptor, request.image, request.image_size, offset, size,
                             request.error_callback, request.data, range);
    }

    // INDEX must be at least 1: sections_range starts at the second header, so section 1 lies at
    // its beginning. The copy makes no demand on the alignment of the mapped bytes. Usable only
    // until load() releases sections_range.
    Elf64_Shdr section(unsigned index) const
    {
        Elf64_Shdr shdr;
        memcpy(&shdr,
               static_cast<const unsigned char*>(sections_range.view.data) +
                   static_cast<size_t>(index - 1) * sizeof(Elf64_Shdr),
               sizeof shdr);
        return shdr;
    }

    // May follow partial releases, because a released range has must_unmap at 0 and a freed buffer
    // is null. The descriptor is left alone.
    void release_all()
    {
        elf_release_range(&header_range, error_callback(), data());
        elf_release_range(&sections_range, error_callback(), data());
        elf_release_range(&names_range, error_callback(), data());
        release_links(&links, error_callback(), data());
        for (elf_section_slot* group : groups()) {
            for (int i = 0; i < debug_section_count; ++i) {
                elf_release_range(&group[i].own, error_callback(), data());
                if (group[i].decoded != nullptr)
                    stack_trace_free(request.state, group[i].decoded, group[i].decoded_size, error_callback(), data());
                group[i].decoded = nullptr;
            }
        }
        elf_release_range(&span, error_callback(), data());
    }

    // Closes this object's descriptor (when it has one); false on failure.
    bool close_descriptor()
    {
        if (request.descriptor < 0)
            return true;
        int descriptor = request.descriptor;
        // Forgotten before the close, so fail() does not close it a second time when the close
        // reports an error.
        request.descriptor = -1;
        return stack_trace_close_file(descriptor, error_callback(), data()) != 0;
    }

    int fail()
    {
        release_all();
        if (request.descriptor >= 0 && request.image == nullptr)
            close_descriptor();
        return 0;
    }

    // Checks the identification and reads the header; -1 for a PIE.
    int read_header()
    {
        if (!map(0, sizeof(Elf64_Ehdr), &header_range))
            return 0;
        auto* ident = static_cast<const unsigned char*>(header_range.view.data);
        if (ident[EI_MAG0] != ELFMAG0 || ident[EI_MAG1] != ELFMAG1 || ident[EI_MAG2] != ELFMAG2 ||
            ident[EI_MAG3] != ELFMAG3) {
            report("executable file is not ELF");
            return 0;
        }
        if (ident[EI_VERSION] != EV_CURRENT) {
            report("executable file is unrecognized ELF version");
            return 0;
        }
        if (ident[EI_CLASS] != ELFCLASS64) {
            report("executable file is unexpected ELF class");
            return 0;
        }
        if (ident[EI_DATA] != ELFDATA2LSB && ident[EI_DATA] != ELFDATA2MSB) {
            report("executable file has unknown endianness");
            return 0;
        }
        // The Elf64_Ehdr layout applies only after the class check above.
        memcpy(&header, ident, sizeof header);
        // The load address of a position-independent executable is not known yet. The load stops
        // with the descriptor still open, and elf_visit_loaded_object repeats it with the real
        // address.
        if (request.executable && header.e_type == ET_DYN)
            return -1;
        return 1;
    }

    bool read_section_table()
    {
        section_count = header.e_shnum;
        names_index = header.e_shstrndx;
        // ELF keeps values too large for the file header in the first section header: the section
        // count in sh_size and the index of the name table in sh_link.
        if ((section_count == 0 || names_index == SHN_XINDEX) && header.e_shoff != 0) {
            elf_mapped_range first{};
            if (!map(header.e_shoff, sizeof(Elf64_Shdr), &first))
                return false;
            Elf64_Shdr shdr;
            memcpy(&shdr, first.view.data, sizeof shdr);
            elf_release_range(&first, error_callback(), data());
            if (section_count == 0)
                section_count = static_cast<unsigned>(shdr.sh_size);
            if (names_index == SHN_XINDEX) {
                names_index = shdr.sh_link;
                // An index past the table and of at least 0x10000 is taken to be 0x100 too high.
                // With 0xff10 sections, 0x10005 becomes 0xff05. The range check below still
                // applies to the result.
                if (names_index >= section_count && names_index >= 0x10000)
                    names_index -= 0x100;
            }
        }
        // Section 0 is the reserved null entry and cannot hold the names.
        if (section_count == 0 || names_index == 0 || names_index >= section_count)
            return false;
        // Leaves out the null entry, hence one header fewer; section() depends on this.
        if (!map(header.e_shoff + sizeof(Elf64_Shdr), static_cast<size_t>(section_count - 1) * sizeof(Elf64_Shdr),
                 &sections_range))
            return false;
        Elf64_Shdr names = section(names_index);
        return map(names.sh_offset, names.sh_size, &names_range) != 0;
    }

    // Looks at one section's name and notes, as the load steps ask.
    bool note_section(const Elf64_Shdr& shdr, const char* name)
    {
        // A range that wraps around cannot lie in any file.
        if (shdr.sh_size > UINT64_MAX - shdr.sh_offset)
            return true;
        // The index in elf_debug_section_names is also the index in slots, in z_slots and in the
        // arrays given to the DWARF reader, so these must keep one order. A repeated name
        // overwrites the earlier range.
        for (int i = 0; i < debug_section_count; ++i) {
            const char* debug_name = elf_debug_section_names[i];
            if (strcmp(name, debug_name) == 0) {
                slots[i].offset = shdr.sh_offset;
                slots[i].size = shdr.sh_size;
                slots[i].compressed = (shdr.sh_flags & SHF_COMPRESSED) != 0;
                return true;
            }
            // For .zdebug_info and .debug_info, skipping two characters of the first and one of
            // the second leaves debug_info on both sides.
            if (name[0] == '.' && name[1] == 'z' && strcmp(name + 2, debug_name + 1) == 0) {
                z_slots[i].offset = shdr.sh_offset;
                z_slots[i].size = shdr.sh_size;
                return true;
            }
        }
        // In a debug file the id matters only when the caller expects a certain one. Otherwise
        // build_id stays null, so try_separate_debug_file does not search by id again from there.
        if ((!request.debug_file || request.expected_build_id != nullptr) && links.build_id == nullptr &&
            strcmp(name, ".note.gnu.build-id") == 0) {
            if (!map(shdr.sh_offset, shdr.sh_size, &links.build_id_range))
                return false;
            const unsigned char* id = nullptr;
            size_t id_size = 0;
            bool counts = parse_build_id(static_cast<const unsigned char*>(links.build_id_range.view.data),
                                         shdr.sh_size, &id, &id_size);
            // A note that does not parse or holds another id ends this load. load_alternate then
            // carries on without the supplementary file.
            if (request.expected_build_id != nullptr && (!counts || id_size != request.expected_build_id_size ||
                                                         memcmp(id, request.expected_build_id, id_size) != 0))
                return false;
            if (counts) {
                links.build_id = id;
                links.build_id_size = id_size;
            }
            return true;
        }
        // Not read in a debug file, so a debug link is not followed from one debug file to the
        // next.
        if (!request.debug_file && links.debuglink_name == nullptr && strcmp(name, ".gnu_debuglink") == 0) {
            if (!map(shdr.sh_offset, shdr.sh_size, &links.debuglink_range))
                return false;
            auto* bytes = static_cast<const char*>(links.debuglink_range.view.data);
            size_t length = strnlen(bytes, shdr.sh_size);
            // The checksum sits at the next multiple of 4 after the name and its terminator: a
            // name of length 7 puts it at 8, one of length 8 at 12. If it does not fit, the name
            // stays null and the link is ignored.
            size_t crc_at = (length + 4) & ~static_cast<size_t>(3);
            if (length < shdr.sh_size && crc_at + 4 <= shdr.sh_size) {
                links.debuglink_name = bytes;
                memcpy(&links.debuglink_crc, bytes + crc_at, 4);
            }
            return true;
        }
        if (links.altlink_name == nullptr && strcmp(name, ".gnu_debugaltlink") == 0) {
            if (!map(shdr.sh_offset, shdr.sh_size, &links.altlink_range))
                return false;
            auto* bytes = static_cast<const char*>(links.altlink_range.view.data);
            size_t length = strnlen(bytes, shdr.sh_size);
            if (length < shdr.sh_size) {
                links.altlink_name = bytes;
                // The bytes after the terminator are the build-id that load_alternate passes on as
                // the expected one.
                links.altlink_build_id = reinterpret_cast<const unsigned char*>(bytes) + length + 1;
                links.altlink_build_id_size = shdr.sh_size - length - 1;
            }
            return true;
        }
        if (links.debugdata == nullptr && strcmp(name, ".gnu_debugdata") == 0) {
            if (!map(shdr.sh_offset, shdr.sh_size, &links.debugdata_range))
                return false;
            links.debugdata = static_cast<const unsigned char*>(links.debugdata_range.view.data);
            links.debugdata_size = shdr.sh_size;
            return true;
        }
        // On 64-bit PowerPC before ABI version 2, function symbols refer to descriptors in .opd
        // and not to code, so elf_read_symbols is given this section as well.
        if (header.e_machine == EM_PPC64 && (header.e_flags & EF_PPC64_ABI) < 2 && shdr.sh_type == SHT_PROGBITS &&
            !links.have_opd && strcmp(name, ".opd") == 0) {
            if (!map(shdr.sh_offset, shdr.sh_size, &links.opd_range))
                return false;
            links.opd = elf_opd_data{shdr.sh_addr, static_cast<const unsigned char*>(links.opd_range.view.data),
                                     static_cast<size_t>(shdr.sh_size)};
            links.have_opd = 1;
        }
        return true;
    }

    // Walks the sections; SYMTAB gets the symbol section to read (or 0).
    bool scan_sections(unsigned* symtab)
    {
        auto* names = static_cast<const char*>(names_range.view.data);
        size_t names_size = section(names_index).sh_size;
        unsigned symbols = 0;
        unsigned dynamic_symbols = 0;
        for (unsigned i = 1; i < section_count; ++i) {
            Elf64_Shdr shdr = section(i);
            // The full symbol table is preferred and the dynamic one is the fallback. With several
            // of one type, the last counts.
            if (shdr.sh_type == SHT_SYMTAB)
                symbols = i;
            else if (shdr.sh_type == SHT_DYNSYM)
                dynamic_symbols = i;
            if (shdr.sh_name >= names_size) {
                report("ELF section name out of range");
                return false;
            }
            const char* name = names + shdr.sh_name;
            // The name must end inside the table, or the strcmp calls in note_section would read
            // past it.
            if (strnlen(name, names_size - shdr.sh_name) == names_size - shdr.sh_name) {
                report("ELF section name out of range");
                return false;
            }
            if (!note_section(shdr, name))
                return false;
        }
        *symtab = symbols != 0 ? symbols : dynamic_symbols;
        return true;
    }

    bool read_symbols(unsigned symtab)
    {
        // A debug file adds no symbols: the object that led to it read its own before the search
        // began.
        if (symtab == 0 || request.debug_file)
            return true;
        Elf64_Shdr shdr = section(symtab);
        // Index 0 is refused because section() cannot read the null entry.
        if (shdr.sh_link == 0 || shdr.sh_link >= section_count) {
            report("ELF symbol table strtab link out of range");
            return false;
        }
        Elf64_Shdr strings = section(shdr.sh_link);
        if (!elf_read_symbols(request.state, request.descriptor, request.image, request.image_size, shdr.sh_offset,
                              shdr.sh_size, strings.sh_offset, strings.sh_size, links.have_opd ? &links.opd : nullptr,
                              request.load_address, error_callback(), data()))
            return false;
        *request.found_symbols = 1;
        return true;
    }

    // Loads a separate debug file on DESCRIPTOR in place of this object's
    // own sections; the result is the load's result.
    int load_debug_file(int descriptor)
    {
        // With debug_file at 1 the nested load does not reset the found flags at its start, reads
        // no symbol table of that file and follows no debug link.
        int result =
            elf_load_object(request.state, "", descriptor, nullptr, 0, request.load_address, error_callback(), data(),
                            request.lookup, request.found_symbols, request.found_dwarf, nullptr, 0, 1, nullptr, 0);
        if (result < 0) {
            stack_trace_close_file(descriptor, error_callback(), data());
        } else if (!close_descriptor()) {
            result = 0;
        }
        // This object's own debug sections are given up here, even when the nested load failed.
        release_all();
        return result;
    }

    // Tries the build-id file and the debug link; -2 when neither applies.
    int try_separate_debug_file()
    {
        // A file found by build-id is taken without a checksum test, and its result is final; the
        // debug link is tried only when no such file opens.
        if (links.build_id != nullptr) {
            int descriptor =
                elf_open_build_id_file(request.state, links.build_id, links.build_id_size, error_callback(), data());
            if (descriptor >= 0)
                return load_debug_file(descriptor);
        }
        if (links.debuglink_name == nullptr)
            return -2;
        int descriptor =
            elf_find_debug_by_link(request.state, request.file, links.debuglink_name, error_callback(), data());
        if (descriptor < 0)
            return -2;
        // elf_file_crc32 gives 0 on failure, which cannot equal the non-zero checksum tested here,
        // so an unreadable file is refused too. A recorded checksum of 0 skips the test.
        if (links.debuglink_crc != 0 && elf_file_crc32(descriptor, error_callback(), data()) != links.debuglink_crc) {
            stack_trace_close_file(descriptor, error_callback(), data());
            return -2;
        }
        return load_debug_file(descriptor);
    }

    // Loads the supplementary file; -1 on a PIE answer, else 1.
    int load_alternate(dwarf_module** alternate)
    {
        if (links.altlink_name == nullptr)
            return 1;
        int descriptor =
            elf_find_debug_by_link(request.state, request.file, links.altlink_name, error_callback(), data());
        if (descriptor < 0)
            return 1;
        // A flag of its own, so that debug data in the supplementary file alone does not count as
        // found for this object. It must start at 0 because a debug-file load does not reset it.
        int found_dwarf = 0;
        int result = elf_load_object(request.state, request.file, descriptor, nullptr, 0, request.load_address,
                                     error_callback(), data(), request.lookup, request.found_symbols, &found_dwarf,
                                     alternate, 0, 1, links.altlink_build_id, links.altlink_build_id_size);
        // Released only after the nested load, since the name and the expected build-id point into
        // this range.
        elf_release_range(&links.altlink_range, error_callback(), data());
        links.altlink_name = nullptr;
        if (result < 0) {
            stack_trace_close_file(descriptor, error_callback(), data());
            return -1;
        }
        // A failed load ends here as well. The alternate is then still null, and this object's
        // DWARF data is read without it.
        return 1;
    }

    // Loads the mini debug image; -2 when there is none or it is damaged.
    int try_debug_image()
    {
        if (links.debugdata == nullptr)
            return -2;
        unsigned char* image = nullptr;
        size_t image_size = 0;
        int decoded = xz_decode_into(request.state, links.debugdata, links.debugdata_size, error_callback(), data(),
                                     &image, &image_size);
        // The nested load works from the decoded image alone, so the compressed bytes can go
        // first.
        elf_release_range(&links.debugdata_range, error_callback(), data());
        links.debugdata = nullptr;
        if (!decoded || image == nullptr)
            return -2;
        // Descriptor -1 with an image selects the in-memory path. As debug_file is 0, the symbols
        // of the image are read too.
        int result = elf_load_object(request.state, request.file, -1, image, image_size, request.load_address,
                                     error_callback(), data(), request.lookup, request.found_symbols,
                                     request.found_dwarf, nullptr, 0, 0, nullptr, 0);
        if (result >= 0 && !close_descriptor())
            result = 0;
        release_all();
        return result;
    }

    // Maps the debug sections, as one span when they lie close together.
    bool map_debug_sections()
    {
        // The lowest and highest offsets give the stretch to map, and the total counts the bytes
        // wanted from it. note_section left out ranges that wrap, so offset + size cannot overflow
        // below.
        uint64_t lowest = UINT64_MAX;
        uint64_t highest = 0;
        uint64_t total = 0;
        for (elf_section_slot* group : groups()) {
            for (int i = 0; i < debug_section_count; ++i) {
                if (group[i].size == 0)
                    continue;
                lowest = group[i].offset < lowest ? group[i].offset : lowest;
                uint64_t end = group[i].offset + group[i].size;
                highest = end > highest ? end : highest;
                total += group[i].size;
            }
        }
        if (total == 0)
            return true;
        uint64_t extent = highest - lowest;
        // One mapping serves when the stretch is below 512 MiB or exceeds the sections' total by
        // less than 64 KiB. A stretch of 600 MiB holding 599 MiB of sections meets neither test,
        // so its sections are mapped one by one.
        if (extent < 0x20000000 || extent < total + 0x10000) {
            if (!map(lowest, static_cast<size_t>(extent), &span))
                return false;
            auto* base = static_cast<const unsigned char*>(span.view.data);
            for (elf_section_slot* group : groups()) {
                for (int i = 0; i < debug_section_count; ++i) {
                    if (group[i].size == 0)
                        continue;
                    // With sections at offsets 1000 and 5000, the second starts 4000 bytes into
                    // the span.
                    group[i].data = base + (group[i].offset - lowest);
                    group[i].uses_span = 1;
                    ++span_users;
                }
            }
            return true;
        }
        for (int i = 0; i < debug_section_count; ++i) {
            // One form per index is mapped, the plain one first. decode_legacy_sections makes the
            // same choice, so a .zdebug section left unmapped here is not decoded.
            elf_section_slot& slot = slots[i].size != 0 ? slots[i] : z_slots[i];
            if (slot.size == 0)
                continue;
            if (!map(slot.offset, slot.size, &slot.own))
                return false;
            slot.data = static_cast<const unsigned char*>(slot.own.view.data);
        }
        return true;
    }

    // The slot's mapping is no longer needed once it has a decoded copy.
    void drop_mapping(elf_section_slot& slot)
    {
        elf_release_range(&slot.own, error_callback(), data());
        if (slot.uses_span) {
            slot.uses_span = 0;
            // Other slots may still read from the span, so only its last user unmaps it. One
            // section that stays undecoded keeps the whole span alive.
            if (--span_users == 0)
                elf_release_range(&span, error_callback(), data());
        }
    }

    // Moves each decoded .zdebug section into the plain slot of its index, unless that slot
    // already has content. WORK is allocated at the first need, shared with
    // decode_standard_section and freed by decode_sections.
    bool decode_legacy_sections(uint16_t** work)
    {
        for (int i = 0; i < debug_section_count; ++i) {
            elf_section_slot& z = z_slots[i];
            if (slots[i].size != 0 || z.size == 0 || z.data == nullptr)
                continue;
            if (*work == nullptr) {
                *work =
                    static_cast<uint16_t*>(stack_trace_alloc(request.state, zstd_work_size, error_callback(), data()));
                if (*work == nullptr)
                    return false;
            }
            unsigned char* output = nullptr;
            size_t output_size = 0;
            if (!zlib_legacy_section_decode(request.state, z.data, z.size, *work, error_callback(), data(), &output,
                                            &output_size))
                return false;
            drop_mapping(z);
            slots[i].data = output;
            slots[i].size = output_size;
            slots[i].decoded = output;
            slots[i].decoded_size = output_size;
            z.data = nullptr;
            z.size = 0;
        }
        return true;
    }

    // Decodes one section with a compression header in place.
    bool decode_standard_section(elf_section_slot& slot, uint16_t** work)
    {
        // Too short for the compression header: the section is dropped and the load goes on. This
        // function returns false only when an allocation fails.
        if (slot.size < sizeof(Elf64_Chdr)) {
            drop_mapping(slot);
            slot.data = nullptr;
            slot.size = 0;
            return true;
        }
        Elf64_Chdr chdr;
        memcpy(&chdr, slot.data, sizeof chdr);
        const unsigned char* payload = slot.data + sizeof chdr;
        size_t payload_size = slot.size - sizeof chdr;
        // No format expands by more than this; larger claims are damage.
        bool plausible = chdr.ch_size <= static_cast<uint64_t>(payload_size) * 65536 + 65536;
        unsigned char* output = nullptr;
        // The bound above limits what a damaged header can make the loader allocate: 100 payload
        // bytes allow at most 100 * 65536 + 65536 = 6619136.
        size_t output_size = static_cast<size_t>(chdr.ch_size);
        bool ok = false;
        if ((chdr.ch_type == ELFCOMPRESS_ZLIB || chdr.ch_type == compress_zstd) && plausible) {
            if (*work == nullptr) {
                *work =
                    static_cast<uint16_t*>(stack_trace_alloc(request.state, zstd_work_size, error_callback(), data()));
                if (*work == nullptr)
                    return false;
            }
            // An empty section still asks for 1 byte, and the same size must be used when the
            // buffer is freed, here or in release_all.
            output = static_cast<unsigned char*>(
                stack_trace_alloc(request.state, output_size == 0 ? 1 : output_size, error_callback(), data()));
            if (output == nullptr)
                return false;
            // A zlib stream ends in a 4-byte Adler-32 of the decoded data. The length test comes
            // first so that payload_size - 4 cannot wrap.
            if (chdr.ch_type == ELFCOMPRESS_ZLIB)
                ok = payload_size >= 4 && deflate_decode_into(payload, payload_size, *work, output, output_size) &&
                     adler32_verify(payload + payload_size - 4, output, output_size);
            else
                ok = zstd_decode_into(payload, payload_size, reinterpret_cast<unsigned char*>(*work), output,
                                      output_size);
        }
        // The payload lies in this mapping, so it is dropped only after the decoder has finished.
        drop_mapping(slot);
        if (!ok) {
            if (output != nullptr)
                stack_trace_free(request.state, output, output_size == 0 ? 1 : output_size, error_callback(), data());
            // A damaged section becomes an absent one, and the remaining sections stay in use.
            slot.data = nullptr;
            slot.size = 0;
            return true;
        }
        slot.data = output;
        slot.size = output_size;
        slot.decoded = output;
        slot.decoded_size = output_size == 0 ? 1 : output_size;
        return true;
    }

    bool decode_sections()
    {
        uint16_t* work = nullptr;
        bool ok = decode_legacy_sections(&work);
        for (int i = 0; ok && i < debug_section_count; ++i) {
            if (slots[i].compressed && slots[i].size != 0 && slots[i].data != nullptr)
                ok = decode_standard_section(slots[i], &work);
        }
        // Reached on success and on failure; WORK is still null when no section needed decoding.
        if (work != nullptr)
            stack_trace_free(request.state, work, zstd_work_size, error_callback(), data());
        return ok;
    }

    // Passes pointers and copies no section bytes, so the mappings and buffers behind the slots
    // must outlive this call. An absent section goes in as null with size 0.
    int hand_to_dwarf(dwarf_module* alternate)
    {
        dwarf_sections sections{};
        for (int i = 0; i < debug_section_count; ++i) {
            sections.data[i] = slots[i].data;
            sections.size[i] = slots[i].data != nullptr ? slots[i].size : 0;
        }
        int big_endian = header.e_ident[EI_DATA] == ELFDATA2MSB;
        if (!dwarf_load_module(request.state, request.load_address, &sections, big_endian, alternate, error_callback(),
                               data(), request.lookup, request.module_out))
            return 0;
        *request.found_dwarf = 1;
        return 1;
    }

    // The order of steps matters. Symbols are read while the section headers are mapped and before
    // the search for debug data, because a separate file or an embedded image ends this load early
    // with its own result.
    int load()
    {
        if (!request.debug_file) {
            *request.found_symbols = 0;
            *request.found_dwarf = 0;
        }
        // map() needs the file size to refuse ranges past the end, so it is set before the first
        // mapping.
        if (request.image == nullptr) {
            struct stat status;
            if (fstat(request.descriptor, &status) < 0) {
                request.error_callback(request.data, "fstat", errno);
                return fail();
            }
            file_size = static_cast<uint64_t>(status.st_size);
        }
        int kind = read_header();
        // fail() would close the descriptor, which the caller still needs for the second attempt.
        if (kind < 0) {
            elf_release_range(&header_range, error_callback(), data());
            return -1;
        }
        if (kind == 0 || !read_section_table())
            return fail();
        unsigned symtab = 0;
        if (!scan_sections(&symtab) || !read_symbols(symtab))
            return fail();
        // section() must not be called from here on.
        elf_release_range(&sections_range, error_callback(), data());
        elf_release_range(&names_range, error_callback(), data());
        elf_release_range(&header_range, error_callback(), data());

        // The build-id and the link name point into their ranges, so these are released only after
        // this search.
        int separate = try_separate_debug_file();
        if (separate != -2)
            return separate;
        elf_release_range(&links.build_id_range, error_callback(), data());
        elf_release_range(&links.debuglink_range, error_callback(), data());

        // Loaded before the object's own DWARF data, because dwarf_load_module takes the alternate
        // as an argument.
        dwarf_module* alternate = nullptr;
        if (load_alternate(&alternate) < 0) {
            release_all();
            close_descriptor();
            return -1;
        }
        int image = try_debug_image();
        if (image != -2)
            return image;

        // Having no debug sections is no failure: the symbols already read make the load
        // worthwhile, and it gives 1.
        bool any = false;
        for (int i = 0; i < debug_section_count; ++i)
            any = any || slots[i].size != 0 || z_slots[i].size != 0;
        if (!any) {
            bool closed = close_descriptor();
            release_all();
            return closed ? 1 : 0;
        }
        if (!map_debug_sections())
            return fail();
        // The mapped sections stay valid after the descriptor is closed.
        if (!close_descriptor())
            return fail();
        if (!decode_sections())
            return fail();
        release_links(&links, error_callback(), data());
        // The sections now belong to the DWARF data for good. Damaged DWARF
        // data only loses this object's lines; its symbols stay.
        if (!hand_to_dwarf(alternate))
            release_all();
        return 1;
    }
};

// What dl_iterate_phdr carries to each visit. The pending descriptor is the open
// position-independent executable, or -1; whoever uses or closes it during the walk sets it to -1.
struct elf_visit_data {
    stack_trace_state* state;
    stack_trace_error_callback error_callback;
    void* data;
    stack_trace_lookup_function* lookup;
    int* found_symbols;
    int* found_dwarf;
    const char* executable_name;
    int pending_descriptor;
};

int elf_visit_loaded_object(dl_phdr_info* info, size_t, void* opaque)
{
    auto* visit = static_cast<elf_visit_data*>(opaque);
    const char* name = info->dlpi_name;
    int descriptor;
    // An empty name stands for the main program. When the executable was loaded before the walk,
    // or its descriptor is already used, nothing is pending and the entry is skipped.
    if (name == nullptr || name[0] == '\0') {
        if (visit->pending_descriptor < 0)
            return 0;
        descriptor = visit->pending_descriptor;
        visit->pending_descriptor = -1;
        name = visit->executable_name;
    } else {
        // Once a named object turns up, the executable is no longer waited for.
        if (visit->pending_descriptor >= 0) {
            stack_trace_close_file(visit->pending_descriptor, visit->error_callback, visit->data);
            visit->pending_descriptor = -1;
        }
        int missing = 0;
        descriptor = stack_trace_open_file(name, visit->error_callback, visit->data, &missing);
        if (descriptor < 0)
            return 0;
    }
    // Local, because the load resets its flags at the start. The shared flags are only ever set to
    // 1, so an object without symbols or lines cannot undo an earlier find.
    stack_trace_lookup_function lookup = nullptr;
    int found_symbols = 0;
    int found_dwarf = 0;
    int result = elf_load_object(visit->state, name, descriptor, nullptr, 0, info->dlpi_addr, visit->error_callback,
                                 visit->data, &lookup, &found_symbols, &found_dwarf, nullptr, 0, 0, nullptr, 0);
    // Symbols count even if the load failed at a later step, since they were registered before it.
    // Line data needs a successful load.
    if (found_symbols)
        *visit->found_symbols = 1;
    if (result != 0 && found_dwarf) {
        *visit->found_dwarf = 1;
        *visit->lookup = lookup;
    }
    // Any other value would end the walk over the loaded objects.
    return 0;
}

}  // namespace

// Gives 1 on success, 0 on failure and -1 for a position-independent executable when EXECUTABLE is
// set. After 1 or 0 a descriptor passed in has been closed; after that -1 it is still open and
// belongs to the caller.
int elf_load_object(stack_trace_state* state, const char* file, int descriptor, const unsigned char* image,
                    size_t image_size, uintptr_t load_address, stack_trace_error_callback error_callback, void* data,
                    stack_trace_lookup_function* lookup, int* found_symbols, int* found_dwarf,
                    dwarf_module** module_out, int executable, int debug_file, const unsigned char* expected_build_id,
                    size_t expected_build_id_size)
{
    elf_loader loader;
    loader.request = elf_load_request{state,      file,          descriptor,        image,
                                      image_size, load_address,  error_callback,    data,
                                      lookup,     found_symbols, found_dwarf,       module_out,
                                      executable, debug_file,    expected_build_id, expected_build_id_size};
    return loader.load();
}

int elf_setup_readers(stack_trace_state* state, const char* file, int descriptor,
                      stack_trace_error_callback error_callback, void* data, stack_trace_lookup_function* lookup)
{
    // Remains the answer when no object supplies DWARF data.
    stack_trace_lookup_function local_lookup = elf_fallback_pc_info;
    int found_symbols = 0;
    int found_dwarf = 0;
    int result = elf_load_object(state, file, descriptor, nullptr, 0, 0, error_callback, data, &local_lookup,
                                 &found_symbols, &found_dwarf, nullptr, 1, 0, nullptr, 0);
    if (result == 0)
        return 0;
    int any_symbols = found_symbols;
    // After -1 the descriptor is still open and is left for the visitor; after 1 the load has
    // closed it, so nothing is pending.
    elf_visit_data visit{state,          error_callback, data, &local_lookup,
                         &found_symbols, &found_dwarf,   file, result == -1 ? descriptor : -1};
    int shared_symbols = 0;
    visit.found_symbols = &shared_symbols;
    dl_iterate_phdr(elf_visit_loaded_object, &visit);
    // The walk offered no entry that took the executable, so its descriptor is closed here.
    if (visit.pending_descriptor >= 0)
        stack_trace_close_file(visit.pending_descriptor, error_callback, data);
    any_symbols = any_symbols || shared_symbols;

    if (any_symbols) {
        // Replaces what is installed, including elf_report_no_symbol_table from an earlier setup.
        stack_trace_store(state, &state->symbol_function, static_cast<stack_trace_symbol_function>(elf_lookup_symbol));
    } else if (!state->threaded) {
        // Fills only an empty place, so a setup that finds no symbols does not displace a working
        // lookup.
        if (state->symbol_function == nullptr)
            state->symbol_function = elf_report_no_symbol_table;
    } else {
        // The same rule with threads: the exchange succeeds only while the pointer is null, so a
        // function stored meanwhile by another thread stays.
        stack_trace_symbol_function expected = nullptr;
        __atomic_compare_exchange_n(&state->symbol_function, &expected,
                                    static_cast<stack_trace_symbol_function>(elf_report_no_symbol_table), false,
                                    __ATOMIC_RELEASE, __ATOMIC_RELAXED);
    }
    // A lookup already installed in the state is kept unless it is the fallback. Otherwise the
    // caller gets the one found here, which may be the fallback itself.
    stack_trace_lookup_function current = stack_trace_load(state, &state->lookup_function);
    *lookup = current != nullptr && current != elf_fallback_pc_info ? current : local_lookup;
    return 1;
}
