# cmake -P script, run after a GoogleTest program is linked: writes the ctest file that runs
# the program once per suite (per suite and named parameter, such as a driver, so that those
# still run side by side) instead of once per case.
#   -D EXECUTABLE=<program> -D OUTPUT=<ctest file> -D TARGET=<name> -D WORKING_DIRECTORY=<dir>
#   -D TIMEOUT=<seconds per suite> [-D ALONE=<suite or suite.case>,...]
#   [-D SPLIT=<suite.case>=<n>,...]
# A suite or case named in ALONE runs each case in a process of its own, for what a process
# keeps once it has started it (libcups keeps the first print server it talked to). A case in
# SPLIT (its name without the parameter) runs as n tests, the k-th with KV_CASE_SHARD=k/n:
# every n-th of its golden cases (support/GoldenCases.h).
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
string(REPLACE "," ";" splits "${SPLIT}")
set(groups "")
set(shards "")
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
    string(REGEX REPLACE "/.*" "" case_name "${case}")
    set(parts "")
    foreach(entry IN LISTS splits)
      if(entry MATCHES "^(.+)=([0-9]+)$" AND CMAKE_MATCH_1 STREQUAL "${suite}.${case_name}")
        set(parts ${CMAKE_MATCH_2})
      endif()
    endforeach()
    if(parts)
      list(APPEND excluded_from_${group} "${suite}.${case}")
      math(EXPR last "${parts} - 1")
      foreach(k RANGE ${last})
        math(EXPR number "${k} + 1")
        set(shard "${group}.${case_name}.${number}of${parts}")
        list(APPEND shards "${shard}")
        set(filter_of_${shard} "${suite}.${case}")
        set(env_of_${shard} "KV_CASE_SHARD=${k}/${parts}")
      endforeach()
      if(NOT DEFINED split_only_${group})
        set(split_only_${group} ON)
      endif()
    else()
      if("${suite}" IN_LIST alone OR "${suite}.${case}" IN_LIST alone)
        list(APPEND excluded_from_${group} "${suite}.${case}")
        set(group "${suite}.${case}")
        set(filter "${suite}.${case}")
      endif()
      set(split_only_${group} OFF)
    endif()
    if(NOT DEFINED filter_of_${group})
      list(APPEND groups "${group}")
      set(filter_of_${group} "${filter}")
    endif()
  endif()
endforeach()

set(content "")
# A group whose every case is split runs only as its shards.
foreach(group IN LISTS groups)
  if(split_only_${group})
    list(REMOVE_ITEM groups "${group}")
  endif()
endforeach()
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
foreach(shard IN LISTS shards)
  string(APPEND content
         "add_test([==[${shard}]==] [==[${EXECUTABLE}]==] [==[--gtest_filter=${filter_of_${shard}}]==])\n"
         "set_tests_properties([==[${shard}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKING_DIRECTORY}]==]"
         " TIMEOUT ${TIMEOUT} ENVIRONMENT [==[${env_of_${shard}}]==])\n")
endforeach()
list(APPEND groups ${shards})
string(APPEND content "set(${TARGET}_TESTS [==[${groups}]==])\n")
file(WRITE "${OUTPUT}" "${content}")
