# airride_install_program(TARGET "what it is, for the man page's NAME line")
# Installs a program with a man page made from its --help and --version at
# build time (help2man, in English), and adds both to airride_installed, the
# target that builds everything the install and the package take.
if(NOT TARGET airride_installed)
    add_custom_target(airride_installed)
endif()
find_program(AIRRIDE_HELP2MAN help2man)
find_program(AIRRIDE_GZIP gzip)

function(airride_install_program target name_line)
    install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    add_dependencies(airride_installed ${target})
    if(NOT AIRRIDE_HELP2MAN OR NOT AIRRIDE_GZIP)
        message(FATAL_ERROR "Missing: help2man (the man pages).\nOn Debian: apt-get install help2man gzip")
    endif()
    set(page ${PROJECT_BINARY_DIR}/man/${target}.1)
    # help2man runs the program in the C locale, where Qt ignores LANGUAGE:
    # through this, in English whether or not the machine has that locale (Qt
    # reads the language from its name). No display is needed for --help.
    set(english ${PROJECT_BINARY_DIR}/man/${target}-english.sh)
    file(GENERATE OUTPUT ${english}
         CONTENT "#!/bin/sh\nLANGUAGE=en LC_ALL=en_US.UTF-8 QT_QPA_PLATFORM=offscreen exec '$<TARGET_FILE:${target}>' \"$@\"\n"
         FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
    # gzip -n: no time stamp, the same page for the same program.
    add_custom_command(OUTPUT ${page}.gz
        COMMAND ${AIRRIDE_HELP2MAN} --no-info --no-discard-stderr --section=1 --name=${name_line}
                --output=${page} ${english}
        COMMAND ${AIRRIDE_GZIP} -9nf ${page}
        DEPENDS ${target} ${english}
        COMMENT "Man page of ${target}"
        VERBATIM)
    add_custom_target(${target}_man ALL DEPENDS ${page}.gz)
    add_dependencies(airride_installed ${target}_man)
    install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
