# SPDX-License-Identifier: GPL-3.0-or-later
# The GIF encoder for the web build: GIF::GIF, as export/ (TGifWriter)
# links it, and export/ itself (kvelmar_export).
#
# In WebAssembly there is no system library: giflib is compiled from
# Debian's source package, of the version the desktop's libgif7 was built
# from (tools/giflib-source.sh fetches, checks and unpacks it once, into
# KVELMAR_GIFLIB_DIR, shared by the web build folders). Only the encoder's
# part of the library: writing (egif_lib, gif_hash), colour maps and
# allocation (gifalloc, openbsd-reallocarray), the quantiser TGifWriter
# uses for frames of more than 256 colours (quantize: Debian's patches
# move it into the library), and the error texts (gif_err). With the
# upstream Makefile's language, C99 with GNU extensions.
#
# Natively the web build links the system's giflib, as the desktop does:
# the native scene drivers then stand for the desktop, and no download is
# needed to build them.
if(EMSCRIPTEN)
    set(KVELMAR_GIFLIB_DIR ${KVELMAR_ROOT}/build/giflib
        CACHE PATH "Where tools/giflib-source.sh keeps Debian's giflib source")
    execute_process(
        COMMAND ${KVELMAR_ROOT}/tools/giflib-source.sh ${KVELMAR_GIFLIB_DIR}
        OUTPUT_VARIABLE giflib_source
        OUTPUT_STRIP_TRAILING_WHITESPACE
        RESULT_VARIABLE giflib_result)
    if(NOT giflib_result EQUAL 0 OR NOT EXISTS ${giflib_source}/egif_lib.c)
        message(FATAL_ERROR "Debian's giflib source could not be fetched (tools/giflib-source.sh)")
    endif()
    file(READ ${giflib_source}/.debian-version giflib_version)
    string(STRIP "${giflib_version}" giflib_version)
    message(STATUS "giflib ${giflib_version} from Debian's source package: ${giflib_source}")

    add_library(kvelmar_giflib STATIC
        ${giflib_source}/egif_lib.c
        ${giflib_source}/gif_hash.c
        ${giflib_source}/gifalloc.c
        ${giflib_source}/openbsd-reallocarray.c
        ${giflib_source}/quantize.c
        ${giflib_source}/gif_err.c)
    set_target_properties(kvelmar_giflib PROPERTIES C_STANDARD 99 C_EXTENSIONS ON)
    # Debian's code untouched, with upstream's warnings (-Wall):
    # -Wextra's sign comparisons and unused parameters there are not ours
    # to mend.
    target_compile_options(kvelmar_giflib PRIVATE -Wno-extra)
    # Its header is a system one to export/, as it is to the desktop.
    target_include_directories(kvelmar_giflib SYSTEM PUBLIC ${giflib_source})
    add_library(GIF::GIF ALIAS kvelmar_giflib)
    # giflib's licences (MIT; ISC for reallocarray) ask for their notices in
    # every copy: the site that carries the module carries this file,
    # Debian's record of the package's copyrights and licences.
    configure_file(${giflib_source}/debian/copyright ${PROJECT_BINARY_DIR}/giflib-copyright.txt
                   COPYONLY)
else()
    find_package(GIF 5 REQUIRED)
endif()

add_subdirectory(${KVELMAR_ROOT}/export export)
