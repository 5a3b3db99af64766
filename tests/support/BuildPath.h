// Paths of the build tree (built programs and modules, the keyword list, fixture folders) for
// one test or benchmark program. The build writes them into a small generated source of that
// program (kv_build_paths in cmake/KvBuildSpeed.cmake) rather than onto every compile line, so
// the other objects do not depend on where the tree lies and a clone elsewhere hits the cache.
// The build names the function per program and includes this header in each of its sources
// (through the precompiled header where there is one).
#pragma once

#ifdef KV_BUILD_PATH_FUNCTION
const char* KV_BUILD_PATH_FUNCTION(const char* name);
#endif
