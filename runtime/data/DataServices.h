// Everything the data layer hands the run-time at start-up, in one call: the stream classes
// (TDataFile, TDatenDatei, TSatz, TSpeicher, TKV3DataFile, TKv3DB) and the services of the
// modules that it implements (the named variables, KVRead, KVWrite, KVDelete, KVInput, the
// system calls of "kvsystem" data files, the record buffer's field helpers).
#pragma once

namespace kv {

// Call after the program services are installed: the record services wrap the GetCompPointer
// plugged before them to log the components a module fails to bind.
void InstallDataServices();

}  // namespace kv
