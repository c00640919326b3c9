#pragma once

#include "db/TableSchema.h"

// The station table's fields in their stored order, with their kinds: the
// columns of a Dialoom CSV file.
const QVector<FieldDef> &stationFields();
