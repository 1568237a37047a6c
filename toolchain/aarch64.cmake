# SPDX-License-Identifier: GPL-3.0-or-later
# The 64-bit ARM run of the calculation core: GoogleTest cross-built from
# the sources Debian's googletest package installs (toolchain/Parts.cmake).

set(target_name "64-bit ARM")
set(target_toolchain_file ${repository}/cmake/aarch64-linux-gnu.cmake)
set(target_recipe_line "<repository>/cmake/aarch64-linux-gnu.cmake")
set(parts googletest)

set(googletest_options -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON)
set(googletest_files lib/libgtest.a lib/libgtest_main.a lib/cmake/GTest/GTestConfig.cmake)
