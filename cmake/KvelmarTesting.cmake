# SPDX-License-Identifier: GPL-3.0-or-later
# kvelmar_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [GUI] [TIMEOUT s]
#                  [COMMA_LOCALE])
# Every test is a Qt Test program; the libraries under test stay Qt-free.
# GUI tests run on the offscreen platform so they need no display.
#
# Tests run with the C library's locale "C". COMMA_LOCALE registers the
# program a second time, as name_comma_locale, with the C library's numbers
# in KVELMAR_COMMA_LOCALE, whose decimal separator is a comma while Qt's
# for the same locale is a point: code that writes or reads numbers through
# printf or strtod instead of Qt shows it there. The program finds the
# separator it must see in KVELMAR_C_DECIMAL_POINT, so a locale that is not
# installed (tools/deps.sh generates it) fails instead of passing in "C".
set(KVELMAR_COMMA_LOCALE mn_MN.UTF-8)

function(kvelmar_add_test)
    cmake_parse_arguments(T "GUI;COMMA_LOCALE" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
    set(env "QT_QPA_PLATFORM=offscreen"
            "KVELMAR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
            "KVELMAR_MESH_DIR=${KVELMAR_BIN_DIR}"
            "KVELMAR_COMMA_LOCALE=${KVELMAR_COMMA_LOCALE}")
    kvelmar_register_test(${T_NAME} ${T_NAME} "${env};LC_ALL=C.UTF-8" "${T_TIMEOUT}")
    if(T_COMMA_LOCALE)
        kvelmar_register_test(${T_NAME}_comma_locale ${T_NAME}
            "${env};LC_ALL=${KVELMAR_COMMA_LOCALE};KVELMAR_C_DECIMAL_POINT=," "${T_TIMEOUT}")
    endif()
endfunction()

function(kvelmar_register_test name program env timeout)
    add_test(NAME ${name} COMMAND ${program})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}")
    if(timeout)
        set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout})
    endif()
endfunction()
