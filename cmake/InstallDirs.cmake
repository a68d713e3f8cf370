# Where `cmake --install` puts the plug-in, with its drivers folder beside it, relative to the
# prefix. On Linux: the folder from which the FreeRDP client loads static channel add-ins, which
# on Debian is lib/x86_64-linux-gnu/freerdp2 under the prefix /usr (the linux preset's prefix).
# On Windows: the prefix itself, since the Remote Desktop client loads the DLL from wherever the
# registry names it.
include(GNUInstallDirs)
set(PALUMO_PLUGIN_INSTALL_DIR "" CACHE STRING
    "cmake --install puts the plug-in and its drivers folder here, relative to the prefix (empty: \
LIBDIR/freerdp2 on Linux, the prefix itself on Windows)")
if(PALUMO_PLUGIN_INSTALL_DIR)
    set(PALUMO_PLUGIN_DESTINATION ${PALUMO_PLUGIN_INSTALL_DIR})
elseif(WIN32)
    set(PALUMO_PLUGIN_DESTINATION .)
else()
    # Not cached: it follows the prefix, as GNUInstallDirs' LIBDIR does (lib/<multiarch> for /usr).
    set(PALUMO_PLUGIN_DESTINATION ${CMAKE_INSTALL_LIBDIR}/freerdp2)
endif()

# The programs that load the plug-in: beside it on Windows, where everything shares one folder;
# BINDIR on Linux. The documentation: beside them on Windows, in the package's own folder under
# DATAROOTDIR/doc on Linux, as Debian has it.
set(PALUMO_DEBIAN_PACKAGE_NAME palumo-client-driver)
if(WIN32)
    set(PALUMO_PROGRAM_DESTINATION ${PALUMO_PLUGIN_DESTINATION})
    set(PALUMO_DOC_DESTINATION ${PALUMO_PLUGIN_DESTINATION})
else()
    set(PALUMO_PROGRAM_DESTINATION ${CMAKE_INSTALL_BINDIR})
    set(PALUMO_DOC_DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${PALUMO_DEBIAN_PACKAGE_NAME})
endif()
