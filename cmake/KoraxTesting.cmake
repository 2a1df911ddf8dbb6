include(GoogleTest)

# korax_add_test(<name> SOURCES <files...> LIBS <targets...> [LOCK <resource>])
# One test program per area; CTest sees each GoogleTest case on its own, twice: under the C
# locale and, with the suffix ".pt_BR", under the plant's locale (where the C library's
# decimal point is a comma). Each run pins its locale whatever the caller's environment:
# one variable the test's main turns into LANG and LC_ALL (a list of several would be cut
# at its semicolons on the way into the discovered tests, and pin nothing).
function(korax_add_test name)
  cmake_parse_arguments(ARG "" "LOCK" "SOURCES;LIBS" ${ARGN})
  # LOCK: cases that share an outside resource (an office instance) never run at the same time.
  set(lock "")
  if(ARG_LOCK)
    set(lock RESOURCE_LOCK ${ARG_LOCK})
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE korax_test_main ${ARG_LIBS})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "KORAX_TEST_LOCALE=C.UTF-8" TIMEOUT 300 ${lock})
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    TEST_SUFFIX .pt_BR
    PROPERTIES ENVIRONMENT "KORAX_TEST_LOCALE=pt_BR.UTF-8" TIMEOUT 300 ${lock})
endfunction()
