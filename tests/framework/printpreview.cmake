# The print window base and the report preview window.
if(TARGET korax_framework_print)
  korax_add_test(tst_framework_printpreview
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/printpreviewfixture.h ${CMAKE_CURRENT_LIST_DIR}/printpreviewfixture.cpp
            ${CMAKE_CURRENT_LIST_DIR}/tst_preview.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_print_form5.cpp
    LIBS korax_framework_print)
endif()
