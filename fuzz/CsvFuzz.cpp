// A CSV file through the station reader with layout recognition, once from a
// file-like device and once from a stream: the two must read the same stations
// and skip the same rows. The plain row reader runs on its own as well.
#include "csv/CsvReader.h"
#include "csv/CsvStationReader.h"

#include <QBuffer>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Bytes that can be read once from the front only, as from a pipe or a socket.
class Stream : public QIODevice
{
public:
    explicit Stream(QByteArray bytes) : m_bytes(std::move(bytes)) { open(QIODevice::ReadOnly); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_bytes.size() - m_at + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 max) override
    {
        const qint64 n = std::min(max, qint64(m_bytes.size() - m_at));
        std::memcpy(data, m_bytes.constData() + m_at, size_t(n));
        m_at += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
    qsizetype m_at = 0;
};

struct Reading
{
    bool opened = false;
    QString openError;
    QList<CsvRecord> records;
    QList<CsvSkippedRow> skipped;
    qint64 skippedCount = 0;
    QString error;
};

Reading readStations(QIODevice &device)
{
    Reading r;
    CsvStationReader reader(device);
    r.opened = reader.open();
    if (!r.opened) {
        r.openError = reader.errorString();
        if (r.openError.isEmpty())
            std::abort(); // a refused file is always told why
        return r;
    }
    CsvRecord record;
    qint64 lastLine = 0;
    while (reader.next(record)) {
        if (record.line <= lastLine)
            std::abort();
        lastLine = record.line;
        r.records.append(record);
    }
    r.skipped = reader.skippedRows();
    r.skippedCount = reader.skippedCount();
    r.error = reader.errorString();
    if (r.skipped.size() > CsvStationReader::keptSkips || r.skippedCount < r.skipped.size())
        std::abort();
    return r;
}

bool sameRecords(const QList<CsvRecord> &a, const QList<CsvRecord> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].line != b[i].line || a[i].channel != b[i].channel || a[i].fields != b[i].fields)
            return false;
    return true;
}

bool sameSkips(const QList<CsvSkippedRow> &a, const QList<CsvSkippedRow> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i].line != b[i].line || a[i].reason != b[i].reason)
            return false;
    return true;
}

void readRows(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    CsvRow row;
    qint64 lastLine = 0;
    while (reader.next(row)) {
        if (row.line <= lastLine || row.fields.size() > CsvReader::maxFields)
            std::abort();
        lastLine = row.line;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    readRows(bytes);

    QByteArray fileBytes = bytes;
    QBuffer file(&fileBytes);
    file.open(QIODevice::ReadOnly);
    const Reading fromFile = readStations(file);

    Stream stream(bytes);
    const Reading fromStream = readStations(stream);

    // A stream cannot count its rows ahead, so it may refuse a file in next()
    // that a file refuses in open(); the user is told the same either way.
    const QString fileMessage = fromFile.opened ? fromFile.error : fromFile.openError;
    const QString streamMessage = fromStream.opened ? fromStream.error : fromStream.openError;
    if (fileMessage != streamMessage || !sameRecords(fromFile.records, fromStream.records) ||
        !sameSkips(fromFile.skipped, fromStream.skipped) ||
        fromFile.skippedCount != fromStream.skippedCount) {
        std::fprintf(stderr, "file: opened %d '%s', %lld records, %lld skipped, '%s'\n", fromFile.opened,
                     qPrintable(fromFile.openError), qlonglong(fromFile.records.size()),
                     qlonglong(fromFile.skippedCount), qPrintable(fromFile.error));
        std::fprintf(stderr, "stream: opened %d '%s', %lld records, %lld skipped, '%s'\n", fromStream.opened,
                     qPrintable(fromStream.openError), qlonglong(fromStream.records.size()),
                     qlonglong(fromStream.skippedCount), qPrintable(fromStream.error));
        std::abort();
    }
    return 0;
}
