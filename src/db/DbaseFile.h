#pragma once

#include <QFile>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

// One dBase table (.dbf) opened for reading: shapelib reads its layout, the
// records are read in blocks. The header is checked against the file before
// the library sees it, so a damaged, cut short or foreign file is refused
// with a description instead of being read.
class DbaseFile
{
public:
    struct Field
    {
        QString name;
        char type = 'C'; // C character, N/F number, L logical, D date, ...
        int width = 0;
        int decimals = 0;
    };

    // Throws RunError 3024 (missing), 3051 (unreadable) or 3165 (not a sound dBase table).
    explicit DbaseFile(const QString &path);
    ~DbaseFile();
    DbaseFile(const DbaseFile &) = delete;
    DbaseFile &operator=(const DbaseFile &) = delete;

    const QVector<Field> &fields() const { return m_fields; }
    int recordCount() const { return m_records; }
    bool isDeleted(int record) const;
    // The numbers of the records marked deleted, read in one pass over the file.
    QVector<int> deletedRecords() const;
    // Character fields as stored (blanks kept), numbers as int/qlonglong or
    // double, logicals as bool, dates as their text; null where the field is blank.
    QVector<QVariant> record(int record) const;
    // A record's bytes as stored (deletion flag first), valid until the next read.
    const char *rawRecord(int record) const;
    int recordLength() const;
    // One field of a record's bytes, as record() gives it.
    QVariant fieldValue(const char *raw, int field) const;

private:
    void checkHeader();
    [[noreturn]] void damaged(const QString &why) const;

    QString m_path;
    // shapelib's DBFHandle, closed however the object ends: a constructor
    // that refuses the file after the library opened it runs no destructor.
    struct CloseHandle
    {
        void operator()(void *handle) const;
    };
    std::unique_ptr<void, CloseHandle> m_handle;
    QVector<Field> m_fields;
    int m_records = 0;
    int m_headerLength = 0;
    int m_recordLength = 0;
    bool m_utf8 = false;
    // Records read ahead in blocks: a walk through the table reads the file in
    // large pieces instead of seeking to every record.
    mutable std::unique_ptr<QFile> m_data;
    mutable QByteArray m_block;
    mutable int m_blockFirst = 0;
    mutable int m_blockCount = 0;
};
