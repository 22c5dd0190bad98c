# Compiler cache: when ccache is installed, every compile of every build (native, Windows,
# fuzz, benchmarks) goes through it. Its cache lives in the user's cache folder
# (~/.cache/ccache), so a clean clone or a new build folder compiles only what changed.
#
# Paths under the source root are handed to the compiler relative to the build folder
# (CCACHE_BASEDIR), and the debug information names the source root "." instead of where it
# is, so two clones in different places share cache entries.
find_program(WQ_CCACHE ccache)
if(WQ_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(WQ_COMPILER_LAUNCHER env CCACHE_BASEDIR=${WQ_SOURCE_ROOT} ${WQ_CCACHE})
  set(CMAKE_C_COMPILER_LAUNCHER ${WQ_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${WQ_COMPILER_LAUNCHER})
  add_compile_options(-fdebug-prefix-map=${WQ_SOURCE_ROOT}=.)
endif()
