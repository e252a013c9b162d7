// SKYHULL_ADDRESS_SANITIZER is defined in builds with AddressSanitizer, whichever the compiler:
// GCC says so with __SANITIZE_ADDRESS__, clang 14 only through __has_feature.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define SKYHULL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SKYHULL_ADDRESS_SANITIZER 1
#endif
#endif
