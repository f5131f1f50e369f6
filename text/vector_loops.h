#pragma once
// KL_SSE2 is set where the vector loops of the text codecs, the scanner, the
// renderer and the checker's word scan are built: on a target with SSE2,
// unless the build forces the scalar paths (cmake -DKL_SCALAR=ON) so that
// tests can run those.
#if defined(__SSE2__) && !defined(KL_SCALAR)
#define KL_SSE2 1
#include <emmintrin.h>
#endif
// KL_AVX2 and KL_AVX512 are set where some loops also have a form for
// processors with AVX2 (line counting, the word scan) or AVX-512 VBMI2 (the
// decoder), chosen as the program runs on one; KL_AVX2_TARGET builds a
// function for AVX2.
#if defined(KL_SSE2) && defined(__x86_64__) && defined(__GNUC__)
#define KL_AVX2 1
#define KL_AVX512 1
#define KL_AVX2_TARGET __attribute__((target("avx2")))
#include <immintrin.h>
#endif
