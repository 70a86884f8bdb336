# Qt 6 for the desktop program: Debian's packages natively; for Windows the static Qt that
# scripts/build-windows-qt.sh cross-builds, with Debian's native Qt tools (moc, rcc, uic, lrelease).
# Sets KIV_HAVE_QT when Qt was found.
set(KIV_QT_COMPONENTS Core Gui Widgets Network)

if(CMAKE_CROSSCOMPILING AND WIN32)
  option(KIV_WINDOWS_APP "Build the desktop program for Windows" ON)
  if(NOT KIV_WINDOWS_APP)
    set(KIV_HAVE_QT OFF)
    return()
  endif()
  if(DEFINED ENV{KIVREL_QT_WINDOWS})
    set(_kiv_qt_default "$ENV{KIVREL_QT_WINDOWS}")
  elseif(DEFINED ENV{XDG_CACHE_HOME})
    set(_kiv_qt_default "$ENV{XDG_CACHE_HOME}/kivrel/qt6-windows")
  else()
    set(_kiv_qt_default "$ENV{HOME}/.cache/kivrel/qt6-windows")
  endif()
  set(KIV_QT_WINDOWS "${_kiv_qt_default}" CACHE PATH "Prefix of the cross-built Qt for Windows")
  if(NOT EXISTS "${KIV_QT_WINDOWS}/.kivrel-qt-stamp")
    message(WARNING "No Qt for Windows in ${KIV_QT_WINDOWS} (run scripts/build-windows-qt.sh): "
                    "the desktop program is left out of this build")
    set(KIV_HAVE_QT OFF)
    return()
  endif()
  set(QT_HOST_PATH /usr CACHE PATH "Host Qt of the cross build")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "Host Qt's CMake packages")
  list(APPEND CMAKE_FIND_ROOT_PATH "${KIV_QT_WINDOWS}")
  list(APPEND CMAKE_PREFIX_PATH "${KIV_QT_WINDOWS}")
endif()

# The host's rcc compresses with zstd, which the Windows Qt cannot read.
set(KIV_RCC_OPTIONS)
if(CMAKE_CROSSCOMPILING)
  set(KIV_RCC_OPTIONS --no-zstd)
endif()
set(CMAKE_AUTORCC_OPTIONS ${KIV_RCC_OPTIONS})

find_package(Qt6 6.4 REQUIRED COMPONENTS ${KIV_QT_COMPONENTS} Test)
set(KIV_HAVE_QT ON)

# lrelease runs on the build machine in both builds.
find_program(KIV_LRELEASE NAMES lrelease PATHS /usr/lib/qt6/bin NO_CMAKE_FIND_ROOT_PATH REQUIRED)
