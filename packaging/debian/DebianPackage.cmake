# The Debian packages, one per component of `cmake --install` under /usr:
#   palumo-client-driver      (runtime)   the add-in, sim, palumo-run, palumo-driver-check, the guides
#   libpalumo-server-c1       (server_c)  the C interface's shared library, named by its soname
#   palumo-client-driver-dev  (sdk)       headers, libraries, the CMake package, pkg-config files,
#                                         the examples
# with what Debian asks of a package beside it: a manual page per program, and in each package's
# own documents folder the licence as a machine-readable copyright file and the Debian changelog,
# the last compressed as Debian has it, and the guides compressed as Debian's policy has them.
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
set(library_package_name libpalumo-server-c${PROJECT_VERSION_MAJOR})
set(sdk_package_name ${PALUMO_DEBIAN_PACKAGE_NAME}-dev)
foreach(component_and_package runtime:${PALUMO_DEBIAN_PACKAGE_NAME} server_c:${library_package_name}
                              sdk:${sdk_package_name})
    string(REPLACE ":" ";" component_and_package ${component_and_package})
    list(GET component_and_package 0 component)
    list(GET component_and_package 1 package)
    install(FILES ${generated_dir}/copyright ${generated_dir}/changelog.Debian.gz
            DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
endforeach()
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
set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL runtime server_c sdk)
set(CPACK_PACKAGE_NAME ${PALUMO_DEBIAN_PACKAGE_NAME})
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME ${PALUMO_DEBIAN_PACKAGE_NAME})
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION "\
Remote Desktop plug-in for colour measurement instruments (FreeRDP add-in)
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
set(CPACK_DEBIAN_SERVER_C_PACKAGE_NAME ${library_package_name})
set(CPACK_DEBIAN_SERVER_C_PACKAGE_SECTION libs)
set(CPACK_DEBIAN_SERVER_C_DESCRIPTION "\
C interface to the PalumoClientDriver Remote Desktop plug-in (library)
A server application on a Remote Desktop host talks through this library to the
PalumoClientDriver plug-in of the client's machine, which drives a colour
measurement instrument there: a call per request, each with a timeout, and
resynchronisation after a timeout. On Linux it runs inside a FreeRDP server.
.
This package holds the shared library, for programs in C and in languages with
C bindings.")
set(CPACK_DEBIAN_SDK_PACKAGE_NAME ${sdk_package_name})
set(CPACK_DEBIAN_SDK_PACKAGE_SECTION libdevel)
set(CPACK_DEBIAN_SDK_DESCRIPTION "\
SDK for the PalumoClientDriver Remote Desktop plug-in
For developers of server applications that measure through the
PalumoClientDriver plug-in, and for makers of the instrument drivers it loads:
the headers, the C++ server library (static), the C interface's development
files, a Remote Desktop server on FreeRDP for trying an application against
the stock xfreerdp, the CMake package Palumo, pkg-config files (palumo-server,
palumo-server-c, palumo-driver), and examples, among them a driver template.")
set(CPACK_PACKAGE_CONTACT ${PALUMO_PACKAGE_MAINTAINER})
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_OUTPUT_FILE_PREFIX ${PALUMO_PACKAGE_DIR})
set(CPACK_PALUMO_STRIP ${CMAKE_STRIP})
set(CPACK_PRE_BUILD_SCRIPTS ${debian_dir}/strip_as_debian.cmake)
execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# Each package's file, as DEB-DEFAULT names it.
set(deb_file_end _${debian_version}_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}.deb)
set(PALUMO_DEBIAN_PACKAGE_FILE ${PALUMO_PACKAGE_DIR}/${PALUMO_DEBIAN_PACKAGE_NAME}${deb_file_end})
set(PALUMO_DEBIAN_LIBRARY_PACKAGE_FILE ${PALUMO_PACKAGE_DIR}/${library_package_name}${deb_file_end})
set(PALUMO_DEBIAN_SDK_PACKAGE_FILE ${PALUMO_PACKAGE_DIR}/${sdk_package_name}${deb_file_end})
set(CPACK_DEBIAN_PACKAGE_RELEASE ${PALUMO_DEBIAN_RELEASE})
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The C and C++ libraries from the binaries; FreeRDP's client library, whose add-in loader is what
# loads the plug-in (the plug-in itself links nothing of FreeRDP), and its X11 client as the usual
# program to run it in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS libfreerdp-client2-2)
set(CPACK_DEBIAN_RUNTIME_PACKAGE_RECOMMENDS freerdp2-x11)
# The library's package: its dependencies found at packaging time, its shlibs file and ldconfig's
# trigger at install and removal.
set(CPACK_DEBIAN_SERVER_C_PACKAGE_SHLIBDEPS OFF)
configure_file(${debian_dir}/library_package.cmake.in ${generated_dir}/library_package.cmake.in
               @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${generated_dir}/library_package.cmake)
file(GENERATE OUTPUT ${CPACK_PROJECT_CONFIG_FILE} INPUT ${generated_dir}/library_package.cmake.in)
file(WRITE ${generated_dir}/library/shlibs
     "libpalumo_server_c ${PROJECT_VERSION_MAJOR} ${library_package_name} (>= ${PROJECT_VERSION})\n")
file(WRITE ${generated_dir}/library/triggers "activate-noawait ldconfig\n")
set(CPACK_DEBIAN_SERVER_C_PACKAGE_CONTROL_EXTRA
    ${generated_dir}/library/shlibs ${generated_dir}/library/triggers)
# The SDK links the library of its own version, WinPR (the WTS API) and FreeRDP's server library (the
# RDP host), and its CMake package looks them up with pkg-config; the add-in and its programs let
# one try what is built with it.
set(CPACK_DEBIAN_SDK_PACKAGE_SHLIBDEPS OFF)
set(CPACK_DEBIAN_SDK_PACKAGE_DEPENDS
    "${library_package_name} (= ${debian_version}), libwinpr2-dev, freerdp2-dev, pkg-config")
set(CPACK_DEBIAN_SDK_PACKAGE_RECOMMENDS "${PALUMO_DEBIAN_PACKAGE_NAME} (= ${debian_version})")
set(CPACK_DEBIAN_SDK_PACKAGE_SOURCE ${PALUMO_DEBIAN_PACKAGE_NAME})
set(CPACK_DEBIAN_SERVER_C_PACKAGE_SOURCE ${PALUMO_DEBIAN_PACKAGE_NAME})
# Directories and control files with the permissions Debian's tools give them.
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)

add_custom_target(packages
                  COMMAND ${CMAKE_CPACK_COMMAND} --config ${PROJECT_BINARY_DIR}/CPackConfig.cmake
                  WORKING_DIRECTORY ${PROJECT_BINARY_DIR} VERBATIM)
add_dependencies(packages PalumoClientDriver sim_driver palumo-run palumo-driver-check
                 palumo_server_c palumo_server palumo_rdp_host debian_files)
