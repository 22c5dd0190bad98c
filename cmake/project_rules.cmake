# Shared helpers of both builds.

set(WQ_SOURCE_ROOT ${CMAKE_CURRENT_SOURCE_DIR})
include(${WQ_SOURCE_ROOT}/cmake/compiler_cache.cmake)

# Floats must not depend on the build: no fast-math anywhere, strict IEEE on both targets.
add_compile_options(-Wall -Wextra -fno-fast-math -ffp-contract=off)

# Sources of an engine library or the game are split by name: files ending in _win32.cpp
# (or another platform suffix) talk to the platform and build only for Windows; files
# ending in _native.cpp stand in for them in the native build; every other .cpp is pure
# and is compiled for both.
#
# An area may keep its modules in sub-folders (the game: one folder per subsystem); sources
# are collected from all of them.
function(wq_collect_sources dir out_pure out_platform)
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/${dir}/*.cpp)
  set(pure)
  set(platform)
  foreach(f IN LISTS all)
    if(f MATCHES "_(win32|d3d8|d3d9|dinput8|dsound8|dshow|fdi)\\.cpp$")
      list(APPEND platform ${f})
    elseif(f MATCHES "_native\\.cpp$")
      if(NOT CMAKE_CROSSCOMPILING)
        list(APPEND pure ${f})
      endif()
    else()
      list(APPEND pure ${f})
    endif()
  endforeach()
  set(${out_pure} ${pure} PARENT_SCOPE)
  set(${out_platform} ${platform} PARENT_SCOPE)
endfunction()

# Test programs: tests/<area>/<name>_test.cpp are pure, tests/<area>/<name>_wine_test.cpp
# need Windows and run only under Wine. Sub-folders of tests/<area> are searched too.
#
# Every pure test is built once, natively under the sanitizers, where a fault shows best.
# A pure test named <name>_abi_test.cpp is also built for Windows and run under Wine: its
# point is what must be the same bytes or bits in both builds or what only the Windows build
# does (float results recorded once, records as 64-bit Windows lays them out on disk,
# sealed save images, the kernel's Windows file host, BCrypt). A Windows build of every
# other pure test would mostly test the same logic again for the price of a second compile.
function(wq_collect_tests area out_pure out_wine)
  file(GLOB_RECURSE pure CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/tests/${area}/*_test.cpp)
  file(GLOB_RECURSE wine CONFIGURE_DEPENDS ${WQ_SOURCE_ROOT}/tests/${area}/*_wine_test.cpp)
  if(wine)
    list(REMOVE_ITEM pure ${wine})
  endif()
  set(${out_pure} ${pure} PARENT_SCOPE)
  set(${out_wine} ${wine} PARENT_SCOPE)
endfunction()

include(${WQ_SOURCE_ROOT}/cmake/area_folders.cmake)

# The test programs' own sources carry line tables and function names only: enough for every
# sanitizer report, failure and backtrace to name its file and line, while the code they test
# keeps its full debug information. Full information for the several hundred test sources was a
# large share of the build's time.
set(WQ_TEST_DEBUG_INFO -g1)

# GoogleTest from the source Debian installs, built with the current compiler.
function(wq_add_googletest)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  # Shared on the host: some three hundred sanitized test programs would otherwise each carry
  # their own instrumented copy (several megabytes apiece). The Windows tests keep it static, so
  # each runs under Wine from its own folder with nothing beside it.
  if(NOT CMAKE_CROSSCOMPILING)
    set(BUILD_SHARED_LIBS ON)
    # Its own minimum version would otherwise have option() drop the variable above.
    set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
  endif()
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endfunction()
