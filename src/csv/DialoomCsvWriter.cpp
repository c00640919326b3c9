/*
 * Writes stations as Dialoom CSV lines. writeHeader() writes the stationFields() names, and
 * writeStation() writes one value per field in the same order, so the columns match. Write
 * failures leave their message in m_error.
 */
#include "csv/DialoomCsvWriter.h"

#include "csv/CsvValues.h"
#include "csv/StationFields.h"

#include <QIODevice>

DialoomCsvWriter::DialoomCsvWriter(QIODevice &device) : m_device(device) {}

bool DialoomCsvWriter::writeLine(const QStringList &fields)
{
    return CsvValues::writeLine(m_device, fields, m_error);
}

bool DialoomCsvWriter::writeHeader()
{
    QStringList names;
    for (const FieldDef &field : stationFields())
        names << field.name;
    return writeLine(names);
}

bool DialoomCsvWriter::writeStation(const QVariantMap &station)
{
    QStringList values;
    for (const FieldDef &field : stationFields()) {
        const QVariant value = station.value(field.name);
        switch (field.kind) {
        case FieldKind::YesNo:
            // A missing field writes False. True and False are forms that yesNo() reads back.
            values << (value.toBool() ? QStringLiteral("True") : QStringLiteral("False"));
            break;
        case FieldKind::SmallInt:
        case FieldKind::Integer:
        case FieldKind::Counter:
            // A null or missing number writes an empty field, not 0.
            values << (value.isNull() ? QString() : QString::number(value.toLongLong()));
            break;
        default: values << value.toString(); break;
        }
    }
    return writeLine(values);
}
