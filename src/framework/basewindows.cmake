# The base window family: tool-bar frame, single-record base, consultation base.
add_library(korax_framework_base STATIC
  ${CMAKE_CURRENT_LIST_DIR}/C_Global_Form5.h
  ${CMAKE_CURRENT_LIST_DIR}/C_Global_Form5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_Global_Form5.ui
  ${CMAKE_CURRENT_LIST_DIR}/C_Form5.h
  ${CMAKE_CURRENT_LIST_DIR}/C_Form5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_Form5.ui
  ${CMAKE_CURRENT_LIST_DIR}/C_Consult_Form5.h
  ${CMAKE_CURRENT_LIST_DIR}/C_Consult_Form5.cpp
  ${CMAKE_CURRENT_LIST_DIR}/C_Consult_Form5.ui
)
target_include_directories(korax_framework_base PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(korax_framework_base PUBLIC korax_ui korax_ui_grid korax_db Qt6::Widgets
                                                  Qt6::PrintSupport)
