/*
 * Binds the read-only grid to the codes source, Description first, then Code.
 */
#include "store/ServiceCodeTableModel.h"

ServiceCodeTableModel::ServiceCodeTableModel(UserPrompts &prompts, DataSource &codes, QObject *parent)
    : RecordSetTableModel(prompts, codes, {QStringLiteral("Description"), QStringLiteral("Code")}, parent)
{}
