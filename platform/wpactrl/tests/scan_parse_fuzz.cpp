// Any reply either parses into records that lie within the storage, or fails.
#include <wpactrl/wpactrl.h>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    genalloc results = GENALLOC_ZERO;
    stralloc storage = STRALLOC_ZERO;
    if (wpactrl_scan_parse(reinterpret_cast<char const*>(data), size, &results, &storage)) {
        size_t n = genalloc_len(wpactrl_scanres, &results);
        for (size_t i = 0; i < n; ++i) {
            const wpactrl_scanres& r = genalloc_s(wpactrl_scanres, &results)[i];
            if (r.flags_pos + r.flags_len > storage.len || r.ssid_pos + r.ssid_len > storage.len)
                std::abort();
        }
    }
    genalloc_free(wpactrl_scanres, &results);
    stralloc_free(&storage);
    return 0;
}
