// Every style measures and writes the same result, and a short buffer gets
// a prefix of it.
#include "fileutils/quote.h"

#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// Byte 0 of the input picks the flags, byte 1 names one extra byte to escape, and the rest is the
// text, which may be empty or contain NULs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    static bool utf8 = setlocale(LC_ALL, "C.UTF-8") != nullptr;
    (void)utf8;
    const int flags = data[0] & (QF_ELIDE_NUL | QF_ELIDE_OUTER | QF_SPLIT_TRIGRAPHS);
    unsigned extra[8] = {};
    // Sets one bit of 256: for a colon (58) that is bit 26 of word 1.
    extra[data[1] / 32] |= 1u << (data[1] % 32);
    const char* text = reinterpret_cast<const char*>(data + 2);
    const size_t length = size - 2;

    for (int style = QS_LITERAL; style <= QS_CUSTOM; ++style) {
        const char* open = style == QS_CUSTOM ? "<<" : nullptr;
        const char* close = style == QS_CUSTOM ? ">>" : nullptr;
        auto s = static_cast<quote_style>(style);
        // A null buffer of size 0 asks for the length alone; the full buffer then gets one byte
        // more for the NUL.
        size_t needed = quote_buffer_styled(nullptr, 0, text, length, s, flags, extra, open, close);
        std::vector<char> full(needed + 1);
        if (quote_buffer_styled(full.data(), full.size(), text, length, s, flags, extra, open, close) != needed ||
            full[needed] != '\0')
            abort();
        size_t short_size = needed / 2;
        // The spare byte keeps data() non-null for memcmp when short_size is 0.
        std::vector<char> part(short_size + 1);
        if (quote_buffer_styled(part.data(), short_size, text, length, s, flags, extra, open, close) != needed ||
            memcmp(part.data(), full.data(), short_size) != 0)
            abort();
    }
    return 0;
}
