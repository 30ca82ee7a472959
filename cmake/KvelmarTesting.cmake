# kvelmar_add_test(NAME name SOURCES a.cpp ... LIBS lib ... [GUI] [TIMEOUT s])
# Every test is a Qt Test program; the libraries under test stay Qt-free.
# GUI tests run on the offscreen platform so they need no display.
function(kvelmar_add_test)
    cmake_parse_arguments(T "GUI" "NAME;TIMEOUT" "SOURCES;LIBS" ${ARGN})
    add_executable(${T_NAME} ${T_SOURCES})
    target_link_libraries(${T_NAME} PRIVATE Qt6::Test ${T_LIBS})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
    set(env "QT_QPA_PLATFORM=offscreen" "LC_ALL=C.UTF-8"
            "KVELMAR_TEST_DATA=${PROJECT_SOURCE_DIR}/tests/data"
            "KVELMAR_MESH_DIR=${KVELMAR_BIN_DIR}")
    set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}")
    if(T_TIMEOUT)
        set_tests_properties(${T_NAME} PROPERTIES TIMEOUT ${T_TIMEOUT})
    endif()
endfunction()
