// TARVEL_ADDRESS_SANITIZER is defined in a build with the address sanitizer
// (gcc or clang).
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define TARVEL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEL_ADDRESS_SANITIZER 1
#endif
#endif
