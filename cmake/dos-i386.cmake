# Builds SIGILLO.COM for MS-DOS in real mode with clang and GNU ld: 16-bit code with i386
# instructions (-m16), in one 64 KiB segment, with the program's own start-up and runtime
# (platform/dos/dos_start.cpp, platform/dos/dos_runtime.cpp) and no C library. The host's libstdc++
# headers give the header-only types; Debian's lib32stdc++-12-dev and libc6-dev-i386 give their
# 32-bit configuration, which -m16 shares.
set(CMAKE_SYSTEM_NAME Generic)
set(CMAKE_SYSTEM_PROCESSOR i386)
set(CMAKE_CXX_COMPILER clang++)
# No test program can be linked without the start-up, so the compiler is tried on a library.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
set(SIGILLO_DOS ON)

# -march=i386: later instructions such as cmov hang some emulators. No exceptions, no RTTI, no
# unwind tables and no guarded statics: there is no runtime for them. The architecture's
# <asm/...> headers, which <cerrno> reaches, sit only under the host's multiarch folder.
set(CMAKE_CXX_FLAGS_INIT
    "-m16 -march=i386 -ffreestanding -fno-pic -fno-exceptions -fno-rtti \
-fno-asynchronous-unwind-tables -fno-threadsafe-statics -ffunction-sections -fdata-sections \
-idirafter /usr/include/x86_64-linux-gnu")
# Unoptimised code does not fit in the segment: a debug build is optimised as far as it can be
# and still be followed in a debugger.
set(CMAKE_CXX_FLAGS_DEBUG_INIT "-g -Og")
set(SIGILLO_DOS_LINKER_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/../platform/dos/dos-com.ld)
set(CMAKE_EXE_LINKER_FLAGS_INIT
    "-nostdlib -static -fuse-ld=bfd -Wl,--gc-sections -Wl,-T,${SIGILLO_DOS_LINKER_SCRIPT}")
