# Cross build for 64-bit ARM (aarch64) with Debian's cross toolchain
# (g++-aarch64-linux-gnu) and the arm64 libraries of Debian's multiarch
# (libmpfr-dev:arm64, libgtest-dev:arm64; CLI11 and nlohmann-json are headers
# only and are found where the native build finds them). The programs and the
# tests run through qemu-user, which CTest starts for each of them:
#
#   cmake -S . -B build-arm64 -G Ninja \
#         -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
#   ctest --test-dir build-arm64
#
# scripts/test-arm64.sh does this and compares the results with the native
# x86-64 build.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
# Debian's multiarch folders: /usr/lib/aarch64-linux-gnu and its cmake/ and
# pkgconfig/ subfolders.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)

# Libraries and package configurations of arm64 only, never the host's; the
# header-only packages keep their configurations in /usr/share/cmake.
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /usr)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# qemu-user runs the arm64 programs (tests, test discovery, gauss4) on this
# machine, with the arm64 dynamic loader and C library of the cross toolchain;
# no binfmt registration is needed.
set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/qemu-aarch64 -L /usr/aarch64-linux-gnu)
