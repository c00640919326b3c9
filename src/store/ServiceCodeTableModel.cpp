#include "store/ServiceCodeTableModel.h"

ServiceCodeTableModel::ServiceCodeTableModel(Program &program, DataSource &codes, QObject *parent)
    : RecordSetTableModel(program, codes, {QStringLiteral("Description"), QStringLiteral("Code")}, parent)
{}
