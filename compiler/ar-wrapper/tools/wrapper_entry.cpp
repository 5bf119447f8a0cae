// One entry for the three programs; the build picks the personality.
#include "ar_wrapper/personality.h"
#include "ar_wrapper/wrapper_main.h"

int main(int argc, char** argv) { return archive_wrapper_main(AR_WRAPPER_PERSONALITY, argc, argv); }
