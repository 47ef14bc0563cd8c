# Linux: the anagrams are drawn with their pool in vector registers, which on x86-64 is also
# built for AVX2, the loader choosing the copy that the CPU can run; bench/README.md gives what
# each is worth. GCC's copies only: clang's need every call to see them.
set(SIGILLO_DRAW_IN_LANES ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    set(SIGILLO_LANES_ATTRIBUTES [[gnu::target_clones("avx2", "default")]])
endif()
