/*
 * Adapts CsvStationReader for tests. The two entry points wrap bytes or a file in a QIODevice,
 * readFrom drains the reader into a StationsRead, and describe renders each record so that field
 * types show. Tests can then compare plain string lists.
 */
#include "ReadStations.h"

#include "csv/CsvStationReader.h"

#include <QBuffer>
#include <QFile>

namespace {

StationsRead readFrom(QIODevice &device)
{
    StationsRead read;
    CsvStationReader reader(device);
    // When open() fails, no rows are read, yet the error and the skipped rows are still collected
    // below; that is how refusals reach the tests with empty records.
    if (reader.open()) {
        CsvRecord record;
        while (reader.next(record)) {
            read.records << describe(record);
            read.raw << record;
        }
    }
    read.error = reader.errorString();
    for (const CsvSkippedRow &row : reader.skippedRows())
        read.skipped << QStringLiteral("%1: %2").arg(row.line).arg(row.reason);
    return read;
}

} // namespace

StationsRead readStations(const QByteArray &bytes)
{
    // QBuffer takes a non-const pointer, so it reads a local copy of the caller's const bytes.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return readFrom(buffer);
}

StationsRead readStationsFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("cannot open ") + path, {}, {}, {}};
    return readFrom(file);
}

QString describe(const CsvRecord &record)
{
    QStringList words;
    if (record.channel)
        words << QStringLiteral("#%1").arg(*record.channel);
    for (auto it = record.fields.cbegin(); it != record.fields.cend(); ++it) {
        const QVariant &v = it.value();
        QString text;
        // Only null, bool, int and text have a form; anything else prints as ? and its type name,
        // so a field of an unexpected type fails comparisons visibly.
        if (v.isNull())
            text = QStringLiteral("null");
        else if (v.typeId() == QMetaType::Bool)
            text = v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        else if (v.typeId() == QMetaType::Int)
            text = QString::number(v.toInt());
        else if (v.typeId() == QMetaType::QString)
            text = u'"' + v.toString() + u'"';
        else
            text = QStringLiteral("?") + QString::fromLatin1(v.typeName());
        words << it.key() + u'=' + text;
    }
    return words.join(u' ');
}
