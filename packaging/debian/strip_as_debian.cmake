# Run by CPack on the staged files of each Debian package: strips every ELF file as Debian's dh_strip
# does, without the symbols a loader does not need and without the compiler's notes (.comment,
# .note), which lintian asks to leave out; static libraries keep their symbols and lose only their
# debugging information and those notes, with the archive's dates and owners left out.
file(GLOB_RECURSE files LIST_DIRECTORIES false ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*)
foreach(file IN LISTS files)
    # A library's links name the file that is stripped in its own turn.
    if(IS_SYMLINK ${file})
        continue()
    endif()
    file(READ ${file} magic LIMIT 4 HEX)
    if(magic STREQUAL "7f454c46")
        set(how --strip-unneeded)
    elseif(file MATCHES "\\.a$")
        set(how --strip-debug --enable-deterministic-archives)
    else()
        continue()
    endif()
    execute_process(COMMAND ${CPACK_PALUMO_STRIP} --remove-section=.comment
                            --remove-section=.note ${how} ${file}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
