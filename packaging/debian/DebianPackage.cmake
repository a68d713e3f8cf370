# The Debian package: what `cmake --install` puts under /usr, with what Debian asks of a package
# beside it: a manual page per program, the licence as a machine-readable copyright file and the
# Debian changelog, and the documents compressed as Debian's policy has them.
set(debian_dir ${CMAKE_CURRENT_LIST_DIR})
set(generated_dir ${CMAKE_CURRENT_BINARY_DIR}/debian)
set(PALUMO_DEBIAN_RELEASE 1)
set(debian_version ${PROJECT_VERSION}-${PALUMO_DEBIAN_RELEASE})

# The changelog is written by hand; its newest entry must be this version, and its signer is the
# package's maintainer.
file(STRINGS ${debian_dir}/changelog changelog_top LIMIT_COUNT 1)
if(NOT changelog_top MATCHES "^${PALUMO_DEBIAN_PACKAGE_NAME} \\(${debian_version}\\) ")
    message(FATAL_ERROR "packaging/debian/changelog must begin with an entry for ${debian_version}")
endif()
file(STRINGS ${debian_dir}/changelog changelog_signer REGEX "^ -- " LIMIT_COUNT 1)
string(REGEX REPLACE "^ -- (.*>)  .*$" "\\1" PALUMO_PACKAGE_MAINTAINER "${changelog_signer}")

# The copyright file in Debian's format: the licence's text from LICENSE, below its title and
# copyright line, each line indented by one space and an empty one written as " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
string(FIND "${license}" "Permission is hereby granted" license_start)
if(license_start LESS 0)
    message(FATAL_ERROR "LICENSE is no longer the MIT licence that packaging/debian expects")
endif()
string(SUBSTRING "${license}" ${license_start} -1 license_text)
string(STRIP "${license_text}" license_text)
string(REPLACE "\n" "\n " license_text " ${license_text}")
string(REPLACE "\n \n" "\n .\n" license_text "${license_text}")
string(REPLACE "Copyright (c) " "" copyright_holder "${PALUMO_COPYRIGHT}")
configure_file(${debian_dir}/copyright.in ${generated_dir}/copyright @ONLY)

# Compressed as Debian has them: gzip -n leaves out the file's name and time, so that the same
# sources make the same package.
set(compressed)
function(palumo_gzip source output)
    add_custom_command(OUTPUT ${output} COMMAND gzip -9 -n -c ${source} > ${output}
                       DEPENDS ${source} VERBATIM)
    set(compressed ${compressed} ${output} PARENT_SCOPE)
endfunction()

# A manual page per program, with the folders this build installs into.
set(plugin_folder ${CMAKE_INSTALL_PREFIX}/${PALUMO_PLUGIN_DESTINATION})
set(doc_folder ${CMAKE_INSTALL_PREFIX}/${PALUMO_DOC_DESTINATION})
foreach(page palumo-run.1 palumo-driver-check.1)
    configure_file(${debian_dir}/${page}.in ${generated_dir}/${page} @ONLY)
    palumo_gzip(${generated_dir}/${page} ${generated_dir}/${page}.gz)
    install(FILES ${generated_dir}/${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()
palumo_gzip(${debian_dir}/changelog ${generated_dir}/changelog.Debian.gz)
install(FILES ${generated_dir}/copyright ${generated_dir}/changelog.Debian.gz
        DESTINATION ${PALUMO_DOC_DESTINATION})
# Debian's policy compresses documents over 4 kB; every one of these is, and compressing them all
# keeps the listing from depending on their sizes.
file(GLOB documents RELATIVE ${PROJECT_SOURCE_DIR} CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/docs/*.md)
file(MAKE_DIRECTORY ${generated_dir}/docs)
foreach(document README.md ${documents})
    get_filename_component(folder ${document} DIRECTORY)
    palumo_gzip(${PROJECT_SOURCE_DIR}/${document} ${generated_dir}/${document}.gz)
    install(FILES ${generated_dir}/${document}.gz DESTINATION ${PALUMO_DOC_DESTINATION}/${folder})
endforeach()
add_custom_target(debian_files ALL DEPENDS ${compressed})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${PALUMO_DEBIAN_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Remote Desktop plug-in for colour measurement instruments (FreeRDP add-in)")
set(CPACK_PACKAGE_DESCRIPTION "\
PalumoClientDriver lets an application on a remote desktop server drive a
colour measurement instrument (a spectrophotometer) attached to the user's own
machine. It is a static virtual channel add-in for FreeRDP's clients, loaded
with /vc:PalumoClientDriver: it runs the commands the server sends on its
channels against the instrument's driver library and answers on them.
.
The package holds the add-in, the simulated instrument sim, with which a server
application can be developed without hardware, and two programs: palumo-run,
which runs commands through the add-in without a connection, and
palumo-driver-check, which checks an instrument's driver library before it is
used with the add-in.")
set(CPACK_PACKAGE_CONTACT ${PALUMO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_OUTPUT_FILE_PREFIX ${PALUMO_PACKAGE_DIR})
set(CPACK_PALUMO_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${debian_dir}/strip_as_debian.cmake)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(PALUMO_DEBIAN_PACKAGE_FILE ${PALUMO_PACKAGE_DIR}/${PALUMO_DEBIAN_PACKAGE_NAME}_${debian_version})
string(APPEND PALUMO_DEBIAN_PACKAGE_FILE _${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PALUMO_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C and C++ libraries from the binaries; FreeRDP's client library, whose add-in loader is what
# loads the plug-in (the plug-in itself links nothing of FreeRDP), and its X11 client as the usual
# program to run it in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS libfreerdp-client2-2)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS freerdp2-x11)
# Directories and control files with the permissions Debian's tools give them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

add_custom_target(packages
                  COMMAND ${CMAKE_CPACK_COMMAND} --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake
                  WORKING_DIRECTORY ${PROJECT_BINARY_DIR} VERBATIM)
add_dependencies(packages PalumoClientDriver sim_driver palumo-run palumo-driver-check
                 debian_files)
