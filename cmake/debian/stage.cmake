# Run by CPack once it has installed the project into its staging tree, before it builds the
# package. Adds what Debian's policy asks of a binary package beyond the plain install: manual
# pages compressed with gzip -9n (best compression, and no file name or time inside, so that
# the package can be rebuilt bit for bit), /usr/share/doc/<package>/copyright,
# /usr/share/doc/<package>/changelog.Debian.gz and lintian's overrides.

if(NOT CPACK_GENERATOR STREQUAL "DEB")
    return()
endif()

set(version "${CPACK_PACKAGE_VERSION}-${CPACK_DEBIAN_PACKAGE_RELEASE}")
file(STRINGS "${CMAKE_CURRENT_LIST_DIR}/changelog" latest LIMIT_COUNT 1)
string(FIND "${latest}" "${CPACK_PACKAGE_NAME} (${version}) " at)
if(NOT at EQUAL 0)
    message(FATAL_ERROR "The latest entry of ${CMAKE_CURRENT_LIST_DIR}/changelog is not for "
                        "${version}; add one: ${latest}")
endif()

find_program(SIGILLO_GZIP gzip REQUIRED)
function(compress file)
    execute_process(COMMAND "${SIGILLO_GZIP}" -9nf "${file}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")

file(GLOB_RECURSE pages "${usr}/share/man/*.[1-9]")
foreach(page IN LISTS pages)
    compress("${page}")
endforeach()

# Copies `source` to usr/share/`path`, readable by all.
function(place source path)
    set(target "${usr}/share/${path}")
    get_filename_component(dir "${target}" DIRECTORY)
    file(MAKE_DIRECTORY "${dir}")
    file(COPY_FILE "${source}" "${target}")
    file(CHMOD "${target}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
endfunction()
set(doc "doc/${CPACK_PACKAGE_NAME}")
place("${CMAKE_CURRENT_LIST_DIR}/copyright" "${doc}/copyright")
place("${CMAKE_CURRENT_LIST_DIR}/changelog" "${doc}/changelog.Debian")
compress("${usr}/share/${doc}/changelog.Debian")
place("${CMAKE_CURRENT_LIST_DIR}/lintian-overrides" "lintian/overrides/${CPACK_PACKAGE_NAME}")

# Every directory of the package as Debian wants it, whatever the umask of the build.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
        file(CHMOD "${entry}" PERMISSIONS
             OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    endif()
endforeach()
