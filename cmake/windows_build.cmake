# Windows build: the engine DLLs, the programs, and the test programs run under Wine.

set(WQ_RIG_DIR ${CMAKE_BINARY_DIR}/wine-rig)
set(CMAKE_CROSSCOMPILING_EMULATOR ${WQ_SOURCE_ROOT}/tools/wine-run.sh --rig ${WQ_RIG_DIR})
add_compile_definitions(WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)

wq_add_googletest()

# The rig is started once for the whole test run and stopped after it, so tests running
# in parallel share one Xvfb and one wineserver.
add_test(NAME wine.rig.start COMMAND ${WQ_SOURCE_ROOT}/tools/wine-rig.sh start ${WQ_RIG_DIR})
add_test(NAME wine.rig.stop COMMAND ${WQ_SOURCE_ROOT}/tools/wine-rig.sh stop ${WQ_RIG_DIR})
set_tests_properties(wine.rig.start PROPERTIES FIXTURES_SETUP wine_rig TIMEOUT 600)
set_tests_properties(wine.rig.stop PROPERTIES FIXTURES_CLEANUP wine_rig TIMEOUT 120)

function(wq_wine_test name exe)
  add_test(NAME ${name} COMMAND ${exe})
  set_tests_properties(${name} PROPERTIES TIMEOUT 300 FIXTURES_REQUIRED wine_rig
    ENVIRONMENT "WQ_RIG_SHARED=1")
endfunction()

# A Wine test program whose tests together run long, run as pieces: one CTest entry for each
# GoogleTest filter (GTEST_FILTER, which Wine passes on), so that no entry nears a minute on
# an idle core and a loaded rig stays far from the limit. Each piece is "suffix=filter"; the
# first keeps the program's test name, the others are NAME.suffix, and every piece takes the
# properties the program's test was given. Call once the test's properties are set.
function(wq_wine_test_pieces name exe)
  if(NOT TEST ${name})
    return()
  endif()
  # The pieces of one program never run side by side, as its tests never did.
  set(copied RESOURCE_LOCK ${name})
  foreach(property TIMEOUT RUN_SERIAL FIXTURES_REQUIRED)
    get_test_property(${name} ${property} value)
    if(value)
      list(APPEND copied ${property} "${value}")
    endif()
  endforeach()
  get_test_property(${name} ENVIRONMENT environment)
  if(NOT environment)
    set(environment)
  endif()
  set(first TRUE)
  foreach(piece IN LISTS ARGN)
    string(FIND "${piece}" "=" at)
    string(SUBSTRING "${piece}" 0 ${at} suffix)
    math(EXPR from "${at} + 1")
    string(SUBSTRING "${piece}" ${from} -1 filter)
    if(first)
      set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment};GTEST_FILTER=${filter}"
        RESOURCE_LOCK ${name})
      set(first FALSE)
    else()
      add_test(NAME ${name}.${suffix} COMMAND ${exe})
      set_tests_properties(${name}.${suffix} PROPERTIES ${copied})
      set_tests_properties(${name}.${suffix} PROPERTIES ENVIRONMENT "${environment};GTEST_FILTER=${filter}")
    endif()
  endforeach()
endfunction()

# An engine library: <dir>/*.cpp, <dir>/<dir>.def for the ordinals, <dir>/<dir>.rc.
function(wq_engine_library dir output_name)
  wq_collect_sources(${dir} pure platform)
  set(target wq_${dir})
  add_library(${target}_pure STATIC ${pure})
  wq_area_include_dirs(${dir} area_dirs)
  target_include_directories(${target}_pure PUBLIC ${WQ_SOURCE_ROOT}/include ${area_dirs})
  set(extra)
  if(EXISTS ${WQ_SOURCE_ROOT}/${dir}/${dir}.rc)
    list(APPEND extra ${WQ_SOURCE_ROOT}/${dir}/${dir}.rc)
  endif()
  add_library(${target} SHARED ${platform} ${WQ_SOURCE_ROOT}/${dir}/${dir}.def ${extra})
  target_link_libraries(${target} PRIVATE ${target}_pure)
  target_include_directories(${target} PUBLIC ${WQ_SOURCE_ROOT}/include PRIVATE ${area_dirs})
  # The whole pure library goes into the DLL, so the .def can export from any of it.
  target_link_options(${target} PRIVATE -Wl,--whole-archive $<TARGET_FILE:${target}_pure> -Wl,--no-whole-archive)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${output_name} PREFIX "" IMPORT_PREFIX "lib"
    IMPORT_SUFFIX ".dll.a")
endfunction()

# Test programs of an area: the pure tests named *_abi_test (see wq_collect_tests) link the
# area's pure library, Wine tests the DLL.
function(wq_windows_tests area)
  wq_collect_tests(${area} tests wine_tests)
  list(FILTER tests INCLUDE REGEX "_abi_test\\.cpp$")
  wq_area_include_dirs(${area} area_dirs)
  foreach(t IN LISTS tests)
    get_filename_component(name ${t} NAME_WE)
    add_executable(win_${area}_${name} ${t})
    target_compile_options(win_${area}_${name} PRIVATE ${WQ_TEST_DEBUG_INFO})
    target_link_libraries(win_${area}_${name} PRIVATE wq_${area}_pure GTest::gtest_main GTest::gmock ${ARGN})
    target_include_directories(win_${area}_${name} PRIVATE ${WQ_SOURCE_ROOT}/tests)
    wq_wine_test(wine.${area}.${name} win_${area}_${name})
  endforeach()
  # Inner tests (NAME_inner_wine_test.cpp) reach the library's internals: they link the
  # area's platform sources into the test program instead of loading its DLL. The sources are
  # compiled once, for all the area's inner tests.
  set(inner_tests ${wine_tests})
  list(FILTER inner_tests INCLUDE REGEX "_inner_wine_test\\.cpp$")
  if(inner_tests)
    list(REMOVE_ITEM wine_tests ${inner_tests})
    wq_collect_sources(${area} unused_pure platform)
    add_library(wq_${area}_inner_objects OBJECT ${platform})
    target_link_libraries(wq_${area}_inner_objects PRIVATE wq_${area}_pure ${ARGN})
    target_include_directories(wq_${area}_inner_objects PRIVATE ${area_dirs})
  endif()
  foreach(t IN LISTS inner_tests)
    get_filename_component(name ${t} NAME_WE)
    add_executable(win_${area}_${name} ${t} $<TARGET_OBJECTS:wq_${area}_inner_objects>)
    target_compile_options(win_${area}_${name} PRIVATE ${WQ_TEST_DEBUG_INFO})
    target_link_libraries(win_${area}_${name} PRIVATE wq_${area}_pure GTest::gtest_main GTest::gmock ${ARGN})
    target_include_directories(win_${area}_${name} PRIVATE ${WQ_SOURCE_ROOT}/tests ${area_dirs})
    wq_wine_test(wine.${area}.${name} win_${area}_${name})
  endforeach()
  # Wine tests link the area's DLL when it has one, else its pure library.
  set(under_test wq_${area}_pure)
  if(TARGET wq_${area})
    set(under_test wq_${area})
  endif()
  foreach(t IN LISTS wine_tests)
    get_filename_component(name ${t} NAME_WE)
    add_executable(win_${area}_${name} ${t})
    target_compile_options(win_${area}_${name} PRIVATE ${WQ_TEST_DEBUG_INFO})
    target_link_libraries(win_${area}_${name} PRIVATE ${under_test} GTest::gtest_main GTest::gmock ${ARGN})
    target_include_directories(win_${area}_${name} PRIVATE ${WQ_SOURCE_ROOT}/tests ${area_dirs})
    wq_wine_test(wine.${area}.${name} win_${area}_${name})
  endforeach()
endfunction()

# Game code that needs no platform, as a static library the game and its tests link.
function(wq_pure_area area)
  wq_collect_sources(${area} pure platform)
  if(NOT pure)
    return()
  endif()
  add_library(wq_${area}_pure STATIC ${pure})
  wq_area_include_dirs(${area} area_dirs)
  target_include_directories(wq_${area}_pure PUBLIC ${WQ_SOURCE_ROOT}/include ${area_dirs})
endfunction()

function(wq_area_has_sources area out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/${area}/*.cpp)
  if(found)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

wq_engine_library(kernel WQL-Kernel-2.2)
target_link_libraries(wq_kernel PRIVATE winmm shell32 user32 gdi32 version)
wq_windows_tests(kernel winmm user32)

wq_area_has_sources(math has_math)
if(has_math)
  wq_engine_library(math WQL-Mathematics-2.2)
  target_link_libraries(wq_math_pure PUBLIC wq_kernel)
  target_link_libraries(wq_math PRIVATE wq_kernel)
  wq_windows_tests(math wq_kernel)
endif()

wq_area_has_sources(peripheral has_peripheral)
if(has_peripheral)
  wq_engine_library(peripheral WQL-Peripheral-2.2)
  target_link_libraries(wq_peripheral PRIVATE wq_kernel dinput8 dxguid user32)
  wq_windows_tests(peripheral wq_kernel user32)
  # Typed keys go to the focused window: no other test may open windows meanwhile.
  set_tests_properties(wine.peripheral.keyboard_wine_test PROPERTIES RUN_SERIAL TRUE)
endif()

wq_area_has_sources(sound has_sound)
if(has_sound)
  wq_engine_library(sound WQL-Sound-2.2)
  target_link_libraries(wq_sound_pure PUBLIC wq_kernel)
  target_link_libraries(wq_sound PRIVATE wq_kernel dsound dxguid winmm user32)
  wq_windows_tests(sound wq_kernel user32)
  # A decoder plug-in for the Wine tests, beside the sound DLL where the library looks.
  add_library(test_plugin MODULE ${WQ_SOURCE_ROOT}/tests/sound/test_plugin_win32.cpp)
  target_include_directories(test_plugin PRIVATE ${WQ_SOURCE_ROOT}/include ${WQ_SOURCE_ROOT}/sound)
  set_target_properties(test_plugin PROPERTIES OUTPUT_NAME wqtest PREFIX "" SUFFIX ".hso")
  add_dependencies(win_sound_sound_wine_test test_plugin)
endif()

wq_area_has_sources(draw has_draw)
if(has_draw)
  wq_engine_library(draw WQL-Draw-2.2)
  target_link_libraries(wq_draw_pure PUBLIC wq_kernel wq_math)
  target_link_libraries(wq_draw PRIVATE wq_kernel wq_math user32 gdi32)
  wq_windows_tests(draw wq_kernel wq_math user32 gdi32)
  # A full-screen window covers the shared X screen: it runs with no other test beside it.
  set_tests_properties(wine.draw.fullscreen_wine_test PROPERTIES RUN_SERIAL TRUE)
  # The paint test reads the window's pixels off the shared X screen, which other tests'
  # windows may cover.
  set_tests_properties(wine.draw.device_wine_test PROPERTIES RUN_SERIAL TRUE)
endif()

wq_area_has_sources(installer has_installer)
if(has_installer)
  include(${WQ_SOURCE_ROOT}/cmake/installer.cmake)
endif()

wq_area_has_sources(src has_game)
if(has_game)
  wq_pure_area(src)
  # The game calls the engine libraries through their DLLs.
  target_link_libraries(wq_src_pure PUBLIC wq_kernel wq_math wq_draw wq_peripheral wq_sound)
  # Windows sources that call only the system and the engine libraries (the save seal's
  # BCrypt, the save files, the sound layer's DirectSound and DirectShow, the renderer's
  # draw-library calls) sit under the pure
  # library, so pure code reaches them by name and its tests link as the program does.
  set(WQ_GAME_SERVICE_SOURCES)
  foreach(f save_crypto_bcrypt_win32 save_files_win32 sound_layer_dsound8 sound_music_dshow render_calls_d3d8)
    file(GLOB_RECURSE found ${WQ_SOURCE_ROOT}/src/framework/${f}.cpp)
    list(APPEND WQ_GAME_SERVICE_SOURCES ${found})
  endforeach()
  # The clone mode's settings sections open the INI file through the kernel's profiles.
  list(APPEND WQ_GAME_SERVICE_SOURCES ${WQ_SOURCE_ROOT}/src/frontend/versus/clone_ini_file_win32.cpp)
  if(WQ_GAME_SERVICE_SOURCES)
    add_library(wq_src_services STATIC ${WQ_GAME_SERVICE_SOURCES})
    wq_area_include_dirs(src service_dirs)
    target_include_directories(wq_src_services PUBLIC ${WQ_SOURCE_ROOT}/include ${service_dirs})
    target_link_libraries(wq_src_services PUBLIC wq_kernel wq_math wq_draw bcrypt dsound dxguid winmm ole32 oleaut32 strmiids uuid)
    target_link_libraries(wq_src_pure PUBLIC wq_src_services)
    # The renderer's table names the picture converter of the pure library: the two static
    # libraries need each other, and CMake repeats them on the link line.
    target_link_libraries(wq_src_services PUBLIC wq_src_pure)
  endif()
  # The platform libraries of the game's Windows sources: DirectInput for the keyboard, COM,
  # Direct3D 9 for the display survey, the shell's special folders, the save seal's BCrypt,
  # DirectSound, the multimedia timer's library and DirectShow for the sound layer.
  set(WQ_GAME_PLATFORM_LIBS dinput8 dxguid ole32 user32 d3d9 shell32 bcrypt dsound winmm oleaut32 strmiids uuid)
  # Inner tests compile the game's platform sources in.
  wq_windows_tests(src ${WQ_GAME_PLATFORM_LIBS})
  # The game program: its platform sources, and the pure library whole, so that every module
  # and stand-in is there whichever the platform sources name.
  wq_collect_sources(src game_pure game_platform)
  add_executable(KaVXJDoroz WIN32 ${game_platform})
  wq_area_include_dirs(src game_dirs)
  target_include_directories(KaVXJDoroz PRIVATE ${game_dirs})
  target_link_libraries(KaVXJDoroz PRIVATE wq_src_pure wq_kernel wq_math wq_draw wq_peripheral wq_sound
    ${WQ_GAME_PLATFORM_LIBS})
  target_link_options(KaVXJDoroz PRIVATE -Wl,--whole-archive $<TARGET_FILE:wq_src_pure> -Wl,--no-whole-archive)
  # The game's own Wine tests start the program beside them (the data pack comes from the
  # native build). It holds a global single-instance mutex and takes the keyboard focus, so
  # they run alone. They are the tests that include tests/src/framework/game_process_win32.h.
  file(GLOB game_wine_sources ${WQ_SOURCE_ROOT}/tests/src/*/*_wine_test.cpp)
  set(game_tests)
  foreach(source IN LISTS game_wine_sources)
    file(STRINGS ${source} starts_game REGEX "#include \"(.*/)?game_process_win32\\.h\"")
    if(starts_game)
      get_filename_component(name ${source} NAME_WE)
      list(APPEND game_tests ${name})
    endif()
  endforeach()
  foreach(game_test IN LISTS game_tests)
    if(TARGET win_src_${game_test})
      add_dependencies(win_src_${game_test} KaVXJDoroz)
      set_tests_properties(wine.src.${game_test} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
  # Tests that read their window's pixels back from the shared screen, or type into the
  # focused window, run with no other test opening windows beside them.
  foreach(screen_test pictures_wine_test keyboard_device_inner_wine_test figure_walk_inner_wine_test
          zombie_walk_inner_wine_test figure_looks_inner_wine_test orb_boss_looks_inner_wine_test enemy_b_looks_inner_wine_test
          mounted_boss_looks_inner_wine_test stage_rig_looks_inner_wine_test creatures_looks_inner_wine_test
          placed_variants_looks_inner_wine_test
          model_bank_inner_wine_test camera_corridor_inner_wine_test text_font_wine_test
          extra_life_models_wine_test
          banner_pictures_wine_test name_entry_pictures_wine_test pause_pictures_wine_test
          menu_panels_wine_test options_wine_test rank_screens_wine_test rank_widgets_wine_test
          rank_chart_wine_test hud_digits_wine_test)
    if(TARGET win_src_${screen_test})
      set_tests_properties(wine.src.${screen_test} PROPERTIES RUN_SERIAL TRUE)
    endif()
  endforeach()
endif()

# The long Wine programs, in pieces of a few tests each.
wq_wine_test_pieces(wine.installer.kelvex_wine_test win_installer_kelvex_wine_test
  "extract=Kelvex.ABareStub*:Kelvex.Extracts*:Kelvex.RunsTheSetup*"
  "setup=Kelvex.DoesNotWait*:Kelvex.TemporaryFolder*:Kelvex.InstallsAnInf*:Kelvex.ACrcMismatch*"
  "hostile=Kelvex.HostileEntry*")
wq_wine_test_pieces(wine.src.game_boot_wine_test win_src_game_boot_wine_test
  "boot=GameBoot.BootsToTheModeSelect*"
  "stage=GameBoot.EnterReachesTheStage*"
  "reset=GameBoot.TheResetSwitch*"
  "missing=GameBoot.AMissingArchive*")
# The front end's second run reads the name the first run saved: it runs after it.
wq_wine_test_pieces(wine.src.front_end_wine_test win_src_front_end_wine_test
  "first_run=FrontEnd.ANameEnteredAfterStage0IsSaved*"
  "restart=FrontEnd.TheSavedNameShowsInTheRankings*")
if(TEST wine.src.front_end_wine_test.restart)
  set_tests_properties(wine.src.front_end_wine_test PROPERTIES FIXTURES_SETUP front_end_saved_name)
  set_tests_properties(wine.src.front_end_wine_test.restart PROPERTIES FIXTURES_REQUIRED "wine_rig;front_end_saved_name")
endif()
wq_wine_test_pieces(wine.src.typing_stage_wine_test win_src_typing_stage_wine_test
  "word=TypingStage.AWordOverTheFigure*"
  "pause=TypingStage.PauseDims*")

add_subdirectory(tools)

# The run command's set: the game and the engine demo (with the DLLs they load), no tests.
add_custom_target(game)
foreach(program KaVXJDoroz engine_demo)
  if(TARGET ${program})
    add_dependencies(game ${program})
  endif()
endforeach()

# Benchmark programs (not tests) that need Windows: tools/bench/*_win32_bench.cpp, built
# with Google Benchmark from the source that tools/setup.sh unpacks.
set(WQ_BENCHMARK_SOURCE /usr/local/src/google-benchmark)
if(EXISTS ${WQ_BENCHMARK_SOURCE}/CMakeLists.txt)
  set(BENCHMARK_ENABLE_TESTING OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_GTEST_TESTS OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_WERROR OFF CACHE BOOL "" FORCE)
  set(BENCHMARK_ENABLE_INSTALL OFF CACHE BOOL "" FORCE)
  add_subdirectory(${WQ_BENCHMARK_SOURCE} ${CMAKE_BINARY_DIR}/google-benchmark EXCLUDE_FROM_ALL SYSTEM)
  # Each benchmark links every engine library built so far.
  set(engine_libraries)
  foreach(lib wq_kernel wq_math wq_draw wq_peripheral wq_sound)
    if(TARGET ${lib})
      list(APPEND engine_libraries ${lib})
    endif()
  endforeach()
  # Not part of the default build (nor of the test command's): `--target benchmarks` here
  # builds them, as the native build's target of that name builds the native ones.
  add_custom_target(benchmarks)
  file(GLOB benches CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/tools/bench/*_win32_bench.cpp)
  foreach(b IN LISTS benches)
    get_filename_component(name ${b} NAME_WE)
    add_executable(${name} EXCLUDE_FROM_ALL ${b})
    add_dependencies(benchmarks ${name})
    target_link_libraries(${name} PRIVATE ${engine_libraries} benchmark::benchmark)
    # The game renderer's benchmark links the game's pure library.
    if(name MATCHES "^game_renderer" AND TARGET wq_src_pure)
      target_link_libraries(${name} PRIVATE wq_src_pure)
    endif()
  endforeach()
  # The start-up benchmark runs the game program beside it, with the game tests' helpers.
  if(TARGET game_startup_win32_bench AND TARGET KaVXJDoroz)
    target_link_libraries(game_startup_win32_bench PRIVATE shell32 user32)
    target_include_directories(game_startup_win32_bench PRIVATE ${WQ_SOURCE_ROOT}/tests ${WQ_SOURCE_ROOT}/tests/src/framework)
    add_dependencies(game_startup_win32_bench KaVXJDoroz)
  endif()
endif()
