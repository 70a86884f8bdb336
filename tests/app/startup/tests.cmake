kivrel_add_qt_test(startup_modes_test
  SOURCES startup/startup_modes_test.cpp window/modal_answerer.cpp window/archive_fixtures.cpp
          ../core/alz/alz_writer.cpp ../core/engine/fixture_writers.cpp
  LIBS kiv::zlib kiv::bz2)
# The Windows engine is loaded only from beside the program.
kiv_place_engine(startup_modes_test)
