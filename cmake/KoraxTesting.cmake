include(GoogleTest)

# korax_add_test(<name> SOURCES <files...> LIBS <targets...>)
# One test program per area; CTest sees each GoogleTest case on its own, twice: under the C
# locale and, with the suffix ".pt_BR", under the plant's locale (where the C library's
# decimal point is a comma). Each run pins its locale whatever the caller's environment.
function(korax_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE korax_test_main ${ARG_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=C.UTF-8;LC_ALL=C.UTF-8" TIMEOUT 300)
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    TEST_SUFFIX .pt_BR
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LANG=pt_BR.UTF-8;LC_ALL=pt_BR.UTF-8" TIMEOUT 300)
endfunction()
