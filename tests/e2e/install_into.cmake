# Installs the build tree into a scratch prefix, as a user's `cmake --install BUILD --prefix DIR`
# does, and checks that exactly the expected files land there.
# Run as: cmake -D BUILD=DIR -D PREFIX=DIR -D EXPECTED=LISTING,... -P install_into.cmake
# Each LISTING names files relative to the prefix, one a line; # begins a comment.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
set(expected)
string(REPLACE "," ";" listings "${EXPECTED}")
foreach(listing IN LISTS listings)
    file(STRINGS ${listing} listed REGEX "^[^#]")
    list(APPEND expected ${listed})
endforeach()
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()
