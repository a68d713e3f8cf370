# The SDK for server developers and instrument makers: the public headers, the server library (C++,
# static), its C interface (shared), the test RDP host on Linux, the CMake package Palumo with its
# version file, a pkg-config file per library, and the examples as projects of their own.
# `cmake --install` installs it with everything else; the packages take it apart by component:
#   sdk       headers, archives, import libraries, CMake package, pkg-config files, examples
#   server_c  the C interface's shared library, as programs load it
include(CMakePackageConfigHelpers)

set(PALUMO_CMAKE_PACKAGE_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/Palumo)
set(pkgconfig_destination ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
# Debian has each package's documents in a folder of its own; Windows has one folder for all.
if(WIN32)
    set(PALUMO_SDK_EXAMPLES_DESTINATION examples)
else()
    set(PALUMO_SDK_EXAMPLES_DESTINATION
        ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PALUMO_DEBIAN_PACKAGE_NAME}-dev/examples)
endif()

install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/palumo DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}
        COMPONENT sdk
        # The RDP host is FreeRDP's server, which the Windows SDK has not.
        PATTERN rdp_host.h EXCLUDE)
set(sdk_libraries palumo_server palumo_driver_header)
if(NOT WIN32)
    install(FILES ${PROJECT_SOURCE_DIR}/include/palumo/rdp_host.h
            DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/palumo COMPONENT sdk)
    list(APPEND sdk_libraries palumo_rdp_host)
endif()
install(TARGETS ${sdk_libraries} EXPORT PalumoTargets
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT sdk)
install(TARGETS palumo_server_c EXPORT PalumoTargets
        RUNTIME DESTINATION ${PALUMO_PROGRAM_DESTINATION} COMPONENT server_c
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT server_c NAMELINK_COMPONENT sdk
        ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT sdk)
install(EXPORT PalumoTargets NAMESPACE Palumo:: DESTINATION ${PALUMO_CMAKE_PACKAGE_DESTINATION}
        COMPONENT sdk)

set(generated_dir ${CMAKE_CURRENT_BINARY_DIR}/sdk)
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/PalumoConfig.cmake.in
                              ${generated_dir}/PalumoConfig.cmake
                              INSTALL_DESTINATION ${PALUMO_CMAKE_PACKAGE_DESTINATION})
write_basic_package_version_file(${generated_dir}/PalumoConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${generated_dir}/PalumoConfig.cmake ${generated_dir}/PalumoConfigVersion.cmake
        DESTINATION ${PALUMO_CMAKE_PACKAGE_DESTINATION} COMPONENT sdk)

# pkg-config files that find the prefix from their own place, so that an SDK unpacked anywhere
# works as an installed one does.
file(RELATIVE_PATH pc_prefix_from_pcfiledir /${pkgconfig_destination} /)
string(REGEX REPLACE "/$" "" pc_prefix_from_pcfiledir "${pc_prefix_from_pcfiledir}")
if(WIN32)
    set(server_requires "")
    set(server_system_libs "-pthread -lwtsapi32")
else()
    set(server_requires "winpr2")
    set(server_system_libs "-pthread -ldl")
endif()
function(palumo_pkgconfig_file pc_name pc_description pc_requires pc_libs)
    configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/palumo.pc.in ${generated_dir}/${pc_name}.pc
                   @ONLY)
    install(FILES ${generated_dir}/${pc_name}.pc DESTINATION ${pkgconfig_destination}
            COMPONENT sdk)
endfunction()
palumo_pkgconfig_file(palumo-server "C++ client of the PalumoClientDriver plug-in (static)"
                      "${server_requires}" "-L\${libdir} -lpalumo_server ${server_system_libs}")
palumo_pkgconfig_file(palumo-server-c "C interface to the PalumoClientDriver plug-in" ""
                      "-L\${libdir} -lpalumo_server_c")
palumo_pkgconfig_file(palumo-driver "Driver interface of the PalumoClientDriver plug-in" "" "")

# The examples, each a project of its own that finds the SDK with find_package(Palumo).
set(sdk_examples driver-template server_session server_c)
if(NOT WIN32)
    list(APPEND sdk_examples server_rdp server_sessions)
endif()
foreach(example IN LISTS sdk_examples)
    install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/${example}
            DESTINATION ${PALUMO_SDK_EXAMPLES_DESTINATION} COMPONENT sdk)
endforeach()

if(WIN32)
    # The MinGW-w64 toolchain file the SDK is built with, for cross builds from Linux.
    install(FILES ${PROJECT_SOURCE_DIR}/cmake/toolchain-mingw-w64.cmake
            DESTINATION ${PALUMO_CMAKE_PACKAGE_DESTINATION} COMPONENT sdk)
    # An import library for MSVC, made from the exports the linker wrote out; MinGW links the
    # .dll.a that it makes itself.
    find_program(PALUMO_LLVM_DLLTOOL NAMES llvm-dlltool llvm-dlltool-14 REQUIRED)
    set(msvc_import_library ${generated_dir}/palumo_server_c.lib)
    add_custom_command(OUTPUT ${msvc_import_library}
                       COMMAND ${PALUMO_LLVM_DLLTOOL} -m i386:x86-64 -d ${PALUMO_SERVER_C_DEF}
                               -D $<TARGET_FILE_NAME:palumo_server_c> -l ${msvc_import_library}
                       DEPENDS palumo_server_c VERBATIM)
    add_custom_target(palumo_server_c_msvc_import_library ALL DEPENDS ${msvc_import_library})
    install(FILES ${msvc_import_library} DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT sdk)
    set(PALUMO_MSVC_IMPORT_LIBRARY ${msvc_import_library})
endif()
