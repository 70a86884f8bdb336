kivrel_add_qt_test(startup_modes_test
  SOURCES startup/startup_modes_test.cpp startup/startup_support.cpp
          window/archive_fixtures.cpp ../core/alz/alz_writer.cpp ../core/engine/fixture_writers.cpp
  LIBS kiv::zlib kiv::bz2)
# The Windows engine is loaded only from beside the program.
kiv_place_engine(startup_modes_test)

kivrel_add_qt_test(startup_process_test
  SOURCES startup/startup_process_test.cpp startup/startup_support.cpp startup/process_driver.cpp
          associations/registry_tree.cpp
          window/archive_fixtures.cpp ../core/alz/alz_writer.cpp ../core/engine/fixture_writers.cpp
  LIBS kiv::zlib kiv::bz2
  TIMEOUT 600)
target_compile_definitions(startup_process_test PRIVATE KIVREL_PROGRAM="$<TARGET_FILE:Kivrel>")
add_dependencies(startup_process_test Kivrel)
kiv_place_engine(startup_process_test)
