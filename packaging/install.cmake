# Installation and the Debian package: the program alone in bin, the default
# settings in the configuration folder, the manual page, the copyright and
# the changelog (debian/'s, the one copy of each), and the shell completions
# where each shell looks for them.

# The folder of the installed default settings, which the program looks in
# after XDG_CONFIG_DIRS: GNUInstallDirs' configuration folder, so
# /etc/xdg/qlst for the prefix /usr and <prefix>/etc/xdg/qlst for any other
# (the prefix of the install, which cmake --install --prefix may change).
set(qlst_settings_dir ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/qlst)

set(QLST_BASH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/bash-completion/completions CACHE PATH
    "Folder of the bash completion")
# Debian's zsh looks for a package's completions in vendor-completions and
# for local ones in /usr/local/share/zsh/site-functions.
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(qlst_zsh_dir ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)
else()
  set(qlst_zsh_dir ${CMAKE_INSTALL_DATADIR}/zsh/site-functions)
endif()
set(QLST_ZSH_COMPLETION_DIR ${qlst_zsh_dir} CACHE PATH "Folder of the zsh completion")
set(QLST_FISH_COMPLETION_DIR ${CMAKE_INSTALL_DATADIR}/fish/vendor_completions.d CACHE PATH
    "Folder of the fish completion")

# The manual page and the changelog go out compressed, without a name or a
# time stamp in the header, so the same sources give the same bytes.
find_program(QLST_GZIP gzip REQUIRED)
set(qlst_compressed)
foreach(source docs/qlst.1 debian/changelog)
  get_filename_component(name ${source} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${source} ${copy}
    COMMAND ${QLST_GZIP} -9nf ${copy}
    DEPENDS ${source}
    VERBATIM)
  list(APPEND qlst_compressed ${copy}.gz)
endforeach()
add_custom_target(compressed_docs ALL DEPENDS ${qlst_compressed})

install(TARGETS qlst RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The default's folder is worked out when the install runs, by the prefix it
# installs under: so an install under another prefix than the build's
# (cmake --install --prefix ~/.local) writes nothing outside it, not even
# for a build for /usr, and the program finds it from its own folder by the
# same rule (config/settings_places.cpp).
install(CODE "
  if(IS_ABSOLUTE \"${CMAKE_INSTALL_SYSCONFDIR}\")
    set(qlst_settings \"${CMAKE_INSTALL_SYSCONFDIR}/xdg/qlst\")
  elseif(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
    set(qlst_settings /etc/xdg/qlst)
  else()
    set(qlst_settings \"\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}/xdg/qlst\")
  endif()
  file(INSTALL DESTINATION \"\${qlst_settings}\" TYPE FILE FILES \"${CMAKE_CURRENT_BINARY_DIR}/qlst.cfg\")")
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/qlst.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES debian/copyright ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES completions/qlst.bash DESTINATION ${QLST_BASH_COMPLETION_DIR} RENAME qlst)
install(FILES completions/_qlst DESTINATION ${QLST_ZSH_COMPLETION_DIR})
install(FILES completions/qlst.fish DESTINATION ${QLST_FISH_COMPLETION_DIR})

set(QLST_PACKAGE_MAINTAINER "qlst developers <maintainers@users.noreply.c-seed-48db270c.example>"
    CACHE STRING "Maintainer of the Debian package")
set(CPACK_PACKAGE_NAME qlst)
set(CPACK_PACKAGE_VERSION ${QLST_VERSION})
set(CPACK_PACKAGE_CONTACT ${QLST_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "coloured, column-based directory lister")
set(CPACK_PACKAGE_DESCRIPTION "\
qlst lists the files and directories that match a path in 2, 3, 4 or 6
columns, every field in its own colour, under a framed banner with the
time, date and path, and ends with a summary of the counts, the totals and
the free space. A long listing pauses at each screenful; output to a pipe
or a file is plain text.

qlst /k edits every setting on full screens: the layout, the sort, the
pause, the colours and the colours by extension. Completions for bash, zsh
and fish are included.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's binary has no symbols or debugging sections.
set(CPACK_STRIP_FILES ON)
# The default settings are a configuration file: an upgrade keeps what the
# administrator changed, and a removal leaves it until the package is purged.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles CONTENT "${qlst_settings_dir}/qlst.cfg\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/debian/conffiles)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The package holds what an install into CMAKE_INSTALL_PREFIX holds.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack_checks.cmake)
include(CPack)
