# DOS's one segment of 64 KiB has no room for the drawing. The C++ headers must be there in their
# 32-bit configuration, which -m16 shares.
set(SIGILLO_DRAWING OFF)
# The terminal's code and the accents' built for size, where speed does not matter, so that the
# program fits in that segment.
set_source_files_properties(console/key.cpp console/line_editor.cpp console/char_width.cpp
                            console/grapheme.cpp console/utf8.cpp console/charset.cpp
                            PROPERTIES COMPILE_OPTIONS -Os)

include(CheckIncludeFileCXX)
check_include_file_cxx(charconv SIGILLO_DOS_HEADERS)
if(NOT SIGILLO_DOS_HEADERS)
    message(FATAL_ERROR "The DOS build needs the 32-bit C and C++ headers "
                        "(Debian: apt-get install lib32stdc++-12-dev libc6-dev-i386)")
endif()
