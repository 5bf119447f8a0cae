// Reading serialized diagnostics with the code generator's C library.

#include "serialized_diagnostics.h"

#include <clang-c/Index.h>
#include <dlfcn.h>

namespace {

// The library's functions used here, looked up once.
struct library {
    // decltype takes each signature from the header without calling or referencing the function,
    // so a pointer has the exact C type while the symbol itself is found at run time. A function
    // added here also needs its row in load_library, or its pointer stays null.
    decltype(&clang_loadDiagnostics) load;
    decltype(&clang_disposeDiagnosticSet) dispose_set;
    decltype(&clang_getNumDiagnosticsInSet) count;
    decltype(&clang_getDiagnosticInSet) at;
    decltype(&clang_disposeDiagnostic) dispose;
    decltype(&clang_getChildDiagnostics) children;
    decltype(&clang_getDiagnosticSeverity) severity;
    decltype(&clang_getDiagnosticSpelling) spelling;
    decltype(&clang_getDiagnosticOption) option;
    decltype(&clang_getDiagnosticLocation) location;
    decltype(&clang_getDiagnosticNumRanges) range_count;
    decltype(&clang_getDiagnosticRange) range;
    decltype(&clang_getDiagnosticNumFixIts) fixit_count;
    decltype(&clang_getDiagnosticFixIt) fixit;
    decltype(&clang_getRangeStart) range_start;
    decltype(&clang_getRangeEnd) range_end;
    decltype(&clang_getFileLocation) file_location;
    decltype(&clang_getFileName) file_name;
    decltype(&clang_getCString) c_string;
    decltype(&clang_disposeString) dispose_string;
};

// F is deduced from the member passed in, so the cast follows the type declared in the struct. A
// null symbol counts as missing.
template <typename F>
bool look_up(void* handle, const char* name, F& function)
{
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

// Loads the library on the first call and keeps the outcome in statics: later calls return the
// same table, or null with the same reason, without trying again. The handle stays open after a
// successful load because the pointers lead into the library.
const library* load_library(std::string& reason)
{
    static library functions;
    static int state = 0;  // 0 not tried, 1 loaded, -1 failed
    static std::string failure;
    if (state == 0) {
        // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded
        // later; RTLD_LAZY leaves the binding of its own functions until they are called.
        void* handle = dlopen(TOV_LIBCLANG, RTLD_LAZY | RTLD_LOCAL);
        library& f = functions;
        // The chain stops at the first missing name and leaves the later pointers null, so the
        // table may be used only when every look-up succeeded.
        const bool found = handle && look_up(handle, "clang_loadDiagnostics", f.load) &&
                           look_up(handle, "clang_disposeDiagnosticSet", f.dispose_set) &&
                           look_up(handle, "clang_getNumDiagnosticsInSet", f.count) &&
                           look_up(handle, "clang_getDiagnosticInSet", f.at) &&
                           look_up(handle, "clang_disposeDiagnostic", f.dispose) &&
                           look_up(handle, "clang_getChildDiagnostics", f.children) &&
                           look_up(handle, "clang_getDiagnosticSeverity", f.severity) &&
                           look_up(handle, "clang_getDiagnosticSpelling", f.spelling) &&
                           look_up(handle, "clang_getDiagnosticOption", f.option) &&
                           look_up(handle, "clang_getDiagnosticLocation", f.location) &&
                           look_up(handle, "clang_getDiagnosticNumRanges", f.range_count) &&
                           look_up(handle, "clang_getDiagnosticRange", f.range) &&
                           look_up(handle, "clang_getDiagnosticNumFixIts", f.fixit_count) &&
                           look_up(handle, "clang_getDiagnosticFixIt", f.fixit) &&
                           look_up(handle, "clang_getRangeStart", f.range_start) &&
                           look_up(handle, "clang_getRangeEnd", f.range_end) &&
                           look_up(handle, "clang_getFileLocation", f.file_location) &&
                           look_up(handle, "clang_getFileName", f.file_name) &&
                           look_up(handle, "clang_getCString", f.c_string) &&
                           look_up(handle, "clang_disposeString", f.dispose_string);
        if (!found) {
            // dlerror describes the latest failure of dlopen or dlsym, so it is read before any
            // other dl call; its text is copied because the library owns it.
            const char* error = dlerror();
            failure = error ? error : "cannot load " TOV_LIBCLANG;
        }
        state = found ? 1 : -1;
    }
    // After a successful load this clears whatever the caller's reason held.
    reason = failure;
    return state == 1 ? &functions : nullptr;
}

// Takes over the string: it is disposed here, so a caller must not use or dispose it again. The
// characters are copied first because they belong to it, and a null pointer becomes empty text.
std::string text_of(const library& f, CXString text)
{
    const char* chars = f.c_string(text);
    std::string copy = chars ? chars : "";
    f.dispose_string(text);
    return copy;
}

// A location without a file, such as that of a diagnostic about the command line, comes back with
// valid false and an empty file name.
serialized_location location_of(const library& f, CXSourceLocation location)
{
    serialized_location out;
    CXFile file = nullptr;
    f.file_location(location, &file, &out.line, &out.column, &out.offset);
    if (file) {
        out.valid = true;
        out.file = text_of(f, f.file_name(file));
    }
    return out;
}

serialized_range range_of(const library& f, CXSourceRange range)
{
    return {location_of(f, f.range_start(range)), location_of(f, f.range_end(range))};
}

// Declared ahead because read_one and read_set call each other: a diagnostic holds a set of
// children, and each child may hold its own.
void read_set(const library& f, CXDiagnosticSet set, std::vector<serialized_diagnostic>& out);

// Copies everything into plain strings and vectors, so the result outlives the library's
// diagnostic. The caller still owns the diagnostic and disposes it afterwards.
serialized_diagnostic read_one(const library& f, CXDiagnostic diagnostic)
{
    serialized_diagnostic d;
    // There is no default: a severity outside these five leaves the struct's initial value, error.
    switch (f.severity(diagnostic)) {
    case CXDiagnostic_Ignored:
        d.severity = serialized_severity::ignored;
        break;
    case CXDiagnostic_Note:
        d.severity = serialized_severity::note;
        break;
    case CXDiagnostic_Warning:
        d.severity = serialized_severity::warning;
        break;
    case CXDiagnostic_Error:
        d.severity = serialized_severity::error;
        break;
    case CXDiagnostic_Fatal:
        d.severity = serialized_severity::fatal;
        break;
    }
    d.message = text_of(f, f.spelling(diagnostic));
    // The null argument declines the second text the library offers, the option that turns the
    // diagnostic off.
    d.option = text_of(f, f.option(diagnostic, nullptr));
    d.location = location_of(f, f.location(diagnostic));
    for (unsigned i = 0, n = f.range_count(diagnostic); i < n; ++i)
        d.ranges.push_back(range_of(f, f.range(diagnostic, i)));
    for (unsigned i = 0, n = f.fixit_count(diagnostic); i < n; ++i) {
        CXSourceRange range;
        // This call also fills range, so it must come before range_of reads it. Replacing a range
        // with empty text is a removal; an empty range with text is an insertion.
        std::string text = text_of(f, f.fixit(diagnostic, i, &range));
        d.fixits.push_back({range_of(f, range), std::move(text)});
    }
    if (CXDiagnosticSet children = f.children(diagnostic))
        read_set(f, children, d.children);  // owned by the diagnostic
    return d;
}

// Appends the set's diagnostics in order and leaves the set itself to its owner:
// read_serialized_diagnostics disposes the top one, and a child set goes with its parent.
void read_set(const library& f, CXDiagnosticSet set, std::vector<serialized_diagnostic>& out)
{
    for (unsigned i = 0, n = f.count(set); i < n; ++i) {
        CXDiagnostic diagnostic = f.at(set, i);
        out.push_back(read_one(f, diagnostic));
        // Only after read_one has copied the children too, since they live inside this diagnostic.
        f.dispose(diagnostic);
    }
}

}  // namespace

// Appends to out without clearing it, so entries from an earlier call stay in front. A failed load
// adds nothing.
bool read_serialized_diagnostics(const std::string& file, std::vector<serialized_diagnostic>& out, std::string& reason)
{
    const library* f = load_library(reason);
    if (!f)
        return false;
    CXLoadDiag_Error error = CXLoadDiag_None;
    // Zeroed so that it is a valid object even before the library writes to it. It is released
    // once on either path: by text_of on failure, directly on success.
    CXString error_text{};
    CXDiagnosticSet set = f->load(file.c_str(), &error, &error_text);
    if (!set) {
        reason = text_of(*f, error_text);
        return false;
    }
    f->dispose_string(error_text);
    read_set(*f, set, out);
    f->dispose_set(set);
    return true;
}
