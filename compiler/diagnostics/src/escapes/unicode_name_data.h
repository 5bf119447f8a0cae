// The generated Unicode name tree and its fragment dictionary.
#pragma once

extern const unsigned char unicode_name_dictionary[];
extern const unsigned char unicode_name_tree[];
extern const unsigned unicode_name_stored_count;
extern const unsigned unicode_name_tree_size;
extern const unsigned unicode_name_dictionary_size;
