# The print window base and the report preview window.
if(NOT (TARGET korax_ui AND TARGET korax_i18n AND TARGET korax_report_widgets AND TARGET korax_controls
        AND TARGET korax_format))
  message(STATUS "korax_framework_print: waiting for the platform layers and the controls")
  return()
endif()

add_library(korax_framework_print STATIC
  ${CMAKE_CURRENT_LIST_DIR}/U_Preview.h ${CMAKE_CURRENT_LIST_DIR}/U_Preview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/U_Preview.ui
  ${CMAKE_CURRENT_LIST_DIR}/C_Print_Form5.h ${CMAKE_CURRENT_LIST_DIR}/C_Print_Form5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_Print_Form5.ui
)
set_target_properties(korax_framework_print PROPERTIES POSITION_INDEPENDENT_CODE ON)
target_include_directories(korax_framework_print PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(korax_framework_print
  PUBLIC korax_ui korax_i18n korax_report_widgets korax_controls korax_format
         Qt6::Widgets Qt6::PrintSupport)
