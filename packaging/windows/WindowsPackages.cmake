# The Windows packages: an MSI that installs per machine into Program Files and registers the
# plug-in with the Remote Desktop client, and a ZIP of the same files, for installing by hand or by
# group policy, with .reg files that register and unregister it for one user; and the SDK's ZIP,
# those files with the SDK beside them, for developers. Both carry the
# plug-in without its debugging information, which stays in the build tree beside the built DLL
# (PalumoClientDriver.dll.debug) for support.
set(windows_dir ${CMAKE_CURRENT_LIST_DIR})
set(generated_dir ${CMAKE_CURRENT_BINARY_DIR}/windows)
set(dll_name ${PROJECT_NAME}${CMAKE_SHARED_LIBRARY_SUFFIX})

# The folder under Program Files where the MSI installs, and where register.reg expects the ZIP to
# be unpacked (the ZIP's top folder has this name).
set(install_folder ${PROJECT_NAME})
set(addin_key "Software\\Microsoft\\Terminal Server Client\\Default\\Addins\\${PROJECT_NAME}")
# A .reg file's strings and a CMake script's double every backslash.
string(REPLACE "\\" "\\\\" reg_dll_path "C:\\Program Files\\${install_folder}\\${dll_name}")
string(REPLACE "\\" "\\\\" addin_key_in_cmake "${addin_key}")
# The machine's record of the installation: its folder, ProductCode and version.
string(REPLACE "\\" "\\\\" product_key_in_cmake "Software\\${PROJECT_NAME}")
foreach(reg register.reg unregister.reg)
    configure_file(${windows_dir}/${reg}.in ${generated_dir}/${reg} @ONLY NEWLINE_STYLE CRLF)
    install(FILES ${generated_dir}/${reg} DESTINATION ${PALUMO_PLUGIN_DESTINATION})
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${PALUMO_DOC_DESTINATION} RENAME LICENSE.txt)
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${PALUMO_DOC_DESTINATION})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/ DESTINATION ${PALUMO_DOC_DESTINATION}/docs
        FILES_MATCHING PATTERN "*.md")

# Found here, checked when the packages are made: a build without them still configures.
find_program(PALUMO_WIXL wixl)
find_program(PALUMO_WIXL_HEAT wixl-heat)
set(wxs ${windows_dir}/${PROJECT_NAME}.wxs)
set(PALUMO_WINDOWS_PACKAGES_SCRIPT ${PROJECT_BINARY_DIR}/make_windows_packages.cmake)
configure_file(${windows_dir}/make_packages.cmake.in ${generated_dir}/make_packages.cmake.in @ONLY)
file(GENERATE OUTPUT ${PALUMO_WINDOWS_PACKAGES_SCRIPT} INPUT ${generated_dir}/make_packages.cmake.in)
set(PALUMO_MSI_FILE ${PALUMO_PACKAGE_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-x64.msi)
set(PALUMO_ZIP_FILE ${PALUMO_PACKAGE_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-x64.zip)
set(PALUMO_SDK_ZIP_FILE ${PALUMO_PACKAGE_DIR}/${PROJECT_NAME}-SDK-${PROJECT_VERSION}-x64.zip)

add_custom_target(packages COMMAND ${CMAKE_COMMAND} -P ${PALUMO_WINDOWS_PACKAGES_SCRIPT} VERBATIM)
add_dependencies(packages PalumoClientDriver sim_driver palumo-run palumo-driver-check
                 palumo_server palumo_server_c palumo_server_c_msvc_import_library)
