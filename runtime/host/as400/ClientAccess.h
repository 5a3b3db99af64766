// The functions of the AS/400 client-access libraries that the AS/400 components call: the
// system list, remote commands and program calls, the error list, code-page conversion and
// packed decimals. The table is bound once at start (BindClientAccess). No such library
// exists for Linux, so every entry stays empty there; the components and the designer's
// list of systems run over the table all the same and say so where an entry is missing.
// Tests put a table of their own in place.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kv::as400 {

using Handle = std::int64_t;
inline constexpr Handle kNoHandle = -1;
using Result = std::uint32_t;
using Count = std::uint32_t;

struct ClientAccess {
  // The systems the client knows (the designer's list for AS400Name).
  std::function<Result(Handle* list)> CreateSysListHandle;
  std::function<Result(Handle list, Count* size)> GetSysListSize;
  std::function<Result(Handle list, char* buffer, Count bufferSize, Count* needed)> GetNextSysName;
  std::function<Result(Handle list)> DeleteSysListHandle;
  // Remote commands and program calls.
  std::function<Result(const char* systemName, Handle reserved, Handle* system)> StartSys;
  std::function<Result(Handle system)> StopSys;
  std::function<Result(Handle system, const char* command, Handle errors)> RunCmd;
  std::function<Result(const char* program, const char* library, Handle* program_)> CreatePgm;
  std::function<Result(Handle program)> DeletePgm;
  // type 3: input and output
  std::function<Result(Handle program, Count type, Count length, unsigned char* buffer)> AddParm;
  std::function<Result(Handle system, Handle program, Handle errors)> CallPgm;
  // The messages of the latest call.
  std::function<Result(Handle* errors)> CreateErrHandle;
  std::function<Result(Handle errors)> DeleteErrHandle;
  std::function<Result(Handle errors, Count* count)> GetErrCount;
  std::function<Result(Handle errors, Count index, char* buffer, Count bufferSize, Count* length)> GetErrTextIndexed;
  // Code pages.
  std::function<Result(Count source, Count target, Handle* converter, Handle errors, Count, Count, void*)>
      CreateConverter;
  std::function<Result(Handle converter, Handle errors)> DeleteConverter;
  std::function<Result(Handle converter, Count sourceLength, Count targetLength, char* source, char* target,
                       Count* converted, Count* needed, Count* substituted, Handle errors)>
      Convert;
  std::function<Result(Count* codePage, Handle errors)> GetCodePage;
  // Packed decimals: byte length, decimal places.
  std::function<Result(unsigned char* packed, const char* text, Count bytes, Count decimals)> ASCIIToPacked;
  std::function<Result(char* text, const unsigned char* packed, Count bytes, Count decimals)> PackedToASCII;
};

// Looks for the client's libraries and binds what it finds: on Linux nothing.
void BindClientAccess();
const ClientAccess& ClientAccessTable();
void SetClientAccessTable(ClientAccess table);

// The systems of the client's list, in its order; empty without the list's functions.
std::vector<std::string> ClientAccessSystemNames();

// What a call without the client says: "Client Access ist auf diesem System nicht verfügbar:
// " + what.
std::string NoClientAccess(const std::string& what);

}  // namespace kv::as400
