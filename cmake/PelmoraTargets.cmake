# Helpers shared by every library, program and test program of the tree.
#
# Sources of a target are the .cpp/.h files below its folder, except those of
# its tests/ folder; adding a file needs no edit here.

function(_pelmora_collect_sources out dir)
  file(GLOB_RECURSE _srcs CONFIGURE_DEPENDS
       ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  list(FILTER _srcs EXCLUDE REGEX "/tests/")
  set(${out} ${_srcs} PARENT_SCOPE)
endfunction()

# _pelmora_include_dirs(<out> <private out> <dir>): the folders below <dir>
# that hold headers, the library's folder first. Folders named private/ hold
# the headers a library keeps to itself (<Class>_p.h): they go to the second
# list, which only the library's own sources and tests put on their include
# path.
function(_pelmora_include_dirs out private_out dir)
  file(GLOB_RECURSE _hdrs CONFIGURE_DEPENDS ${dir}/*.h)
  list(FILTER _hdrs EXCLUDE REGEX "/tests/")
  set(_dirs ${dir})
  set(_private)
  foreach(h IN LISTS _hdrs)
    get_filename_component(d ${h} DIRECTORY)
    if(d MATCHES "/private$")
      list(APPEND _private ${d})
    else()
      list(APPEND _dirs ${d})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _dirs)
  if(_private)
    list(REMOVE_DUPLICATES _private)
  endif()
  set(${out} ${_dirs} PARENT_SCOPE)
  set(${private_out} ${_private} PARENT_SCOPE)
endfunction()

# _pelmora_private_header_users(<target> <sources> <private dirs>): puts the
# private folders on the include path of the target's own sources (and of no
# dependent's) when one of <sources> includes one of their headers.
function(_pelmora_private_header_users target sources)
  set(_private_dirs ${ARGN})
  if(NOT _private_dirs)
    return()
  endif()
  set(_names)
  foreach(d IN LISTS _private_dirs)
    file(GLOB _hdrs CONFIGURE_DEPENDS ${d}/*.h)
    foreach(h IN LISTS _hdrs)
      get_filename_component(_name ${h} NAME)
      string(REPLACE "." "[.]" _name ${_name})
      list(APPEND _names ${_name})
    endforeach()
  endforeach()
  if(NOT _names)
    return()
  endif()
  list(JOIN _names "|" _alternatives)
  foreach(src IN LISTS sources)
    if(src MATCHES "[.](cpp|h)$")
      file(STRINGS ${src} _hits REGEX "^[ \t]*#[ \t]*include[ \t]*\"(${_alternatives})\"")
      if(_hits)
        # A target-wide folder, so the target's sources can be compiled in
        # batches (unity builds), which take sources of one compile line only.
        target_include_directories(${target} PRIVATE ${_private_dirs})
        return()
      endif()
    endif()
  endforeach()
endfunction()

# _pelmora_private_header_check(<target> <dir>): a test that compiles, as a
# dependent of <target>, a file including one of its private headers by file
# name, and passes only when the compiler cannot find it. The probe is built
# on demand (never by the default build) by the test itself; the tests that
# build share one lock, since two builds must not run in one build folder.
function(_pelmora_private_header_check target dir)
  if(NOT PELMORA_BUILD_TESTS)
    return()
  endif()
  file(GLOB_RECURSE _private_hdrs CONFIGURE_DEPENDS ${dir}/*_p.h)
  list(FILTER _private_hdrs INCLUDE REGEX "/private/[^/]*$")
  list(FILTER _private_hdrs EXCLUDE REGEX "/tests/")
  if(NOT _private_hdrs)
    return()
  endif()
  list(SORT _private_hdrs)
  list(GET _private_hdrs 0 _hdr)
  get_filename_component(_name ${_hdr} NAME)
  set(_probe ${target}_private_header_probe)
  set(_src ${CMAKE_CURRENT_BINARY_DIR}/${_probe}.cpp)
  file(CONFIGURE OUTPUT ${_src} CONTENT "// A dependent of ${target} must not reach its private headers.\n#include \"${_name}\"\n")
  add_library(${_probe} OBJECT EXCLUDE_FROM_ALL ${_src})
  target_link_libraries(${_probe} PRIVATE ${target})
  set_target_properties(${_probe} PROPERTIES AUTOMOC OFF)
  string(REPLACE "." "\\." _pattern ${_name})
  add_test(NAME ${target}.PrivateHeadersStayInside
           COMMAND ${CMAKE_COMMAND} --build ${PROJECT_BINARY_DIR} --target ${_probe})
  set_tests_properties(${target}.PrivateHeadersStayInside PROPERTIES
    PASS_REGULAR_EXPRESSION "${_pattern}: No such file or directory|'${_pattern}' file not found"
    RESOURCE_LOCK pelmora_build_folder TIMEOUT 300)
endfunction()

# Shared precompiled headers. Every target reuses one of three (core: Qt's
# container and object headers; widgets: core and the widget and painting
# headers; tests: core, the widget, test and GoogleTest headers) instead of
# making its own: one per target cost a minute of compiling each in a cold
# build and some 140 MB each to copy out of the compiler cache in a warm one.
# A precompiled header is only used by a compile whose flags and predefined
# macros match the ones it was made with (-Winvalid-pch says when not), so
# each is made by an object library that links what its users link and
# shares their global flags (Qt's -fPIC comes last on every compile line, the
# test programs' too).
#
# Neither compiler writes the same precompiled header twice, so ccache would
# miss every compile of a clone in another folder if it hashed the header
# itself; it hashes the ".sum" beside it instead (pch_external_checksum),
# which names what the header is made of: the compiler, the Qt release, the
# build type and flags, the global definitions, what it links and its headers.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  # CMake hands clang the header as "-Xclang -include -Xclang <path>", a path
  # ccache does not make relative, so a clone in another folder would miss
  # every compile. The driver's own "-include <header>" loads <header>.pch
  # when it is there, and ccache finds the .pch (and its .sum) the same way.
  set(CMAKE_CXX_COMPILE_OPTIONS_USE_PCH -include <PCH_HEADER>)
endif()
set(PELMORA_PCH_HEADERS_core <QtCore/QString> <QtCore/QVariant> <QtCore/QList> <QtCore/QHash> <QtCore/QObject>)
set(PELMORA_PCH_LINKS_core Qt6::Core)
set(PELMORA_PCH_HEADERS_widgets ${PELMORA_PCH_HEADERS_core} <QtGui/QPainter> <QtGui/QTextLayout> <QtWidgets/QWidget>)
set(PELMORA_PCH_LINKS_widgets Qt6::Core Qt6::Gui Qt6::Widgets)
# qtestcase.h rather than <QTest>, which looks at QT_NETWORK_LIB and other
# modules' macros that differ between test programs.
set(PELMORA_PCH_HEADERS_tests <gtest/gtest.h> <QtCore/QString> <QtCore/QVariant> <QtCore/QObject>
    <QtWidgets/QWidget> <QtTest/qtestcase.h> <QtTest/QSignalSpy>)
set(PELMORA_PCH_LINKS_tests Qt6::Core Qt6::Gui Qt6::Widgets Qt6::Test GTest::gtest GTest::gmock)

# pelmora_define_precompiled_headers(): the three targets above; called once,
# after the packages they link are found.
function(pelmora_define_precompiled_headers)
  string(TOUPPER "${CMAKE_BUILD_TYPE}" _config)
  get_directory_property(_definitions DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_DEFINITIONS)
  get_directory_property(_options DIRECTORY ${PROJECT_SOURCE_DIR} COMPILE_OPTIONS)
  # The folder of the tree is not part of what a header is made of.
  list(FILTER _options EXCLUDE REGEX "^-fmacro-prefix-map=")
  # GCC writes <header>.gch, clang <header>.pch.
  set(_extension gch)
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    set(_extension pch)
  endif()
  foreach(kind IN ITEMS core widgets tests)
    if(kind STREQUAL "tests" AND NOT PELMORA_BUILD_TESTS)
      continue()
    endif()
    set(_target pelmora_pch_${kind})
    add_library(${_target} OBJECT ${PROJECT_SOURCE_DIR}/cmake/PrecompiledHeaders.cpp)
    target_link_libraries(${_target} PRIVATE ${PELMORA_PCH_LINKS_${kind}})
    set_target_properties(${_target} PROPERTIES AUTOMOC OFF)
    target_precompile_headers(${_target} PRIVATE ${PELMORA_PCH_HEADERS_${kind}})
    string(JOIN " " _sum "${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} Qt ${Qt6_VERSION}"
           "${CMAKE_BUILD_TYPE}: ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${_config}} ${_options}"
           "| ${_definitions} | ${PELMORA_PCH_LINKS_${kind}} | ${PELMORA_PCH_HEADERS_${kind}}\n")
    file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/CMakeFiles/${_target}.dir/cmake_pch.hxx.${_extension}.sum
         CONTENT "${_sum}")
    if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
      # Clang records the time stamps of the headers in the .pch and refuses
      # it when they differ, which a .pch restored from the cache for another
      # folder's headers would: it is always made by the compiler itself.
      set_target_properties(${_target} PROPERTIES CXX_COMPILER_LAUNCHER "")
    endif()
  endforeach()
endfunction()

# pelmora_precompile_headers(<target> core|widgets|tests|none): the target's
# C++ sources use that shared precompiled header (none: no precompiled
# header, for a target whose definitions change what the headers declare).
function(pelmora_precompile_headers target kind)
  if(kind STREQUAL "none")
    return()
  endif()
  if(NOT TARGET pelmora_pch_${kind})
    message(FATAL_ERROR "pelmora_precompile_headers(${target}): no shared precompiled header '${kind}'")
  endif()
  target_precompile_headers(${target} REUSE_FROM pelmora_pch_${kind})
endfunction()

# pelmora_library(<name> [SHARED|STATIC|MODULE] [FLAT_INCLUDES] LINKS <targets...>
#                  [PRIVATE_LINKS <targets...>] [PCH core|widgets|none])
# FLAT_INCLUDES exposes every source folder of the library, so its headers are
# included by file name (the deliverables); otherwise headers are included by
# their path from the top of the tree (the platform layers).
# LINKS are part of the library's interface: dependents see their headers and
# link them too. PRIVATE_LINKS are what only the library's own sources use:
# their include folders and definitions stay inside (a STATIC library still
# hands its dependents the link itself, which its objects need), so a
# dependent that uses one of them must link it itself. PCH names the shared
# precompiled header its sources use (core by default).
function(pelmora_library name)
  cmake_parse_arguments(A "SHARED;STATIC;MODULE;FLAT_INCLUDES" "PCH" "LINKS;PRIVATE_LINKS" ${ARGN})
  set(kind SHARED)
  if(A_STATIC)
    set(kind STATIC)
  elseif(A_MODULE)
    set(kind MODULE)
  endif()
  _pelmora_collect_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  if(NOT srcs)
    # A library with no source yet still carries its dependencies.
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${A_LINKS})
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    return()
  endif()
  add_library(${name} ${kind} ${srcs})
  target_link_libraries(${name} PUBLIC ${A_LINKS})
  if(A_PRIVATE_LINKS)
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_LINKS})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  if(A_FLAT_INCLUDES)
    _pelmora_include_dirs(dirs private_dirs ${CMAKE_CURRENT_SOURCE_DIR})
    target_include_directories(${name} PUBLIC ${dirs})
    _pelmora_private_header_users(${name} "${srcs}" ${private_dirs})
    _pelmora_private_header_check(${name} ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  if(NOT A_PCH)
    set(A_PCH core)
  endif()
  pelmora_precompile_headers(${name} ${A_PCH})
  set_target_properties(${name} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib
    ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
endfunction()

# pelmora_tests(<name> [PRIVATE_BUS] LINKS <targets...>
#               [PROPERTIES <ctest properties...>]):
# one test program made of every .cpp of the tests/ folder, with the shared
# test main; each test suite becomes a CTest test <name without _tests>.<suite>
# with the properties given (cmake/PelmoraSuiteTests.cmake). PRIVATE_BUS runs
# each suite under a session bus of its own, for programs whose tests claim
# well-known bus names: their suites then run side by side.
function(pelmora_tests name)
  if(NOT PELMORA_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(A "PRIVATE_BUS" "" "LINKS;PROPERTIES" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.qrc)
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LINKS} pelmora_testmain GTest::gtest GTest::gmock Qt6::Test)
  target_include_directories(${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
  # A library's own tests see its private headers: they test its insides.
  _pelmora_include_dirs(_public_dirs private_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  _pelmora_private_header_users(${name} "${srcs}" ${private_dirs})
  pelmora_precompile_headers(${name} tests)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/tests)
  set(environment)
  if(PELMORA_SANITIZE)
    # Leaks inside libraries we do not build are listed in the suppression
    # file (one variable only: the discovered tests' properties are a list).
    set(environment ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan-suppressions.txt")
  endif()
  set(runner)
  if(A_PRIVATE_BUS)
    find_program(PELMORA_DBUS_RUN_SESSION dbus-run-session REQUIRED)
    set(runner ${PELMORA_DBUS_RUN_SESSION} --)
  endif()
  string(REGEX REPLACE "_tests$" "" prefix ${name})
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_suites_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(_pelmora_cmake [==[${CMAKE_COMMAND}]==])
set(_pelmora_exe [==[$<TARGET_FILE:${name}>]==])
set(_pelmora_prefix [==[${prefix}]==])
set(_pelmora_runner [==[${runner}]==])
set(_pelmora_workdir [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(_pelmora_list [==[${CMAKE_CURRENT_BINARY_DIR}/${name}_suites.cmake]==])
set(_pelmora_results [==[${PROJECT_BINARY_DIR}/test-results]==])
set(_pelmora_properties [==[TIMEOUT;300;${environment};${A_PROPERTIES}]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/PelmoraSuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# pelmora_program(<name> [INTERNAL] [OUTPUT_NAME <file name>] LINKS <targets...>
#                  [TEST_PRIVATE_BUS] [TEST_PROPERTIES <ctest properties...>]): a
# program of its own (the edge programs). Every source of its folder except
# main.cpp and tests/ becomes the static library <name>Core, which the program
# and its test program <name>_tests link. A program a person starts goes to
# bin/; an INTERNAL one, which only Pelmora's own programs start, to
# libexec/pelmora/ (cmake/PelmoraInstall.cmake), built and installed alike.
function(pelmora_program name)
  cmake_parse_arguments(A "TEST_PRIVATE_BUS;INTERNAL" "OUTPUT_NAME" "LINKS;TEST_PROPERTIES" ${ARGN})
  _pelmora_collect_sources(srcs ${CMAKE_CURRENT_SOURCE_DIR})
  list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  add_library(${name}Core STATIC ${srcs})
  target_link_libraries(${name}Core PUBLIC ${A_LINKS})
  _pelmora_include_dirs(dirs private_dirs ${CMAKE_CURRENT_SOURCE_DIR})
  target_include_directories(${name}Core PUBLIC ${PROJECT_SOURCE_DIR} ${dirs})
  _pelmora_private_header_users(${name}Core "${srcs}" ${private_dirs})
  pelmora_precompile_headers(${name}Core core)
  set_target_properties(${name}Core PROPERTIES ARCHIVE_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/lib)
  add_executable(${name} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
  target_link_libraries(${name} PRIVATE ${name}Core)
  if(A_INTERNAL)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PELMORA_BUILD_LIBEXECDIR})
  else()
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PELMORA_BUILD_BINDIR})
  endif()
  if(A_OUTPUT_NAME)
    set_target_properties(${name} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME})
  endif()
  set(bus)
  if(A_TEST_PRIVATE_BUS)
    set(bus PRIVATE_BUS)
  endif()
  pelmora_tests(${name}_tests ${bus} LINKS ${name}Core PROPERTIES ${A_TEST_PROPERTIES})
endfunction()

# pelmora_public_headers_leave_out(<library> <test program> <guard macros...>):
# compiles every public header of <library> (those outside private/ and
# tests/) together, as a dependent would, and stops the build when one of
# them pulls in a header whose include guard is among <guard macros> (a
# library the kit keeps behind its private side). The check is built with the
# library's test program.
function(pelmora_public_headers_leave_out library tests)
  if(NOT TARGET ${tests})
    return()
  endif()
  file(GLOB_RECURSE _hdrs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER _hdrs EXCLUDE REGEX "/(tests|private)/")
  list(SORT _hdrs)
  set(_content "// Every public header of ${library}, as a dependent includes them.\n")
  foreach(h IN LISTS _hdrs)
    get_filename_component(_name ${h} NAME)
    string(APPEND _content "#include \"${_name}\"\n")
  endforeach()
  foreach(guard IN LISTS ARGN)
    string(APPEND _content "#ifdef ${guard}\n#error \"a public header of ${library} includes what ${guard} guards\"\n#endif\n")
  endforeach()
  set(_check ${library}_public_headers_check)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${_check}.cpp CONTENT "${_content}")
  add_library(${_check} OBJECT EXCLUDE_FROM_ALL ${CMAKE_CURRENT_BINARY_DIR}/${_check}.cpp)
  target_link_libraries(${_check} PRIVATE ${library})
  set_target_properties(${_check} PROPERTIES AUTOMOC OFF)
  add_dependencies(${tests} ${_check})
endfunction()

# pelmora_sees_private_headers(<target> <library folder>): puts the private
# folders of a library on the include path of a program that works on its
# insides (a benchmark of one of its loops, a fuzz harness), as its own tests
# have them.
function(pelmora_sees_private_headers target dir)
  _pelmora_include_dirs(_public_dirs private_dirs ${dir})
  get_target_property(_srcs ${target} SOURCES)
  set(_paths)
  foreach(src IN LISTS _srcs)
    get_filename_component(_path ${src} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND _paths ${_path})
  endforeach()
  _pelmora_private_header_users(${target} "${_paths}" ${private_dirs})
endfunction()
