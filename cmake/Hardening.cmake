# Linux builds take the hardening Debian builds its own packages with, as dpkg-buildflags gives it
# (stack protector, FORTIFY_SOURCE, RELRO with immediate binding; Debian's compiler makes PIE by
# default), and map the source folder to "." in what the compiler writes, so two builds of one
# commit in different folders make the same binaries. The optimisation and debug options it also
# gives are left out: the preset's build type decides those, and every build computes the same
# samples (no flag here changes how floating point rounds).
if(WIN32 OR CMAKE_CROSSCOMPILING OR DRAVENHOL_SANITIZE OR DRAVENHOL_THREAD_SANITIZE)
  return()
endif()
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)

# dravenhol_debian_flags(VARIABLE FLAG): dpkg-buildflags' FLAG (CXXFLAGS, LDFLAGS ...) as a list,
# without its -O and -g options.
function(dravenhol_debian_flags variable flag)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${DPKG_BUILDFLAGS} --get ${flag}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*)$")
  set(${variable} ${flags} PARENT_SCOPE)
endfunction()

dravenhol_debian_flags(debianCompileFlags CXXFLAGS)
dravenhol_debian_flags(debianPreprocessorFlags CPPFLAGS)
dravenhol_debian_flags(debianLinkFlags LDFLAGS)
add_compile_options(${debianCompileFlags} ${debianPreprocessorFlags})
add_link_options(${debianLinkFlags})
