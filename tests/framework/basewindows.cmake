# Base windows (tool-bar frame, single-record base, consultation base) on a temporary server.
korax_add_test(tst_basewindows
  SOURCES
    ${PROJECT_SOURCE_DIR}/tests/platform/ui/grid/gridtestserver.h
    ${PROJECT_SOURCE_DIR}/tests/platform/ui/grid/gridtestserver.cpp
    ${CMAKE_CURRENT_LIST_DIR}/basewindowtest.h
    ${CMAKE_CURRENT_LIST_DIR}/basewindowtest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_basewindows_keys.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tst_cliquetitulo.cpp
  LIBS korax_framework_base korax_server Qt6::Test)
target_include_directories(tst_basewindows PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/ui/grid)
