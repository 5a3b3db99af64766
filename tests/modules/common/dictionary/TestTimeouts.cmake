# Read by ctest after the discovered tests: the two programs drawing numbers at once wait out
# each other's locks, which on a loaded machine takes minutes; the test gives its programs
# 900 s, so ctest's limit for it lies above that and the test reports a hang itself.
foreach(driver sqlite firebird)
  set_tests_properties("Drivers/ProtabNumbers.TwoProgramsTakingNumbersAtOnceNeverShareOne/${driver}"
                       PROPERTIES TIMEOUT 960)
endforeach()
