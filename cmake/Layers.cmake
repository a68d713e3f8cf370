# The plug-in's layers, each a library of its own folder under src/ that links only the layers
# below it. A layer's headers are reachable only through its target: its folder is put on the
# include path through a link in a folder of its own, so that "log/log.h" is found by the code of
# a target that links palumo_log and by no other, and an include that runs upward fails to build.

# Puts src/<layer> on target's include path as <layer>/, with the given scope.
function(palumo_layer_include_path target scope layer)
    set(root ${PROJECT_BINARY_DIR}/layer_include/${layer})
    if(NOT EXISTS ${root}/${layer})
        file(MAKE_DIRECTORY ${root})
        file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
    endif()
    target_include_directories(${target} ${scope} ${root})
endfunction()

# palumo_<layer>: a static library of SOURCES (relative to src/<layer>), linking BELOW (the
# layers and libraries it builds on) publicly.
function(palumo_layer layer)
    cmake_parse_arguments(PARSE_ARGV 1 LAYER "" "" "SOURCES;BELOW")
    list(TRANSFORM LAYER_SOURCES PREPEND ${PROJECT_SOURCE_DIR}/src/${layer}/)
    add_library(palumo_${layer} STATIC ${LAYER_SOURCES})
    palumo_layer_include_path(palumo_${layer} PUBLIC ${layer})
    target_link_libraries(palumo_${layer} PUBLIC ${LAYER_BELOW})
    palumo_warnings(palumo_${layer})
endfunction()
