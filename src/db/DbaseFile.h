#pragma once

#include <QString>
#include <QVariant>
#include <QVector>

// One dBase table (.dbf) opened for reading through shapelib. The header is
// checked against the file before the library sees it, so a damaged, cut
// short or foreign file is refused with a description instead of being read.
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

private:
    void checkHeader();
    [[noreturn]] void damaged(const QString &why) const;

    QString m_path;
    void *m_handle = nullptr; // shapelib's DBFHandle
    QVector<Field> m_fields;
    int m_records = 0;
    int m_headerLength = 0;
    int m_recordLength = 0;
    bool m_utf8 = false;
};
