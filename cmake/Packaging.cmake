# `cpack -G DEB` in a build folder makes kurvix_<version>_<arch>.deb from the install rules;
# scripts/package-deb.sh builds it with the distribution's hardening flags.
set(CPACK_PACKAGE_NAME kurvix)
set(CPACK_PACKAGE_VENDOR "The Kurvix developers")
set(CPACK_PACKAGE_CONTACT "The Kurvix developers <team@kurvix.org>")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://kurvix.org/")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "draws parabolas, lines and ellipses on a coordinate grid")
set(CPACK_PACKAGE_DESCRIPTION
    "Kurvix draws the graphs of three school-mathematics figures on a fixed
coordinate grid: the parabola y = ax^2 + bx + c, the straight line y = ax + b
and the axis-parallel ellipse x^2/a^2 + y^2/b^2 = 1. Coefficients are typed
into small windows laid out as the formula itself, as decimal numbers or as
fractions; the real roots of a parabola are listed in an info window.

The package also holds kurvix-render, which draws the same pictures without a
display and writes them as PNG or SVG files, or as worksheets for paper in PNG,
SVG or PDF.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories in the package are 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the windows and the worksheets name (with the libraries shlibdeps finds).
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# X11 and offscreen come with Qt's GUI library; a Wayland session without XWayland needs this.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-wayland)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

include(CPack)
