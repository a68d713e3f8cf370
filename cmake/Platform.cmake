# The one place where the two targets differ in how they are built. Sources pick their platform
# implementation through PALUMO_PLATFORM_DIR (src/platform/win or src/platform/unix).
# Boost is used header-only (function, bind, lexical_cast), from the build machine's Debian package.
find_path(PALUMO_BOOST_ROOT boost/version.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)

if(WIN32)
    set(PALUMO_PLATFORM win)
    # Boost is header-only here; /usr/include itself must stay off the MinGW path (glibc headers).
    set(PALUMO_BOOST_DIR ${CMAKE_BINARY_DIR}/boost-include)
    file(MAKE_DIRECTORY ${PALUMO_BOOST_DIR})
    file(CREATE_LINK ${PALUMO_BOOST_ROOT}/boost ${PALUMO_BOOST_DIR}/boost SYMBOLIC)
    add_link_options(-static -static-libgcc -static-libstdc++)
    set(PALUMO_EXPORT_DEFINITION "PALUMO_EXPORT=__declspec(dllexport)")
    # Every Windows program of the build tree runs under Wine in this prefix.
    set(PALUMO_WINE_PREFIX ${CMAKE_BINARY_DIR}/wineprefix)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        ${PROJECT_SOURCE_DIR}/tools/wine/run-under-wine.sh ${PALUMO_WINE_PREFIX})
    set(CMAKE_SHARED_LIBRARY_PREFIX "")
else()
    set(PALUMO_PLATFORM unix)
    set(PALUMO_BOOST_DIR ${PALUMO_BOOST_ROOT})
    # Without this, g++ makes template statics GNU-unique symbols and dlclose never unloads the
    # plug-in; clang never makes such symbols.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        add_compile_options(-fno-gnu-unique)
    endif()
    set(PALUMO_EXPORT_DEFINITION "PALUMO_EXPORT=__attribute__((visibility(\"default\")))")
    # Hardened as Debian builds its packages (dpkg-buildflags), since the Debian package is made
    # from this build: checked C library calls where the optimiser can see the sizes (the
    # sanitizers check more, and do not mix with it), and the relocations resolved at load and
    # made read-only.
    if(NOT PALUMO_SANITIZE AND NOT PALUMO_FUZZ)
        add_compile_definitions($<$<NOT:$<CONFIG:Debug>>:_FORTIFY_SOURCE=2>)
    endif()
    add_link_options(LINKER:-z,relro LINKER:-z,now)
endif()
set(PALUMO_PLATFORM_DIR ${PROJECT_SOURCE_DIR}/src/platform/${PALUMO_PLATFORM})

if(PALUMO_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(-fsanitize=address,undefined)
endif()

# The fuzz build (clang): every library and program carries libFuzzer's coverage and the
# sanitizers; only the fuzz targets link libFuzzer itself (tests/fuzz).
if(PALUMO_FUZZ)
    if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
        message(FATAL_ERROR "PALUMO_FUZZ needs clang: libFuzzer comes with it")
    endif()
    set(palumo_fuzz_sanitizers -fsanitize=fuzzer-no-link,address,undefined)
    add_compile_options(${palumo_fuzz_sanitizers} -fno-omit-frame-pointer -fno-sanitize-recover=all)
    add_link_options(${palumo_fuzz_sanitizers})
endif()

# Shared libraries are linked with every symbol resolved, except in the fuzz build: there clang
# leaves the sanitizer and coverage runtime to the program that loads them.
function(palumo_no_undefined target)
    if(NOT PALUMO_FUZZ)
        target_link_options(${target} PRIVATE -Wl,--no-undefined)
    endif()
endfunction()

# A shared library that exports nothing but what its export list names.
function(palumo_export_only target)
    if(WIN32)
        target_sources(${target} PRIVATE ${ARGN}.def)
    else()
        target_link_options(${target} PRIVATE -Wl,--version-script=${ARGN}.map)
        palumo_no_undefined(${target})
    endif()
endfunction()
