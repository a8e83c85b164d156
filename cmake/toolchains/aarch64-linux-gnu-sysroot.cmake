# The desktop program and all its tests for 64-bit arm Linux: Debian's cross compiler against a
# root of Debian's arm64 packages (scripts/cross/arm64-sysroot.sh); the results run under
# qemu-aarch64 with that root.
#   KURVIX_ARM64_SYSROOT   the root of arm64 packages
#   KURVIX_ARM64_TEXT_LIBS the worksheet's libraries (scripts/cross/text-libs.sh arm64), copied
#                          into the root under the same path
include(${CMAKE_CURRENT_LIST_DIR}/aarch64-linux-gnu.cmake)

if(NOT KURVIX_ARM64_SYSROOT OR NOT EXISTS "${KURVIX_ARM64_SYSROOT}/usr/include")
  message(FATAL_ERROR "KURVIX_ARM64_SYSROOT must name a root of arm64 packages")
endif()
set(CMAKE_SYSROOT ${KURVIX_ARM64_SYSROOT})
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(CMAKE_FIND_ROOT_PATH ${KURVIX_ARM64_SYSROOT})
# Checks of the compiler build small projects with this file again: they need the root too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KURVIX_ARM64_SYSROOT KURVIX_ARM64_TEXT_LIBS)

# moc, rcc and uic are the host's, of the same Qt version as the root's libraries.
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu/cmake)

# pkg-config reads the root's files and leaves out its system folders, so that they do not come
# ahead of the compiler's own (the C++ library's headers include the C library's in order).
# The worksheet's own libraries come first.
set(ENV{PKG_CONFIG_LIBDIR}
    ${KURVIX_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/pkgconfig:${KURVIX_ARM64_SYSROOT}/usr/share/pkgconfig)
if(KURVIX_ARM64_TEXT_LIBS)
  set(ENV{PKG_CONFIG_LIBDIR}
      "${KURVIX_ARM64_SYSROOT}${KURVIX_ARM64_TEXT_LIBS}/lib/pkgconfig:$ENV{PKG_CONFIG_LIBDIR}")
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} ${KURVIX_ARM64_SYSROOT})
set(ENV{PKG_CONFIG_SYSTEM_INCLUDE_PATH} /usr/include)
set(ENV{PKG_CONFIG_SYSTEM_LIBRARY_PATH} /usr/lib/aarch64-linux-gnu:/usr/lib:/lib/aarch64-linux-gnu:/lib)

# Qt looks for its plugins by the path it was built with; under the emulator that path is the
# host's.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64 -L ${KURVIX_ARM64_SYSROOT}
    -E QT_PLUGIN_PATH=${KURVIX_ARM64_SYSROOT}/usr/lib/aarch64-linux-gnu/qt6/plugins)
