// The table handler behind a table dataset, for the reports' work on whole records. The
// dataset hands its handler to subclasses only; a member pointer named through a subclass may
// be applied to any dataset of the base class.
#pragma once

#include <stdexcept>

#include "dbf/dbfdataset.h"
#include "dbf/dbfhandler.h"

namespace hb {

struct TDatasetHandler : TDbfDataSet {
  // The handler of an open table; raises for a closed one.
  static DBFObject& Of(const TDbfDataSet& table) {
    DBFObject* handler = (table.*&TDatasetHandler::Handler)();
    if (!handler) throw std::runtime_error("the table is not open");
    return *handler;
  }
};

}  // namespace hb
