# The print window base and the report preview window.
korax_add_test(tst_framework_printpreview
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/printpreviewfixture.h ${CMAKE_CURRENT_LIST_DIR}/printpreviewfixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_preview.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_print_form5.cpp
  LIBS korax_framework_print)

# The exports of the print window base and the export dialog; the spreadsheet application is the
# real headless LibreOffice Calc.
korax_add_test(tst_framework_export
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/printpreviewfixture.h ${CMAKE_CURRENT_LIST_DIR}/printpreviewfixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/exportfixture.h ${CMAKE_CURRENT_LIST_DIR}/exportfixture.cpp
          ${CMAKE_CURRENT_LIST_DIR}/workbookreader.h ${CMAKE_CURRENT_LIST_DIR}/workbookreader.cpp
          ${PROJECT_SOURCE_DIR}/tests/platform/report/pdftext.h ${PROJECT_SOURCE_DIR}/tests/platform/report/pdftext.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_export_excel2.cpp ${CMAKE_CURRENT_LIST_DIR}/tst_export_pdf_dialog.cpp
          ${CMAKE_CURRENT_LIST_DIR}/tst_export_calc.cpp
  LIBS korax_framework_print korax_rows_dataset
  LOCK libreoffice)
target_include_directories(tst_framework_export PRIVATE ${PROJECT_SOURCE_DIR}/tests/platform/report)
