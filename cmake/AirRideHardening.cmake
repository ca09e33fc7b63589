# Debian's hardening flags, as dpkg-buildflags gives them to every package with
# hardening=+all: fortified functions, the stack protector, format checks and
# a read-only relocation table bound at start-up (-z relro -z now). Not for the
# sanitizer and fuzz builds, which bring their own instrumentation; the
# fortified functions only where the compiler optimises (glibc needs it).
option(AIRRIDE_HARDENING "Build with Debian's hardening flags (dpkg-buildflags)" ON)
if(NOT AIRRIDE_HARDENING OR AIRRIDE_SANITIZE OR AIRRIDE_FUZZ)
    return()
endif()
find_program(AIRRIDE_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT AIRRIDE_DPKG_BUILDFLAGS)
    message(FATAL_ERROR "Missing: dpkg-buildflags (the hardening flags).\nOn Debian: apt-get install dpkg-dev\n"
                        "A build without them: -DAIRRIDE_HARDENING=OFF")
endif()

function(_airride_buildflags kind out)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${AIRRIDE_DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    separate_arguments(flags UNIX_COMMAND "${flags}")
    set(${out} ${flags} PARENT_SCOPE)
endfunction()

_airride_buildflags(CPPFLAGS airride_cppflags)
_airride_buildflags(CXXFLAGS airride_cxxflags)
_airride_buildflags(LDFLAGS airride_ldflags)
# The build type chooses the optimisation and the debug information; the
# source path stays as it is, for the debugger.
list(FILTER airride_cxxflags EXCLUDE REGEX "^(-g|-O[0-9s]?|-ffile-prefix-map=.*)$")
foreach(flag IN LISTS airride_cppflags)
    if(flag MATCHES "^-D_FORTIFY_SOURCE")
        add_compile_options($<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:${flag}>)
    else()
        add_compile_options(${flag})
    endif()
endforeach()
add_compile_options(${airride_cxxflags})
add_link_options(${airride_ldflags})
