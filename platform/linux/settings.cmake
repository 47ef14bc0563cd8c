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
