#pragma once

// What the shared library exports: its public classes and functions. Everything else in it is
// hidden, so that it can change without breaking the programs built on it.
#if defined(__GNUC__) || defined(__clang__)
#define PICPOPUP_EXPORT __attribute__((visibility("default")))
#else
#define PICPOPUP_EXPORT
#endif
