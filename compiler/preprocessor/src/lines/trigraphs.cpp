/*
 * Fills a 256-entry table from nine pairs, indexed by a trigraph's third byte; bytes not listed
 * keep the zero of static storage.
 */
#include "lines/trigraphs.h"

unsigned char trigraph_map[256];

void init_trigraph_map()
{
    static constexpr struct {
        unsigned char third;
        unsigned char replacement;
    } trigraphs[] = {
        {'=', '#'}, {'(', '['}, {'/', '\\'}, {')', ']'}, {'\'', '^'}, {'<', '{'}, {'!', '|'}, {'>', '}'}, {'-', '~'},
    };
    for (const auto& trigraph : trigraphs)
        trigraph_map[trigraph.third] = trigraph.replacement;
}
