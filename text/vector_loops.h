#pragma once
// KL_SSE2 is set where the vector loops of the text codecs, the scanner and
// the renderer are built: on a target with SSE2, unless the build forces the
// scalar paths (cmake -DKL_SCALAR=ON) so that tests can run those.
#if defined(__SSE2__) && !defined(KL_SCALAR)
#define KL_SSE2 1
#include <emmintrin.h>
#endif
// KL_AVX512 is set where the decoder also has a loop for processors with
// AVX-512 (VBMI2), chosen when the program starts on one.
#if defined(KL_SSE2) && defined(__x86_64__) && defined(__GNUC__)
#define KL_AVX512 1
#endif
