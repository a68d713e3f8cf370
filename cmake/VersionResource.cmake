# palumo_version_resource(target "File description"): gives a Windows program or library the
# version resource that Explorer's Details tab, installers and inventory tools read, with the
# project's version, publisher and copyright. Elsewhere it does nothing, so callers need no
# platform test.
set(PALUMO_VERSION_RESOURCE_TEMPLATE ${CMAKE_CURRENT_LIST_DIR}/version_resource.rc.in)

function(palumo_version_resource target description)
    if(NOT WIN32)
        return()
    endif()
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
        set(file_type VFT_APP)
    else()
        set(file_type VFT_DLL)
    endif()
    set(file_description "${description}")
    # The file name is known only once generated: configure first, then fill it in per target.
    set(original_filename "$<TARGET_FILE_NAME:${target}>")
    set(rc_template ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc.in)
    configure_file(${PALUMO_VERSION_RESOURCE_TEMPLATE} ${rc_template} @ONLY)
    file(GENERATE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc INPUT ${rc_template})
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_version.rc)
    target_link_libraries(${target} PRIVATE palumo_version)
endfunction()
