// The program's expression functions for tools that run beside a data folder without the
// data module (hbdbf eval --data FOLDER), so that an administrator can try the keys the
// program builds.
//
//   RegisterProgramFunctionsForFolder("/srv/hourbook/data");
//   // AFD("0000000012") now gives employee 12's department from that folder's tables
//
// The departments are read once from URSTAM.DBF and URAUTOR.DBF of the folder, opened
// shared and read-only, by the rule of the membership list: an employee's department is
// the first membership row (TYPE "G") of that employee in TYPE + MEDEWERKER + VALUE order
// whose employee and department both exist; deleted rows do not count.
#pragma once

#include <string>

namespace hb {

// Installs the departments of folder as AFD's lookup and registers AFD and WEEKNRSTR in
// the global function registry (a second call only replaces the lookup). Raises EDbfError
// when the tables cannot be read.
void RegisterProgramFunctionsForFolder(const std::string& folder);

}  // namespace hb
