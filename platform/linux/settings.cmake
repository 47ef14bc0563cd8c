# Hardened as Debian builds its packages (dpkg-buildflags with hardening=+all), for every target:
# the stack protector, _FORTIFY_SOURCE, a position-independent executable, and relocations made
# read-only once bound, every one at start-up; and control-flow protection, which Debian adds
# where the compiler has it. The flags are set here, not read from dpkg-buildflags, so that a
# build without dpkg-dev is the same, and they leave the optimisation as the build type sets it.
# _FORTIFY_SOURCE needs an optimised build. Not under the sanitizers, whose own checks and
# runtime stand in for these.
if(NOT SIGILLO_SANITIZE)
    include(CheckCXXCompilerFlag)
    check_cxx_compiler_flag(-fcf-protection SIGILLO_CF_PROTECTION)
    add_compile_options(-fstack-protector-strong -fPIE
                        $<$<BOOL:${SIGILLO_CF_PROTECTION}>:-fcf-protection>)
    add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    add_link_options(-pie -Wl,-z,relro -Wl,-z,now)
endif()

# Linux: the anagrams are drawn with their pool in vector registers, which on x86-64 is also
# built for AVX2, the loader choosing the copy that the CPU can run; bench/README.md gives what
# each is worth. GCC's copies only: clang's need every call to see them.
set(SIGILLO_DRAW_IN_LANES ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    set(SIGILLO_LANES_ATTRIBUTES [[gnu::target_clones("avx2", "default")]])
endif()
