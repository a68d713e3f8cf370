# The project's version for the sources: palumo_version.h, made in the build tree from project().
set(PALUMO_AUTHORS "the PalumoClientDriver authors")
set(PALUMO_COPYRIGHT "Copyright (c) 2026 ${PALUMO_AUTHORS}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/palumo_version.h.in
               ${CMAKE_BINARY_DIR}/generated/palumo_version.h @ONLY)
add_library(palumo_version INTERFACE)
target_include_directories(palumo_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
if(WIN32)
    enable_language(RC)
endif()
