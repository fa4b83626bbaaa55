#pragma once
// What a host linking the shared library can reach. The module is compiled with hidden symbols;
// only declarations marked TIVARO_API are exported.
#if defined(__GNUC__) || defined(__clang__)
#define TIVARO_API __attribute__((visibility("default")))
#else
#define TIVARO_API
#endif
