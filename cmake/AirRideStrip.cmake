# Run by cpack on the staged files before they are packed: strips every
# program in the package the way Debian's dh_strip does.
file(GLOB_RECURSE airride_programs LIST_DIRECTORIES false "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/*")
if(NOT airride_programs)
    message(FATAL_ERROR "no program staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(program IN LISTS airride_programs)
    execute_process(COMMAND ${CPACK_AIRRIDE_STRIP} --remove-section=.comment --remove-section=.note
                            --strip-unneeded ${program}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
