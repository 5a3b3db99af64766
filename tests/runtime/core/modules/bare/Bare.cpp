// A shared object without the start-up code: no _Init, no _SetHandleExceptions. The run-time
// loads it but binds nothing.
extern "C" __attribute__((visibility("default"))) int BareProcedure() __asm__("_bare_exec$0");
int BareProcedure() { return 7; }
