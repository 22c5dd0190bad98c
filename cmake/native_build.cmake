# Native build: the pure code with the host compiler, under the sanitizers, plus the
# Windows sub-build. Every area below contributes a static library of its pure sources
# and one test program per tests/<area>/<name>_test.cpp.

# WQ_BENCHMARKS: the optimised build of the benchmark programs alone, without sanitizers;
# the test build drives it as the `benchmarks` target (not part of the default build).
option(WQ_BENCHMARKS "Build only the native benchmark programs, optimised" OFF)

if(NOT WQ_BENCHMARKS)
  set(WQ_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${WQ_SANITIZE} -g)
  add_link_options(${WQ_SANITIZE})
  wq_add_googletest()
endif()
add_compile_definitions(WQ_NATIVE=1)

# area: folder name under the source root and under tests/; extra: libraries the tests need.
function(wq_native_area area)
  wq_collect_sources(${area} pure platform)
  set(lib wq_${area}_pure)
  if(NOT pure)
    return()
  endif()
  # Shared in the test build: each of the many test programs then links in a moment instead
  # of copying the area's objects and their debug information into itself. The benchmarks
  # link them static, as the game does.
  if(WQ_BENCHMARKS)
    add_library(${lib} STATIC ${pure})
  else()
    add_library(${lib} SHARED ${pure})
  endif()
  wq_area_include_dirs(${area} area_dirs)
  target_include_directories(${lib} PUBLIC ${WQ_SOURCE_ROOT}/include ${area_dirs})
  target_link_libraries(${lib} PUBLIC ${ARGN})
  set_property(GLOBAL APPEND PROPERTY WQ_NATIVE_PURE_LIBS ${lib})
  if(WQ_BENCHMARKS)
    return()
  endif()
  wq_collect_tests(${area} tests wine_tests)
  foreach(t IN LISTS tests)
    get_filename_component(name ${t} NAME_WE)
    set(exe native_${area}_${name})
    add_executable(${exe} ${t})
    target_compile_options(${exe} PRIVATE ${WQ_TEST_DEBUG_INFO})
    target_link_libraries(${exe} PRIVATE ${lib} GTest::gtest_main GTest::gmock)
    target_include_directories(${exe} PRIVATE ${WQ_SOURCE_ROOT}/tests)
    add_test(NAME native.${area}.${name} COMMAND ${exe})
    # The headless runs play minutes of the game frame by frame under the sanitizers: on a
    # loaded machine the longest (the ending's 26 names) nears five minutes.
    set(limit 300)
    if(t MATCHES "/runner/")
      set(limit 600)
    endif()
    set_tests_properties(native.${area}.${name} PROPERTIES TIMEOUT ${limit}
      ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=1;UBSAN_OPTIONS=print_stacktrace=1")
  endforeach()
endfunction()

wq_native_area(kernel)
wq_native_area(math wq_kernel_pure)
wq_native_area(peripheral wq_kernel_pure)
wq_native_area(sound wq_kernel_pure)
wq_native_area(draw wq_kernel_pure wq_math_pure)
# The game's rules run natively on the pure engine code they call; the save seal's primitives
# come from the system's libcrypto here (BCrypt in the Windows build).
find_package(OpenSSL REQUIRED COMPONENTS Crypto)
wq_native_area(src wq_kernel_pure wq_math_pure wq_draw_pure OpenSSL::Crypto)
wq_native_area(installer)
get_property(WQ_NATIVE_PURE_LIBS GLOBAL PROPERTY WQ_NATIVE_PURE_LIBS)

if(WQ_BENCHMARKS)
  # Benchmark programs (not tests): tools/bench/*_bench.cpp that need no platform.
  find_package(benchmark REQUIRED)
  file(GLOB benches CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/tools/bench/*_bench.cpp)
  foreach(b IN LISTS benches)
    get_filename_component(name ${b} NAME_WE)
    if(name MATCHES "_win32_bench$")
      continue()
    endif()
    add_executable(${name} ${b})
    target_link_libraries(${name} PRIVATE ${WQ_NATIVE_PURE_LIBS} benchmark::benchmark)
  endforeach()
  # The whole-frame benchmark runs the headless game over the test build's data pack.
  if(TARGET zombie_frame_bench AND WQ_GAME_FOLDER)
    target_compile_definitions(zombie_frame_bench PRIVATE WQ_GAME_FOLDER="${WQ_GAME_FOLDER}")
  endif()
  if(TARGET shower_frame_bench AND WQ_GAME_FOLDER)
    target_compile_definitions(shower_frame_bench PRIVATE WQ_GAME_FOLDER="${WQ_GAME_FOLDER}")
  endif()
  # Both run the headless session, whose work is compiled from its own source.
  foreach(frame_bench zombie_frame_bench shower_frame_bench)
    if(TARGET ${frame_bench})
      target_sources(${frame_bench} PRIVATE ${WQ_SOURCE_ROOT}/tests/src/runner/game_session.cpp)
    endif()
  endforeach()
  return()
endif()

# The content generators (tools/content/*.h) are header-only, so that the Windows and fuzz
# builds use them with nothing to link. Here they are compiled once, into a library of their own
# from a source that includes every one of them, and the data-pack writers and the game's tests
# call its copies instead of compiling the generators again each (tools/content/content_linkage.h).
# The game font is drawn by FreeType on the build machine (tools/content/font_content.h); the
# generator's own test draws it too. Nothing of the game links it.
find_package(Freetype REQUIRED)
file(GLOB WQ_CONTENT_HEADERS CONFIGURE_DEPENDS RELATIVE ${WQ_SOURCE_ROOT}/tools/content
  ${WQ_SOURCE_ROOT}/tools/content/*.h ${WQ_SOURCE_ROOT}/tools/content/stage_scripts/*.h)
list(REMOVE_ITEM WQ_CONTENT_HEADERS content_linkage.h)
set(content_source "// Written by cmake/native_build.cmake: every content generator, compiled once.\n")
foreach(header IN LISTS WQ_CONTENT_HEADERS)
  string(APPEND content_source "#include \"${header}\"\n")
endforeach()
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/content_library.cpp CONTENT "${content_source}")
add_library(wq_content SHARED ${CMAKE_BINARY_DIR}/content_library.cpp)
target_include_directories(wq_content PRIVATE ${WQ_SOURCE_ROOT}/tools/content)
target_compile_definitions(wq_content PRIVATE WQ_CONTENT_EMIT INTERFACE WQ_CONTENT_LINKED)
target_link_libraries(wq_content PUBLIC wq_src_pure Freetype::Freetype)

# The data pack: the game's nine archives, written from source by a native program into the
# Windows build's program folder, where the game's "/data" resolves.
set(WQ_GAME_FOLDER ${CMAKE_BINARY_DIR}/windows/bin)
add_executable(make_data_pack ${WQ_SOURCE_ROOT}/tools/content/make_data_pack.cpp)
target_link_libraries(make_data_pack PRIVATE wq_content)
set(WQ_PACK_FILES)
foreach(archive POL POLMDB TEX TEXBMR MOT CAM EVT COLI SYS)
  list(APPEND WQ_PACK_FILES ${WQ_GAME_FOLDER}/${archive}.HAB)
endforeach()
add_custom_command(OUTPUT ${WQ_PACK_FILES}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1 $<TARGET_FILE:make_data_pack> ${WQ_GAME_FOLDER}
  DEPENDS make_data_pack
  COMMENT "Writing the game's data pack")
# The SOUND folder beside them: every effect, piece of music and voice that the game's sound
# tables name, synthesised, rendered by FluidSynth and encoded by ffmpeg, or spoken by espeak-ng
# (tools/content/make_sound_pack.cpp; a couple of minutes). The stamp stands for the folder: it
# is written again only when the program, and so its tables, scores or generators, changed.
add_executable(make_sound_pack ${WQ_SOURCE_ROOT}/tools/content/make_sound_pack.cpp)
target_link_libraries(make_sound_pack PRIVATE wq_content)
set(WQ_SOUND_STAMP ${CMAKE_BINARY_DIR}/sound_pack.stamp)
add_custom_command(OUTPUT ${WQ_SOUND_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1
    $<TARGET_FILE:make_sound_pack> ${WQ_GAME_FOLDER}/SOUND ${WQ_SOUND_STAMP}
  DEPENDS make_sound_pack
  COMMENT "Writing the game's sound files")
# The two are written side by side: nothing native reads the sound files but their own test
# (the native sound layer has no device), so neither the pack nor the tests that read it wait
# for minutes of rendering.
add_custom_target(sound_pack ALL DEPENDS ${WQ_SOUND_STAMP})
add_custom_target(data_pack ALL DEPENDS ${WQ_PACK_FILES})
# The sound files' test reads the folder.
if(TARGET native_src_sound_pack_files_test)
  target_compile_definitions(native_src_sound_pack_files_test PRIVATE WQ_GAME_FOLDER="${WQ_GAME_FOLDER}")
  add_dependencies(native_src_sound_pack_files_test sound_pack)
endif()
# The frame mark table (src/framework/camera/frame_mark_table.h, kept in the tree because the
# Windows build reads it too) is written from the pack's camera paths by this target; its test
# fails while the header and the paths disagree.
add_executable(make_frame_mark_table ${WQ_SOURCE_ROOT}/tools/content/make_frame_mark_table.cpp)
target_link_libraries(make_frame_mark_table PRIVATE wq_content)
add_custom_target(frame_mark_table
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=1 $<TARGET_FILE:make_frame_mark_table>
    ${WQ_SOURCE_ROOT}/src/framework/camera/frame_mark_table.h
  DEPENDS make_frame_mark_table
  COMMENT "Writing the frame mark table from the camera paths")
# The headless session (tests/src/runner/game_session.h) is compiled once, here, rather than
# inline in each of the sixty-odd programs that run the game headless: the runs under
# tests/src/runner/ and any other test that includes the runner.
add_library(wq_game_session STATIC ${WQ_SOURCE_ROOT}/tests/src/runner/game_session.cpp)
target_link_libraries(wq_game_session PUBLIC wq_content)
# Optimised, still under the sanitizers: recording and digesting every draw call and vertex was
# half of a headless run's time unoptimised, more than the game's own update.
target_compile_options(wq_game_session PRIVATE -O2)
file(GLOB_RECURSE WQ_GAME_TESTS CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/tests/src/*_test.cpp)
foreach(t IN LISTS WQ_GAME_TESTS)
  get_filename_component(name ${t} NAME_WE)
  if(NOT TARGET native_src_${name})
    continue()
  endif()
  # Any of them may draw content, directly or through a fixture.
  target_link_libraries(native_src_${name} PRIVATE wq_content)
  set(runs_game FALSE)
  if(t MATCHES "/tests/src/runner/")
    set(runs_game TRUE)
  else()
    file(STRINGS ${t} runner_include REGEX "#include \"(.*/)?(game_runner|game_session)\\.h\"")
    if(runner_include)
      set(runs_game TRUE)
    endif()
  endif()
  if(runs_game)
    target_link_libraries(native_src_${name} PRIVATE wq_game_session)
  endif()
endforeach()

# The headless game runs (tests/src/runner/game_runner.h) and the tests of the pack's own
# content read that pack rather than drawing it again: the game's tests find it through
# WQ_GAME_FOLDER and build it first.
file(GLOB_RECURSE WQ_PACK_TESTS CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/tests/src/*_test.cpp)
foreach(t IN LISTS WQ_PACK_TESTS)
  get_filename_component(name ${t} NAME_WE)
  if(TARGET native_src_${name})
    target_compile_definitions(native_src_${name} PRIVATE WQ_GAME_FOLDER="${WQ_GAME_FOLDER}")
    add_dependencies(native_src_${name} data_pack)
  endif()
endforeach()

include(ExternalProject)
ExternalProject_Add(benchmarks
  SOURCE_DIR ${WQ_SOURCE_ROOT}
  BINARY_DIR ${CMAKE_BINARY_DIR}/benchmarks
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DWQ_BENCHMARKS=ON -DCMAKE_BUILD_TYPE=Release -DWQ_GAME_FOLDER=${WQ_GAME_FOLDER}
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  EXCLUDE_FROM_ALL ON)
add_dependencies(benchmarks data_pack)

# The Windows build, configured and built with the mingw-w64 toolchain on every build.
set(WQ_WINDOWS_BINARY_DIR ${CMAKE_BINARY_DIR}/windows)
ExternalProject_Add(windows
  SOURCE_DIR ${WQ_SOURCE_ROOT}
  BINARY_DIR ${WQ_WINDOWS_BINARY_DIR}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS
    -DCMAKE_TOOLCHAIN_FILE=${WQ_SOURCE_ROOT}/cmake/mingw-w64-x86_64.cmake
    -DCMAKE_BUILD_TYPE=RelWithDebInfo
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_BUILD ON
  STEP_TARGETS configure)

# What the run command needs and nothing more (tools/run.sh): the data pack and the Windows
# build's `game` target (the engine DLLs and the programs), none of the tests.
add_custom_target(game
  COMMAND ${CMAKE_COMMAND} --build ${WQ_WINDOWS_BINARY_DIR} --target game
  USES_TERMINAL)
add_dependencies(game windows-configure data_pack sound_pack)

# The run command started twice leaves the first game running. It runs in a Wine prefix and on
# an Xvfb of its own, so it needs neither the test rig nor a turn alone.
add_test(NAME wine.rig.run_twice
  COMMAND ${WQ_SOURCE_ROOT}/tests/rig/run_twice_test.sh ${WQ_WINDOWS_BINARY_DIR}/run-twice-rig ${CMAKE_BINARY_DIR})
set_tests_properties(wine.rig.run_twice PROPERTIES TIMEOUT 400)

# The run command's game has no time limit unless one is asked for; a run its limit ends says
# so. Stand-ins for Wine: no prefix, no display.
add_test(NAME rig.run_limit
  COMMAND ${WQ_SOURCE_ROOT}/tests/rig/run_limit_test.sh ${CMAKE_BINARY_DIR}/run-limit-test)
set_tests_properties(rig.run_limit PROPERTIES TIMEOUT 120)

# The test rig starts again after a stop whatever the last run left running; a rig of its own.
add_test(NAME wine.rig.restart
  COMMAND ${WQ_SOURCE_ROOT}/tests/rig/rig_restart_test.sh ${WQ_WINDOWS_BINARY_DIR}/rig-restart-rig)
set_tests_properties(wine.rig.restart PROPERTIES TIMEOUT 300)

# One CTest run lists the native tests and the Windows tests together.
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${WQ_WINDOWS_BINARY_DIR}/CTestTestfile.cmake)
include(${WQ_SOURCE_ROOT}/cmake/fuzz.cmake)
