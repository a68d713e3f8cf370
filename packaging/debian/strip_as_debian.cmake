# Run by CPack on the staged files of the Debian package: strips every ELF file as Debian's dh_strip
# does, without the symbols a loader does not need and without the compiler's notes (.comment,
# .note), which lintian asks to leave out.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(file IN LISTS files)
    file(READ ${file} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        execute_process(COMMAND ${CPACK_PALUMO_STRIP} --remove-section=.comment
                                --remove-section=.note --strip-unneeded ${file}
                        COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
