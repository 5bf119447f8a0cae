// The "-B <directory>" option of the wrappers.
#pragma once

enum class prefix_option_outcome {
    absent,
    taken,
    missing_directory
};

struct prefix_option {
    prefix_option_outcome outcome = prefix_option_outcome::absent;
    char* directory = nullptr;  // new text when taken, "/" added unless it is one character long
};

// Takes the first element of argv (argv[0] included) that starts with "-B",
// in the joined form "-Bdir" or the separate form "-B" "dir", out of the
// null-terminated vector and lowers *argc; later ones stay.
prefix_option take_prefix_option(int* argc, char** argv);
