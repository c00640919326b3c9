#pragma once

#include "store/RecordSetTableModel.h"

// The grid of the service search: Description and Code of every row of the
// radio service list. Read-only.
class ServiceCodeTableModel : public RecordSetTableModel
{
    Q_OBJECT
public:
    ServiceCodeTableModel(UserPrompts &prompts, DataSource &codes, QObject *parent = nullptr);

protected:
    bool acceptsEdits(int) const override { return false; }
};
