# Read by ctest after the discovered tests: the two programs drawing numbers at once wait out
# each other's locks, which on a loaded machine takes minutes; the test gives its programs
# 900 s, so ctest's limit for it (or for its suite, run as one) lies above that and the test
# reports a hang itself.
foreach(driver sqlite firebird)
  foreach(test "Drivers/ProtabNumbers/${driver}"
               "Drivers/ProtabNumbers.TwoProgramsTakingNumbersAtOnceNeverShareOne/${driver}")
    list(FIND kv_dictionary_tests_TESTS "${test}" at)
    if(NOT at EQUAL -1)
      set_tests_properties("${test}" PROPERTIES TIMEOUT 1200)
    endif()
  endforeach()
endforeach()
