// XDG_RUNTIME_DIR for a run whose environment has none (a login over ssh, su, a container,
// a cron job): Qt warns on standard error without it, and the programs a run starts (the
// document opener, the word processor) keep their sockets there.
#pragma once

namespace base {

// Leaves a set XDG_RUNTIME_DIR alone; else sets it to <temporary root>/kv4-runtime-<uid>,
// made with mode 0700 when missing, and kept across runs, since what a run starts may
// outlive it. When that name is taken by anything but the user's own directory of mode
// 0700, the run's private directory stands in. Call before the toolkit starts.
void EnsureXdgRuntimeDir();

}  // namespace base
