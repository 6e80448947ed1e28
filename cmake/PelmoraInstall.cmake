# Where the parts of Pelmora go, relative to the installation's prefix, after
# the GNU conventions: the two programs a person starts in bin/, the programs
# only Pelmora starts (the restorer, the crash reporter, the mail bridge, the
# metadata index) in libexec/pelmora/, the libraries Pelmora alone uses and
# its plug-ins in lib/pelmora/, its data and help in share/pelmora/.
#
# The build folder is laid out the same way below its top (the libraries
# excepted, which the runtime linker finds through the RUNPATH), so a program
# finds each part from its own folder in the same way whether it runs built or
# installed (platform/foundation/InstallLayout.h, which is given these folders
# at compile time).
include(GNUInstallDirs)

foreach(_dir IN ITEMS BINDIR LIBDIR LIBEXECDIR DATADIR)
  if(IS_ABSOLUTE "${CMAKE_INSTALL_${_dir}}")
    message(FATAL_ERROR "CMAKE_INSTALL_${_dir} must be relative to the prefix: the installation finds "
                        "its parts from its own folder")
  endif()
endforeach()

set(PELMORA_INSTALL_BINDIR ${CMAKE_INSTALL_BINDIR})
set(PELMORA_INSTALL_LIBEXECDIR ${CMAKE_INSTALL_LIBEXECDIR}/pelmora)
set(PELMORA_INSTALL_LIBDIR ${CMAKE_INSTALL_LIBDIR}/pelmora)
set(PELMORA_INSTALL_PLUGINDIR ${PELMORA_INSTALL_LIBDIR}/plugins)
set(PELMORA_INSTALL_IMPORTERDIR ${PELMORA_INSTALL_LIBDIR}/importers)
set(PELMORA_INSTALL_MAPPLUGINDIR ${PELMORA_INSTALL_LIBDIR}/mapplugins)
# The test driver: built, never installed.
set(PELMORA_INSTALL_TESTINGDIR ${PELMORA_INSTALL_LIBDIR}/testing)
set(PELMORA_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/pelmora)

# The same folders in the build folder.
foreach(_part IN ITEMS BINDIR LIBEXECDIR PLUGINDIR IMPORTERDIR MAPPLUGINDIR TESTINGDIR DATADIR)
  set(PELMORA_BUILD_${_part} ${PROJECT_BINARY_DIR}/${PELMORA_INSTALL_${_part}})
endforeach()
# The shared libraries of the build stay in lib/ (their RUNPATHs name it).
set(PELMORA_BUILD_LIBDIR ${PROJECT_BINARY_DIR}/lib)

# The desktop's name of the program: its desktop entry, metainfo, icon and
# MIME package are named after it.
set(PELMORA_APPLICATION_ID com.norvale.Pelmora)

# The system's login items folder. Under the prefix /usr it is /etc (the GNU
# rule GNUInstallDirs follows); otherwise it stays below the prefix, so an
# installation into another prefix (a staging folder) holds it too.
file(RELATIVE_PATH _sysconf_from_prefix ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_SYSCONFDIR})
if(_sysconf_from_prefix MATCHES "^[.][.]/")
  set(PELMORA_INSTALL_AUTOSTARTDIR ${CMAKE_INSTALL_FULL_SYSCONFDIR}/xdg/autostart)
else()
  set(PELMORA_INSTALL_AUTOSTARTDIR ${CMAKE_INSTALL_SYSCONFDIR}/xdg/autostart)
endif()

# _pelmora_runpath(<out> <installed folder>): the RUNPATH of a binary installed
# in <installed folder> that finds the libraries in PELMORA_INSTALL_LIBDIR.
function(_pelmora_runpath out folder)
  file(RELATIVE_PATH _rel /prefix/${folder} /prefix/${PELMORA_INSTALL_LIBDIR})
  string(REGEX REPLACE "/$" "" _rel "${_rel}")
  if(_rel STREQUAL "")
    set(${out} "$ORIGIN" PARENT_SCOPE)
  else()
    set(${out} "$ORIGIN/${_rel}" PARENT_SCOPE)
  endif()
endfunction()

# _pelmora_install_folder(<out> <built folder>): where what the build puts in
# <built folder> is installed; empty for the folders of tests, benchmarks and
# the test driver.
function(_pelmora_install_folder out folder)
  set(${out} "" PARENT_SCOPE)
  foreach(_part IN ITEMS BINDIR LIBEXECDIR LIBDIR PLUGINDIR IMPORTERDIR MAPPLUGINDIR)
    if(folder STREQUAL PELMORA_BUILD_${_part})
      set(${out} ${PELMORA_INSTALL_${_part}} PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# pelmora_install_built_parts(): installs every program, shared library and
# plug-in of the tree where the build puts it (above), each with a RUNPATH
# relative to its own folder ($ORIGIN), so the installation can be moved
# whole. Called once, after every folder is added.
function(pelmora_install_built_parts)
  set(_dirs ${PROJECT_SOURCE_DIR})
  set(_targets)
  while(_dirs)
    list(POP_FRONT _dirs _dir)
    get_property(_here DIRECTORY ${_dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND _targets ${_here})
    get_property(_subdirs DIRECTORY ${_dir} PROPERTY SUBDIRECTORIES)
    list(APPEND _dirs ${_subdirs})
  endwhile()
  foreach(_t IN LISTS _targets)
    get_target_property(_type ${_t} TYPE)
    if(_type STREQUAL "EXECUTABLE")
      get_target_property(_built ${_t} RUNTIME_OUTPUT_DIRECTORY)
    elseif(_type STREQUAL "SHARED_LIBRARY" OR _type STREQUAL "MODULE_LIBRARY")
      get_target_property(_built ${_t} LIBRARY_OUTPUT_DIRECTORY)
    else()
      continue()
    endif()
    if(NOT _built)
      continue()
    endif()
    _pelmora_install_folder(_folder ${_built})
    if(NOT _folder)
      continue()
    endif()
    _pelmora_runpath(_runpath ${_folder})
    set_target_properties(${_t} PROPERTIES INSTALL_RPATH "${_runpath}")
    install(TARGETS ${_t} RUNTIME DESTINATION ${_folder} LIBRARY DESTINATION ${_folder} NAMELINK_SKIP)
  endforeach()
endfunction()
