# cmake -P script, run after a GoogleTest program is linked: writes the ctest file that runs
# the program once per suite (per suite and named parameter, such as a driver, so that those
# still run side by side) instead of once per case.
#   -D EXECUTABLE=<program> -D OUTPUT=<ctest file> -D TARGET=<name> -D WORKING_DIRECTORY=<dir>
#   -D TIMEOUT=<seconds per suite> [-D ALONE=<suite or suite.case>,...]
# A suite or case named in ALONE runs each case in a process of its own, for what a process
# keeps once it has started it (libcups keeps the first print server it talked to).
cmake_minimum_required(VERSION 3.20)
execute_process(COMMAND "${EXECUTABLE}" --gtest_list_tests
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE status TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${EXECUTABLE} --gtest_list_tests failed (${status}):\n${errors}")
endif()
# Parameter comments ("  # GetParam() = ...") may hold anything; names hold no list characters.
string(REGEX REPLACE "  #[^\n]*" "" listing "${listing}")
string(REGEX REPLACE "[][;]" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

string(REPLACE "," ";" alone "${ALONE}")
set(groups "")
set(suite "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^  (.+)$" AND NOT suite STREQUAL "")
    set(case "${CMAKE_MATCH_1}")
    if(case MATCHES "/([A-Za-z_][A-Za-z0-9_]*)$")
      set(group "${suite}/${CMAKE_MATCH_1}")
      set(filter "${suite}.*/${CMAKE_MATCH_1}")
    else()
      set(group "${suite}")
      set(filter "${suite}.*")
    endif()
    if("${suite}" IN_LIST alone OR "${suite}.${case}" IN_LIST alone)
      list(APPEND excluded_from_${group} "${suite}.${case}")
      set(group "${suite}.${case}")
      set(filter "${suite}.${case}")
    endif()
    if(NOT DEFINED filter_of_${group})
      list(APPEND groups "${group}")
      set(filter_of_${group} "${filter}")
    endif()
  endif()
endforeach()

set(content "")
foreach(group IN LISTS groups)
  if(DEFINED excluded_from_${group})
    list(JOIN excluded_from_${group} ":" excluded)
    string(APPEND filter_of_${group} "-${excluded}")
  endif()
  string(APPEND content
         "add_test([==[${group}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter_of_${group}}]==])\n"
         "set_tests_properties([==[${group}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
         " TIMEOUT ${TIMEOUT})\n")
endforeach()
string(APPEND content "set(${TARGET}_TESTS [==[${groups}]==])\n")
file(WRITE "${OUTPUT}" "${content}")
