// The system calls behind data files of the database "kvsystem": the table name is the call
// code, the record buffer carries the values by position. KVRead runs the read side,
// KVWrite the write side (after writing the buffer into the file's in-memory record).
#pragma once

#include "base/DateTime.h"

namespace kv {

class TDataFile;
class TSatz;

void SystemCallReadSide(TDataFile& file, TSatz& buffer);
void SystemCallWriteSide(TDataFile& file, TSatz& buffer);

// The date the calls 102 to 106 keep (0 at start).
base::TDateTime StoredSystemDate();
void SetStoredSystemDate(base::TDateTime value);

// Marks shared with the input loops: the next input field shows "*"; input and line code stop.
bool PasswordMark();
void SetPasswordMark(bool on);
bool StopMark();
void SetStopMark(bool on);

}  // namespace kv
