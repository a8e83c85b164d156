# Cross-builds for 64-bit arm Linux with Debian's cross compiler; the results run under
# qemu-aarch64 with the cross compiler's libraries as the target's root.
#   KURVIX_CROSS_DEPS   prefixes of the libraries built for the target (GoogleTest, zlib, libpng;
#                       the worksheet's, scripts/cross/text-libs.sh)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

set(kurvix_target_root /usr/aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${kurvix_target_root} ${KURVIX_CROSS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# pkg-config finds only the target's own libraries (the worksheet's Cairo, FreeType and HarfBuzz
# among KURVIX_CROSS_DEPS): the host's would give a worksheet program that cannot be linked.
set(kurvix_pkg_config_dirs ${kurvix_target_root}/lib/pkgconfig)
foreach(deps IN LISTS KURVIX_CROSS_DEPS)
  list(APPEND kurvix_pkg_config_dirs ${deps}/lib/pkgconfig)
endforeach()
string(REPLACE ";" ":" kurvix_pkg_config_dirs "${kurvix_pkg_config_dirs}")
set(ENV{PKG_CONFIG_LIBDIR} "${kurvix_pkg_config_dirs}")
set(ENV{PKG_CONFIG_PATH} "")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KURVIX_CROSS_DEPS)

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${kurvix_target_root})
# Tests are listed when ctest runs, not at every link: each listing starts the emulator.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
