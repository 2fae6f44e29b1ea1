# The Debian package: `cpack -G DEB` in a build tree (scripts/package-deb.sh
# builds one with Debian's own flags and checks it with lintian). It holds
# what `cmake --install` installs, under /usr.
set(GAUSS_MAINTAINER
    "Gaussova eliminační metoda developers <maintainers@users.noreply.c-seed-1189967d.example>")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME gauss4)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT ${GAUSS_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Gaussian elimination of four linear equations, step by step")
set(CPACK_PACKAGE_DESCRIPTION [=[
Two window programs, Kivo_Pro and Ternova, solve a system of four linear
equations in four unknowns by Gaussian elimination and show every stage in
one window: the system as entered, the system after forward elimination, the
solution and the determinant. Every digit shown is exactly reproducible, so
students can check their work by hand. The screen texts are Czech.

The batch tool gauss4 prints the same texts for many systems at once, read
as tab-separated text.]=])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; the fonts are
# loaded by name at run time, so they are named here: FreeSans for the
# window's controls (the programs carry a copy for a system without it, but
# the system's own is used where it is installed), DejaVu Sans for the
# message boxes.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-freefont-ttf, fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
