# The Debian package: `cpack` (or `cpack -G DEB`) in the build folder makes
# sigillo_<version>-<revision>_<arch>.deb from what `cmake --install` installs. What Debian's
# policy adds on top (compressed manual pages, the copyright file and the changelog) is done in
# the staging tree by debian/stage.cmake, so a plain install keeps its uncompressed pages.

if(NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
endif()

set(SIGILLO_DEB_MAINTAINER "sigillo developers <sigillo@example.org>"
    CACHE STRING "Maintainer of the Debian package, as: name <address>")

set(CPACK_GENERATOR DEB)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian/stage.cmake)

# The revision of the packaging of this version; debian/changelog's latest entry must name
# <version>-<revision>.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${SIGILLO_DEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "interactive sigil maker: simplified form of a phrase and its anagrams")
set(CPACK_PACKAGE_DESCRIPTION [=[
sigillo helps you make a sigil. You type the phrase of the sigil, and it
reduces the phrase to its simplified form: the distinct letters and digits of
the phrase, upper-cased, each taken once where it first appears, then written
in reverse order. On request it then shows random anagrams of that form, one
at a time, until you say no.

It also draws each anagram as a glyph, the path through its letters on a
wheel of the 36 symbols: in the terminal, and as SVG files. Accented letters
may count as their base letters.

The dialogue is in Italian; the manual page comes in English and Italian.
The same program builds for the Windows console, for MS-DOS and as a web
page. sigillo is free software under the MIT licence.]=])
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

include(CPack)
