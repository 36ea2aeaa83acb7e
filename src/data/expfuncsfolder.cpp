/*
 * Builds the lookup that AFD uses to map an employee number to a department name, reading the data
 * folder's tables, and then registers the program functions. URSTAM.DBF is scanned first for
 * departments (TYPE "G", id to trimmed name) and employees (TYPE "M"). URAUTOR.DBF is then scanned
 * for membership rows, keeping per known employee the row whose department exists and whose raw
 * VALUE text is smallest. The finished map is captured by value in the lookup, so later changes to
 * the tables are not seen.
 */
#include "data/expfuncsfolder.h"

#include <map>
#include <set>
#include <string_view>

#include "data/expfuncs.h"
#include "dbf/dbffields.h"
#include "dbf/diskfile.h"

namespace hb {
namespace {

std::string TrimRight(std::string s) {
  // Strips trailing spaces and NUL bytes; when the text holds nothing else, npos + 1 wraps to 0
  // and the whole string is erased.
  s.erase(s.find_last_not_of(std::string_view(" \0", 2)) + 1);
  return s;
}

// An ID text ("0000000012") as its number; -1 when it is none.
long long IdOf(const std::string& text) {
  std::string t = TrimRight(text);
  size_t b = t.find_first_not_of(' ');
  if (b == std::string::npos) return -1;
  t = t.substr(b);
  // Inner spaces or signs give -1. At most 18 digits are accepted, so stoll stays below the long
  // long limit of about 9.2e18 and cannot throw.
  if (t.empty() || t.size() > 18 || t.find_first_not_of("0123456789") != std::string::npos)
    return -1;
  return std::stoll(t);
}

void OpenShared(TDbfFields& table, const std::string& folder, const char* name) {
  table.Open(FindFileAnyCase(folder + "/" + name), true, false);
}

}  // namespace

void RegisterProgramFunctionsForFolder(const std::string& folder) {
  std::map<long long, std::string> departments;
  std::set<long long> employees;
  {
    TDbfFields stam;
    OpenShared(stam, folder, "URSTAM.DBF");
    const int type = stam.FieldByName("TYPE"), id = stam.FieldByName("ID"),
              object = stam.FieldByName("OBJECT");
    // Record numbers run from 1 through RecordCount.
    for (uint32_t r = 1; r <= stam.RecordCount(); ++r) {
      stam.GotoRecord(r);
      if (stam.Deleted()) continue;
      const std::string t = stam.ReadRaw(type);
      const long long n = IdOf(stam.ReadRaw(id));
      if (n < 0) continue;
      // emplace keeps the first row when a department id occurs twice.
      if (t == "G") departments.emplace(n, TrimRight(stam.ReadRaw(object)));
      if (t == "M") employees.insert(n);
    }
  }
  // Per employee the membership with the lowest VALUE text, as the membership list
  // (read in TYPE + MEDEWERKER + VALUE order, first one kept) has it.
  std::map<long long, std::pair<std::string, std::string>> first;  // employee -> VALUE, name
  {
    TDbfFields autor;
    OpenShared(autor, folder, "URAUTOR.DBF");
    const int type = autor.FieldByName("TYPE"), employee = autor.FieldByName("MEDEWERKER"),
              value = autor.FieldByName("VALUE");
    for (uint32_t r = 1; r <= autor.RecordCount(); ++r) {
      autor.GotoRecord(r);
      if (autor.Deleted() || autor.ReadRaw(type) != "G") continue;
      const long long e = IdOf(autor.ReadRaw(employee));
      const std::string v = autor.ReadRaw(value);
      auto d = departments.find(IdOf(v));
      // Rows with an unreadable employee id (-1) never match, because the set only holds ids of 0
      // and up.
      if (!employees.count(e) || d == departments.end()) continue;
      auto it = first.find(e);
      // VALUE is compared as raw text, which orders like numbers only for zero-padded ids of equal
      // width.
      if (it == first.end() || v < it->second.first) first[e] = {v, d->second};
    }
  }
  std::map<int, std::string> names;
  for (const auto& [e, entry] : first) names[static_cast<int>(e)] = entry.second;
  SetAfdLookup([names](int employeeId) {
    auto it = names.find(employeeId);
    // An employee with no membership gets an empty name.
    return it == names.end() ? std::string() : it->second;
  });
  RegisterProgramFunctions();
}

}  // namespace hb
