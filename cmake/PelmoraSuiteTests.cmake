# Read by CTest (through the include file pelmora_tests writes) each time it
# loads the tests: turns one GoogleTest program into one CTest test per test
# suite, each running the suite's cases in one process.
#
# A process per case paid the dynamic loader and a QApplication for every one
# of some 3,800 cases, most of which run in a few milliseconds; a suite shares
# one fixture class and is the unit its cases were written to run in.
#
# Inputs (set by the include file): _pelmora_cmake, _pelmora_exe,
# _pelmora_prefix (the test names' prefix), _pelmora_runner (a command the
# program runs under, or empty), _pelmora_workdir, _pelmora_list (the cached
# list of suites), _pelmora_results (folder of the cases' JSON reports),
# _pelmora_properties (CTest properties of every suite, as name value
# pairs).

if(NOT EXISTS "${_pelmora_exe}")
  add_test("${_pelmora_prefix}.NOT_BUILT" "${_pelmora_exe}")
  return()
endif()

# The program's suites, listed again only when the program is newer than the
# list: loading the tests stays cheap.
if(NOT EXISTS "${_pelmora_list}" OR "${_pelmora_exe}" IS_NEWER_THAN "${_pelmora_list}")
  execute_process(COMMAND ${_pelmora_runner} "${_pelmora_exe}" --gtest_list_tests
                  WORKING_DIRECTORY "${_pelmora_workdir}"
                  OUTPUT_VARIABLE _out RESULT_VARIABLE _rc TIMEOUT 60)
  if(NOT _rc EQUAL 0)
    # A test that always fails stands for the suites that could not be
    # listed, so the run cannot pass without them.
    message(WARNING "${_pelmora_exe} --gtest_list_tests failed (${_rc})")
    add_test("${_pelmora_prefix}.NOT_LISTED" "${_pelmora_cmake}" -E false)
    return()
  endif()
  string(REPLACE "\n" ";" _lines "${_out}")
  set(_suites)
  foreach(_line IN LISTS _lines)
    # A suite line starts in the first column and ends in a dot, maybe
    # followed by a comment naming the type parameter.
    if(_line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      list(APPEND _suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _suites)
  file(WRITE "${_pelmora_list}" "set(_pelmora_suites [==[${_suites}]==])\n")
endif()
include("${_pelmora_list}")

# A command each suite runs under, read when CTest loads the tests (a CMake
# list: scripts/test-clock puts every suite under a fake clock this way, so
# each suite starts at the chosen moment and the programs it starts share
# its clock).
set(_pelmora_launcher "$ENV{PELMORA_TEST_LAUNCHER}")

get_filename_component(_pelmora_exe_name "${_pelmora_exe}" NAME)
foreach(_suite IN LISTS _pelmora_suites)
  set(_name "${_pelmora_prefix}.${_suite}")
  string(REPLACE "/" "_" _report "${_suite}")
  add_test("${_name}" ${_pelmora_launcher} ${_pelmora_runner} "${_pelmora_exe}" "--gtest_filter=${_suite}.*"
           "--gtest_output=json:${_pelmora_results}/${_pelmora_exe_name}.${_report}.json")
  set_tests_properties("${_name}" PROPERTIES WORKING_DIRECTORY "${_pelmora_workdir}" ${_pelmora_properties})
endforeach()
