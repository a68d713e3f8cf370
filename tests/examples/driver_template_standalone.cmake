# Installs the SDK of the build into a scratch prefix, configures, builds and installs the template
# driver on its own against it, puts a copy of the plug-in beside it and runs two commands through
# palumo-run. Run by the test driver_template_standalone.
# WORK_FOR_RUNNER is WORK as palumo-run names it (under Wine on drive Z:).
file(REMOVE_RECURSE ${WORK})
set(plugin_folder ${WORK}/plugin)
# The Linux plug-in writes its log into the scratch folder. Not so under Wine, which keeps the log in
# its prefix and its server's socket under TMPDIR: the test session's server must stay the one.
if(NOT EMULATOR)
    set(ENV{TMPDIR} ${WORK})
endif()

function(run)
    execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output
                    ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "${ARGN}\nfailed (${result}):\n${output}")
    endif()
    set(output ${output} PARENT_SCOPE)
endfunction()

foreach(component sdk server_c)
    run(${CMAKE_COMMAND} --install ${BUILD} --component ${component} --prefix ${WORK}/sdk)
endforeach()
run(${CMAKE_COMMAND} -S ${SOURCE} -B ${WORK}/build -G ${GENERATOR} ${TOOLCHAIN}
    -DCMAKE_PREFIX_PATH=${WORK}/sdk "-DCMAKE_C_FLAGS=-Wall -Wextra -Werror")
run(${CMAKE_COMMAND} --build ${WORK}/build)
run(${CMAKE_COMMAND} --install ${WORK}/build --prefix ${plugin_folder})
file(COPY ${PLUGIN} DESTINATION ${plugin_folder})

get_filename_component(plugin_name ${PLUGIN} NAME)
run(${EMULATOR} ${RUNNER} --plugin ${WORK_FOR_RUNNER}/plugin/${plugin_name}
    "Init|template|" "Execute|version|")
string(REPLACE "\r" "" output "${output}")
set(expected "Init|template| -> OK\nExecute|version| -> OK|template 1.0\n")
if(NOT output STREQUAL expected)
    message(FATAL_ERROR "palumo-run printed:\n${output}\nexpected:\n${expected}")
endif()
