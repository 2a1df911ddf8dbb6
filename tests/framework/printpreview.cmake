# The print window base and the report preview window.
if(TARGET korax_framework_print)
  korax_add_test(tst_framework_printpreview
    SOURCES printpreviewfixture.h printpreviewfixture.cpp
            tst_preview.cpp tst_print_form5.cpp
    LIBS korax_framework_print)
endif()
