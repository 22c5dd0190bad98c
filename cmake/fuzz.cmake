# Fuzz targets: tests/fuzz/NAME_fuzz.cpp, built with clang's libFuzzer, AddressSanitizer and
# UBSan against the pure sources of every engine and game area, and run by the test command
# for a bounded time as native.fuzz.NAME, so that a crash fails the run. Each target starts
# from the seeds that tools/fixtures/write_fuzz_seeds.cpp writes for it (and from
# tests/fuzz/seeds/NAME when that folder exists).
#
# The native build compiles with g++, so the fuzzers are a project of their own, built with
# clang++ as an external project of the native build. This one file is both: included from
# the native build it adds that project and the tests; included from the generated project
# (WQ_FUZZ_PROJECT) it defines the fuzzers.

set(WQ_FUZZ_AREAS kernel math peripheral sound draw src)
# The test command's run of a target: every seed and regression input, then this many mutated
# inputs from the fixed seed; the seconds only bound a run on a loaded machine.
set(WQ_FUZZ_RUNS 2000)
set(WQ_FUZZ_SECONDS 30)

if(WQ_FUZZ_PROJECT)
  set(CMAKE_CXX_STANDARD 20)
  set(CMAKE_CXX_STANDARD_REQUIRED ON)
  set(CMAKE_CXX_EXTENSIONS OFF)
  set(sanitize -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(-g -O1 -fno-fast-math -ffp-contract=off ${sanitize} -fsanitize=fuzzer-no-link)
  add_link_options(${sanitize})
  add_compile_definitions(WQ_NATIVE=1)
  include(${WQ_SOURCE_ROOT}/cmake/compiler_cache.cmake)
  include(${WQ_SOURCE_ROOT}/cmake/area_folders.cmake)

  # One static library per area with pure sources, by the file-name rule of the main build.
  set(libraries)
  set(area_includes)
  foreach(area IN LISTS WQ_FUZZ_AREAS)
    file(GLOB_RECURSE all CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/${area}/*.cpp)
    list(FILTER all EXCLUDE REGEX "_(win32|d3d8|d3d9|dinput8|dsound8|dshow|fdi)\\.cpp$")
    if(NOT all)
      continue()
    endif()
    add_library(fuzz_${area} STATIC ${all})
    wq_area_include_dirs(${area} area_dirs)
    # An area sees its own headers first, then those of the areas before it, as in the native build.
    target_include_directories(fuzz_${area} PUBLIC ${WQ_SOURCE_ROOT}/include ${area_dirs} ${area_includes})
    list(APPEND area_includes ${area_dirs})
    list(APPEND libraries fuzz_${area})
  endforeach()
  list(JOIN libraries "," library_group)
  find_package(OpenSSL REQUIRED COMPONENTS Crypto)

  file(GLOB targets CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/tests/fuzz/*_fuzz.cpp)
  foreach(source IN LISTS targets)
    get_filename_component(name ${source} NAME_WE)
    add_executable(${name} ${source})
    target_include_directories(${name} PRIVATE ${area_includes} ${WQ_SOURCE_ROOT}/tests)
    # The areas call each other in any order: let the linker revisit the group.
    target_link_libraries(${name} PRIVATE "$<LINK_GROUP:RESCAN,${library_group}>")
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    # The save seal's native primitives.
    target_link_libraries(${name} PRIVATE OpenSSL::Crypto)
  endforeach()

  add_executable(write_fuzz_seeds ${WQ_SOURCE_ROOT}/tools/fixtures/write_fuzz_seeds.cpp)
  # The seeds of the game's own files come from the data-pack writers, which read the game's headers.
  target_include_directories(write_fuzz_seeds PRIVATE ${area_includes} ${WQ_SOURCE_ROOT}/include)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/seeds.stamp
    COMMAND write_fuzz_seeds ${CMAKE_BINARY_DIR}/seeds
    COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/seeds.stamp
    DEPENDS write_fuzz_seeds
    COMMENT "Writing the fuzz targets' seed files")
  add_custom_target(fuzz_seeds ALL DEPENDS ${CMAKE_BINARY_DIR}/seeds.stamp)
  return()
endif()

find_program(WQ_CLANGXX NAMES clang++)
if(NOT WQ_CLANGXX)
  message(STATUS "clang++ not found: the fuzz targets are not built (tools/setup.sh installs clang)")
  return()
endif()

set(WQ_FUZZ_BINARY_DIR ${CMAKE_BINARY_DIR}/fuzz)
set(WQ_FUZZ_PROJECT_DIR ${CMAKE_BINARY_DIR}/fuzz-project)
file(WRITE ${WQ_FUZZ_PROJECT_DIR}/CMakeLists.txt
  "cmake_minimum_required(VERSION 3.25)\n"
  "project(wq_fuzz CXX)\n"
  "include(\${WQ_SOURCE_ROOT}/cmake/fuzz.cmake)\n")

include(ExternalProject)
ExternalProject_Add(fuzz
  SOURCE_DIR ${WQ_FUZZ_PROJECT_DIR}
  BINARY_DIR ${WQ_FUZZ_BINARY_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    -DCMAKE_CXX_COMPILER=${WQ_CLANGXX}
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
    -DWQ_FUZZ_PROJECT=ON
    -DWQ_SOURCE_ROOT=${WQ_SOURCE_ROOT}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON)

# The event-script target's seeds are the data pack's own event files, written by the native
# build from the same sources as the pack (nothing of them is kept in the tree).
add_executable(write_event_seeds ${WQ_SOURCE_ROOT}/tools/fixtures/write_event_seeds.cpp)
target_link_libraries(write_event_seeds PRIVATE wq_content)
set(WQ_FUZZ_PACK_SEEDS ${WQ_FUZZ_BINARY_DIR}/pack-seeds)
add_custom_command(OUTPUT ${WQ_FUZZ_PACK_SEEDS}/event_script_fuzz.stamp
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
          $<TARGET_FILE:write_event_seeds> ${WQ_FUZZ_PACK_SEEDS}/event_script_fuzz
  COMMAND ${CMAKE_COMMAND} -E touch ${WQ_FUZZ_PACK_SEEDS}/event_script_fuzz.stamp
  DEPENDS write_event_seeds
  COMMENT "Writing the event-script fuzz target's seeds from the data pack's event files")
add_custom_target(fuzz_pack_seeds ALL DEPENDS ${WQ_FUZZ_PACK_SEEDS}/event_script_fuzz.stamp)

# The test command's run of each target (tools/fuzz.sh ci): a fixed seed over its seeds and its
# regression inputs (tests/fuzz/seeds/NAME, crash inputs kept once mended) from a corpus
# emptied first, and a fixed number of mutated inputs, so that the same build tries the same
# inputs; open-ended fuzzing is
# `tools/fuzz.sh NAME`. An input that crashes is kept in fuzz/artifacts to be replayed:
# `fuzz/NAME_fuzz FILE`.
file(GLOB targets CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/tests/fuzz/*_fuzz.cpp)
foreach(source IN LISTS targets)
  get_filename_component(name ${source} NAME_WE)
  string(REGEX REPLACE "_fuzz$" "" short ${name})
  set(corpus ${WQ_FUZZ_BINARY_DIR}/ci-corpus/${name})
  set(seeds ${WQ_FUZZ_BINARY_DIR}/seeds/${name})
  set(artifacts ${WQ_FUZZ_BINARY_DIR}/artifacts)
  file(MAKE_DIRECTORY ${seeds} ${artifacts} ${WQ_FUZZ_PACK_SEEDS}/${name})
  set(folders ${seeds} ${WQ_FUZZ_PACK_SEEDS}/${name})
  if(IS_DIRECTORY ${WQ_SOURCE_ROOT}/tests/fuzz/seeds/${name})
    list(APPEND folders ${WQ_SOURCE_ROOT}/tests/fuzz/seeds/${name})
  endif()
  add_test(NAME native.fuzz.${short}
    COMMAND ${WQ_SOURCE_ROOT}/tools/fuzz.sh ci ${WQ_FUZZ_BINARY_DIR}/${name} ${corpus} ${artifacts}/${name}-
            ${WQ_FUZZ_RUNS} ${WQ_FUZZ_SECONDS} ${folders})
  set_tests_properties(native.fuzz.${short} PROPERTIES TIMEOUT 180
    ENVIRONMENT "ASAN_OPTIONS=abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
endforeach()
