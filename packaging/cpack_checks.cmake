# Read by cpack for each generator: a Debian package installs below /usr, so
# it is made only from a build configured for that prefix.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "The Debian package needs a build configured with -DCMAKE_INSTALL_PREFIX=/usr "
                      "(bash scripts/package.sh makes one)")
endif()
