# The Debian package (cpack -G DEB; scripts/package configures and builds it):
# everything cmake --install puts under the prefix, with the shared
# libraries' dependencies found by dpkg-shlibdeps, the binaries stripped, and
# the files Debian asks of every package (copyright, changelog, manual pages).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pelmora)
set(CPACK_PACKAGE_VENDOR Norvale)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Norvale <pelmora@norvale.com>" CACHE STRING "The package's maintainer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "personal information manager for contacts, events, tasks and projects")
# The long description; CPack puts the summary above it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Pelmora keeps contacts and groups, calendar events and tasks with alarms and
recurrence, projects made of processes and steps, and a log of calls, chats,
faxes and e-mails tied to the people they concern, with categories and links
across all of them.

Calendars, task lists and address books can be kept in step with CalDAV and
CardDAV servers. The helper program fires reminders while Pelmora is closed.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PELMORA_HOMEPAGE})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
# The libraries of the system each binary links, found by dpkg-shlibdeps; the
# installation's own libraries are found in its library folder.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${CMAKE_INSTALL_PREFIX}/${PELMORA_INSTALL_LIBDIR})
# What the program needs that no binary links: Qt's platform plug-ins, a
# session bus, and the fonts its layouts are measured with.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, dbus-user-session | dbus-session-bus, fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-image-formats-plugins, gnome-keyring")

set(_doc ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${_doc})
# The changelog (a native package's: changelog.gz) and the manual pages,
# compressed as Debian keeps them
# (gzip -9n: no name or time in the header, so the package is reproducible).
find_program(PELMORA_GZIP gzip)
if(PELMORA_GZIP)
  set(_compressed)
  foreach(_file IN ITEMS changelog Pelmora.1 PelmoraHelper.1)
    set(_gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/${_file}.gz)
    add_custom_command(OUTPUT ${_gz}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/packaging
      COMMAND ${PELMORA_GZIP} -9nc ${PROJECT_SOURCE_DIR}/packaging/${_file} > ${_gz}
      DEPENDS ${PROJECT_SOURCE_DIR}/packaging/${_file} VERBATIM)
    list(APPEND _compressed ${_gz})
  endforeach()
  add_custom_target(pelmora_packaging_files ALL DEPENDS ${_compressed})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${_doc})
  install(FILES ${CMAKE_CURRENT_BINARY_DIR}/packaging/Pelmora.1.gz ${CMAKE_CURRENT_BINARY_DIR}/packaging/PelmoraHelper.1.gz
          DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The login entry in /etc is a configuration file the administrator may edit.
if(IS_ABSOLUTE ${PELMORA_INSTALL_AUTOSTARTDIR})
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/packaging/conffiles
       CONTENT "${PELMORA_INSTALL_AUTOSTARTDIR}/pelmora-helper.desktop\n")
  set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_BINARY_DIR}/packaging/conffiles)
endif()

include(CPack)
