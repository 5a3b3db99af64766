// The services by which a module finds components and procedures, chains to the next
// program and pumps messages: GetCompPointer, GetFuncPointer, KVStart, HandleMessages.
// They work on the run's interpreter form and finder; the failure protocol is the table's.
#pragma once

#include <string_view>

#include "kv4/ModuleInterface.h"

namespace kv {

// Plugs the four services into ServiceBodies().
void InstallProgramServices();

kv4::Component* GetCompPointerService(const char* name);
kv4::Procedure GetFuncPointerService(const char* name);
// Text up to and including ".jet", lower-cased, becomes the next program and the words after
// it the keep list; a text without ".jet" starts an outside program and does not wait.
void KVStartService(const char* command);
int HandleMessagesService();

}  // namespace kv
