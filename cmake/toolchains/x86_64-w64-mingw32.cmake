# Cross-builds for 64-bit Windows with MinGW-w64; the results run under Wine. The programs are
# linked statically so that they need no DLL beside them.
#   KURVIX_CROSS_DEPS   prefixes of the libraries built for the target (GoogleTest, zlib, libpng;
#                       the worksheet's, scripts/cross/text-libs.sh)
#   KURVIX_WINEPREFIX   Wine's folder for the runs (kept apart from the user's own)
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

# The POSIX thread model gives the standard library its threads and mutexes.
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${KURVIX_CROSS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config finds only the target's own libraries (the worksheet's Cairo, FreeType and HarfBuzz
# among KURVIX_CROSS_DEPS): the host's would give a worksheet program that cannot be linked.
set(kurvix_pkg_config_dirs /usr/x86_64-w64-mingw32/lib/pkgconfig)
foreach(deps IN LISTS KURVIX_CROSS_DEPS)
  list(APPEND kurvix_pkg_config_dirs ${deps}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" kurvix_pkg_config_dirs "${kurvix_pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${kurvix_pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KURVIX_CROSS_DEPS)

find_program(KURVIX_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(KURVIX_WINE64 NAMES wine64)
if(NOT KURVIX_WINEPREFIX)
  set(KURVIX_WINEPREFIX ${CMAKE_BINARY_DIR}/wine)
endif()
set(CMAKE_CROSSCOMPILING_EMULATOR env WINEPREFIX=${KURVIX_WINEPREFIX} WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml= ${KURVIX_WINE64})
# Tests are listed when ctest runs, not at every link: each listing starts Wine.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
