# SPDX-License-Identifier: GPL-3.0-or-later
# Boost's headers, and only they, for the targets that use Boost.Math.
#
# Boost.Math is header-only. Debian keeps its headers in /usr/include/boost,
# beside the C library's own headers. Putting all of /usr/include on the
# include path would, in a WebAssembly build, put the host's C library in
# front of emscripten's, so the build tree gets a folder of its own,
# boost-include/, that holds one link, boost -> the system's boost folder,
# and the targets include that folder instead.
#
# Defines the interface library kvelmar_boost_headers. The cache entry
# KVELMAR_BOOST_INCLUDE_DIR names the folder that holds boost/; it is found
# on the host also under a cross toolchain that confines searches to its own
# root, and can be set by hand to use another Boost.
include_guard(GLOBAL)

set(KVELMAR_BOOST_MIN_VERSION 107400) # 1.74, Debian 12's

find_path(KVELMAR_BOOST_INCLUDE_DIR boost/math/special_functions/bessel.hpp
    PATHS /usr/include
    NO_CMAKE_FIND_ROOT_PATH
    DOC "Folder that holds Boost's headers (the one with boost/ in it)")
if(NOT KVELMAR_BOOST_INCLUDE_DIR)
    message(FATAL_ERROR "Boost.Math's headers were not found (Debian: libboost-math-dev, "
                        "tools/deps.sh installs it); set KVELMAR_BOOST_INCLUDE_DIR to the "
                        "folder that holds boost/.")
endif()

file(STRINGS ${KVELMAR_BOOST_INCLUDE_DIR}/boost/version.hpp kvelmar_boost_version_line
     REGEX "^#define BOOST_VERSION [0-9]+")
string(REGEX REPLACE "^#define BOOST_VERSION ([0-9]+).*" "\\1" kvelmar_boost_version
       "${kvelmar_boost_version_line}")
if(NOT kvelmar_boost_version OR kvelmar_boost_version LESS KVELMAR_BOOST_MIN_VERSION)
    message(FATAL_ERROR "Boost ${kvelmar_boost_version} in ${KVELMAR_BOOST_INCLUDE_DIR} is "
                        "older than 1.74.")
endif()

set(KVELMAR_BOOST_LINK_DIR ${PROJECT_BINARY_DIR}/boost-include)
file(MAKE_DIRECTORY ${KVELMAR_BOOST_LINK_DIR})
file(CREATE_LINK ${KVELMAR_BOOST_INCLUDE_DIR}/boost ${KVELMAR_BOOST_LINK_DIR}/boost SYMBOLIC)

add_library(kvelmar_boost_headers INTERFACE)
# SYSTEM: the project's warning flags are for its own code.
target_include_directories(kvelmar_boost_headers SYSTEM INTERFACE ${KVELMAR_BOOST_LINK_DIR})
