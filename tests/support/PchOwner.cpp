// The program that owns the test programs' shared precompiled header (tests/CMakeLists.txt);
// it has no tests of its own.
