# What the KCalendarCore peers (bench/*/peer/) share: each is a project of
# its own, built apart from the tree by scripts/bench and never linked by the
# program, since KCalendarCore is packaged for Qt 5 only. Without the package
# a peer builds nothing and its benchmark prints no peer row.
set(CMAKE_CXX_STANDARD 17)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

# A peer program `name` from `sources`, when KCalendarCore is there.
function(kcalendarcore_peer name)
  find_package(KF5CalendarCore QUIET)
  find_package(Qt5 QUIET COMPONENTS Core)
  if(NOT KF5CalendarCore_FOUND OR NOT Qt5_FOUND)
    message(STATUS "KCalendarCore (Qt 5) not found: ${name} is not built")
    return()
  endif()
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE KF5::CalendarCore Qt5::Core)
endfunction()
