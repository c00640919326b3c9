#pragma once

#include "csv/CsvRecord.h"
#include "csv/CsvSkippedRow.h"

#include <QByteArray>
#include <QStringList>

// Everything a CSV station file gives, in a form a test can compare.
struct StationsRead
{
    QString error;
    QStringList records; // describe() of each record, in file order
    QStringList skipped; // "line: reason"
    QList<CsvRecord> raw;
};

StationsRead readStations(const QByteArray &bytes);
StationsRead readStationsFile(const QString &path);

// `#7 DBA_Name="Call" Frequency="146.5200" Lockout=false Mode=2`: the channel,
// then every field with its type showing (texts quoted, yes/no as true/false,
// numbers bare, null as null).
QString describe(const CsvRecord &record);
