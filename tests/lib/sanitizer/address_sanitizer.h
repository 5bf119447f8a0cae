// TARVEL_ADDRESS_SANITIZER is defined in a build with the address sanitizer.
#pragma once

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARVEL_ADDRESS_SANITIZER 1
#endif
#endif
