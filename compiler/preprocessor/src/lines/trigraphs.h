// The trigraph map: "??" followed by a byte with a nonzero entry is a
// trigraph standing for that entry.
#pragma once

extern unsigned char trigraph_map[256];

// Fills the map; the engine does it once per process.
void init_trigraph_map();
