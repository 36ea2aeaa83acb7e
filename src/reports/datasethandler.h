// The table handler behind a table dataset, for the reports' work on whole records.
#pragma once

#include <stdexcept>

#include "dbf/dbfdataset.h"
#include "dbf/dbfhandler.h"

namespace hb {

struct TDatasetHandler {
  // The handler of an open table; raises for a closed one.
  static DBFObject& Of(const TDbfDataSet& table) {
    DBFObject* handler = table.Handler();
    if (!handler) throw std::runtime_error("the table is not open");
    return *handler;
  }
};

}  // namespace hb
