# Cross-builds for 64-bit arm Linux with Debian's cross compiler; the results run under
# qemu-aarch64 with the cross compiler's libraries as the target's root.
#   KURVIX_CROSS_DEPS   prefix of the libraries built for the target (GoogleTest, zlib, libpng)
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
# pkg-config finds only the target's own libraries: the host's Cairo and Pango, say, would give a
# worksheet program that cannot be linked.
set(ENV{PKG_CONFIG_LIBDIR} ${kurvix_target_root}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${kurvix_target_root})
# Tests are listed when ctest runs, not at every link: each listing starts the emulator.
set(CMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE PRE_TEST)
