// The sanitizer defaults of every fuzz target (ASAN_OPTIONS may add to them).
// A quarantine of 32 MB keeps a worker under 256 MB; a block freed within an
// input still waits there long enough for a use after it to be caught. A
// target may add options of its own (KL_FUZZ_ASAN_OPTIONS, fuzz/CMakeLists.txt).
#ifndef KL_FUZZ_ASAN_OPTIONS
#define KL_FUZZ_ASAN_OPTIONS ""
#endif
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=32" KL_FUZZ_ASAN_OPTIONS;
}
