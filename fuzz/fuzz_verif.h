// Property checks of the fuzz targets: a failed check prints where and stops
// the process, which libFuzzer reports as a crash with the input that did it,
// and which fails the seed runner's test.
#pragma once

#include <cstdio>
#include <cstdlib>

#define QX_FUZZ_VERIF(condition)                                                          \
    do {                                                                                  \
        if (!(condition)) {                                                               \
            std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__,      \
                         #condition);                                                     \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)
