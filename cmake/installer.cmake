# The self-extracting installer stub kelvex.exe, its tests, and the fixtures the Wine tests
# pack into real payloads: cabinets made by gcab (a Linux tool, so at build time), the stub
# stripped of its symbol table, and a tiny setup program that leaves a marker file.

wq_pure_area(installer)
wq_collect_sources(installer installer_pure installer_platform)

add_executable(kelvex WIN32 ${installer_platform} ${WQ_SOURCE_ROOT}/installer/kelvex.rc)
target_include_directories(kelvex PRIVATE ${WQ_SOURCE_ROOT}/installer)
target_link_libraries(kelvex PRIVATE wq_installer_pure comctl32 shell32 ole32 advapi32 user32)
set_target_properties(kelvex PROPERTIES OUTPUT_NAME kelvex)
# The manifest is read when the resources are compiled.
set_property(SOURCE ${WQ_SOURCE_ROOT}/installer/kelvex.rc APPEND PROPERTY OBJECT_DEPENDS
  ${WQ_SOURCE_ROOT}/installer/kelvex.manifest ${WQ_SOURCE_ROOT}/installer/resource.h)

# The setup program of the run tests: writes a marker file, optionally after a gate event.
add_executable(installer_setup_probe WIN32 ${WQ_SOURCE_ROOT}/tests/installer/setup_probe.cpp)

set(WQ_INSTALLER_FIXTURES ${CMAKE_BINARY_DIR}/installer_fixtures)
find_program(WQ_GCAB gcab REQUIRED)
add_custom_command(
  OUTPUT ${WQ_INSTALLER_FIXTURES}/kelvex_stub.exe
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WQ_INSTALLER_FIXTURES}
  COMMAND ${CMAKE_STRIP} -o ${WQ_INSTALLER_FIXTURES}/kelvex_stub.exe $<TARGET_FILE:kelvex>
  DEPENDS kelvex
  COMMENT "Stripping the installer stub for the payload tests")
add_custom_command(
  OUTPUT ${WQ_INSTALLER_FIXTURES}/mszip.cab ${WQ_INSTALLER_FIXTURES}/stored.cab ${WQ_INSTALLER_FIXTURES}/run.cab
  COMMAND ${CMAKE_COMMAND} -E env TZ=UTC GCAB=${WQ_GCAB}
          ${WQ_SOURCE_ROOT}/tools/installer_fixtures.sh ${WQ_INSTALLER_FIXTURES} $<TARGET_FILE:installer_setup_probe>
  DEPENDS ${WQ_SOURCE_ROOT}/tools/installer_fixtures.sh installer_setup_probe
  COMMENT "Packing the installer test cabinets with gcab")
add_custom_target(installer_fixtures ALL DEPENDS
  ${WQ_INSTALLER_FIXTURES}/kelvex_stub.exe ${WQ_INSTALLER_FIXTURES}/mszip.cab
  ${WQ_INSTALLER_FIXTURES}/stored.cab ${WQ_INSTALLER_FIXTURES}/run.cab)

wq_windows_tests(installer user32 shell32 advapi32 comctl32 ole32)
if(TARGET win_installer_kelvex_wine_test)
  add_dependencies(win_installer_kelvex_wine_test installer_fixtures)
  # Wine shows the host's root as drive Z:.
  target_compile_definitions(win_installer_kelvex_wine_test PRIVATE
    KELVEX_FIXTURES="Z:${WQ_INSTALLER_FIXTURES}")
  # gcab wrote the entries' local times in UTC; the stub reads them back in the same zone.
  set_tests_properties(wine.installer.kelvex_wine_test PROPERTIES ENVIRONMENT "WQ_RIG_SHARED=1;TZ=UTC")
endif()
