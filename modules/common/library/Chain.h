// Chaining to another program and returning to the caller, as every program does it: the
// program stack of v_woher1 (bottom) to v_woher5, the command text v_alias + program + v_jet,
// the data files closed and the loading notice shown before KVStart.
//
//   kvlib::ChainTo("ROVAZAD", "Bestell");   // a handler; the message loop then ends
//   ...
//   while (!v_ende) HandleMessages();
//   Kunden_Satz.Order("Leeren");             // the program's own record buffer
//   kvlib::ReturnToCaller();                 // after the loop of the start procedure
#pragma once

#include <string>

namespace kvlib {

// Pushes ownName, starts the program and ends the running one (v_jetaufruf, v_ende true), the
// command kept in v_alpha1. Parameters for the called program go into named variables before. A program this
// installation lacks is named (ProgramInstalled) and nothing else happens: false.
bool ChainTo(const char* ownName, const char* program);

// Whether the shared directory holds the program file: program is a name ("Kunden") or a file
// with arguments ("KUNDEN.JET /X"). A missing file is named to the user: "Das Programm
// "<name>" ist in dieser Installation noch nicht vorhanden." Chaining to it would end the run.
bool ProgramInstalled(const std::string& program);

// After the start procedure's message loop: v_ende false; unless the program chained onward
// itself (v_jetaufruf), pops the caller and chains back to it when there is one.
void ReturnToCaller();

// The chain of ChainTo after the push: v_alias + program + v_jet through KVStart.
void StartChained(const char* program);

// Whether a program file named by a settings file stays in the shared directory: no drive, no
// root and no ".." (a file elsewhere would load a module from outside the installation).
bool PlainProgramFileName(const std::string& command);

}  // namespace kvlib
