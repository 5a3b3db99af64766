# Compiler settings shared by every target: C++20, warnings, Windows-1252 narrow literals, sanitizers.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)

if(NOT CMAKE_BUILD_TYPE AND NOT CMAKE_CONFIGURATION_TYPES)
  set(CMAKE_BUILD_TYPE RelWithDebInfo CACHE STRING "Build type" FORCE)
endif()

option(KV_BUILD_TESTS "Build the GoogleTest suites" ON)
option(KV_BUILD_BENCH "Build the Google Benchmark programs" ON)
option(KV_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
option(KV_WERROR "Treat warnings as errors" OFF)

add_compile_options(-Wall -Wextra)
# GCC 12 reports std::string copies as overlapping memcpy at -O2 and above (GCC bug 105329):
# false positives that would fail every optimised build with -Werror.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(KV_WERROR)
  add_compile_options(-Werror)
endif()

# Every narrow literal is a Windows-1252 byte string, as the module interface demands.
# Sources are UTF-8; clang has no -fexec-charset for CP1252, so a clang build (fuzzing,
# tidy) keeps UTF-8 literals and must not be used to check byte-exact texts.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options(-finput-charset=UTF-8 -fexec-charset=CP1252)
endif()

if(KV_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Text that is meant as UTF-8 inside a Windows-1252 program: u8"" literals only.

# libFuzzer targets (tests/fuzz): only with clang, in a build directory of their own,
#   cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DKV_FUZZ=ON -DKV_SANITIZE=ON
# A GCC build ignores the option.
option(KV_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(KV_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(WARNING "KV_FUZZ needs clang; the fuzz targets are not built")
  set(KV_FUZZ OFF)
endif()
if(KV_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

include(KvBuildSpeed)
