# The print window base with its exports and export dialog, and the report preview window.
add_library(korax_framework_print STATIC
  ${CMAKE_CURRENT_LIST_DIR}/U_Preview.h ${CMAKE_CURRENT_LIST_DIR}/U_Preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U_Preview.ui
  ${CMAKE_CURRENT_LIST_DIR}/C_Print_Form5.h ${CMAKE_CURRENT_LIST_DIR}/C_Print_Form5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_Print_Form5.ui
  ${CMAKE_CURRENT_LIST_DIR}/C_Print_Form5_exportar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U_RelatorioExportar.h ${CMAKE_CURRENT_LIST_DIR}/U_RelatorioExportar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U_RelatorioExportar.ui
)
target_include_directories(korax_framework_print PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(korax_framework_print
  PUBLIC korax_ui korax_ui_i18n korax_report_widgets korax_controls korax_format korax_office
         korax_framework_base korax_db
         Qt6::Widgets Qt6::PrintSupport)
