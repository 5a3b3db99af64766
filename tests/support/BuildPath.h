// Paths of the build tree (built programs and modules, the keyword list, fixture folders) for
// one test or benchmark program. The build writes them into a small generated source of that
// program (kv_build_paths in cmake/KvBuildSpeed.cmake) rather than onto every compile line, so
// the other objects do not depend on where the tree lies and a clone elsewhere hits the cache.
// Each name reads as KvBuildPath<program>("NAME"), the program a number the build gives it;
// the build includes this header in each source (through the precompiled header where there
// is one). The header is the same for every program, so the test programs share one
// precompiled header.
#pragma once

template <unsigned long long Program>
const char* KvBuildPath(const char* name);
