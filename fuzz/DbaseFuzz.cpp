// A .dbf file through the dBase connector as the program opens one: the
// directory is the store and the file its table. Every record is walked
// forwards and backwards and every field read, by the cursor and by position,
// then a find runs on the connection's copy of the table.
#include "FuzzFiles.h"
#include "base/RunError.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"

#include <QDir>
#include <QFile>
#include <cstdint>
#include <cstdlib>

namespace {

// Tables up to this size are also copied for a find; larger ones are only walked.
constexpr int findLimit = 64;

// Equal as the grid would show them; NaN equals itself here.
bool same(const QVariant &a, const QVariant &b)
{
    return a.typeId() == b.typeId() && a.isNull() == b.isNull() && a.toString() == b.toString();
}

void walk(RecordSet &rs)
{
    const int count = rs.RecordCount();
    const int fields = rs.fieldCount();
    if (count < 0 || fields <= 0)
        std::abort();
    for (int i = 0; i < fields; ++i)
        if (rs.fieldOrdinal(rs.fieldName(i)) < 0)
            std::abort();
    int seen = 0;
    for (rs.MoveFirst(); !rs.isEOF(); rs.MoveNext()) {
        if (seen >= count)
            std::abort();
        for (int i = 0; i < fields; ++i)
            if (!same(rs.field(i), rs.valueAt(seen, i)))
                std::abort();
        ++seen;
    }
    if (seen != count)
        std::abort();
    for (rs.MoveLast(); !rs.isBOF(); rs.MovePrevious())
        --seen;
    if (seen != 0)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = FuzzFiles::write(QStringLiteral("table.dbf"), data, size);
    {
        DataSource source;
        source.setConnect(QStringLiteral("dBASE IV;"));
        source.setDatabaseName(FuzzFiles::directory());
        source.setRecordSource(QStringLiteral("table"));
        try {
            source.Refresh();
            RecordSet &rs = source.Recordset();
            walk(rs);
            if (rs.RecordCount() > 0 && rs.RecordCount() <= findLimit) {
                const QString first = QLatin1Char('[') + rs.fieldName(0) + QLatin1Char(']');
                rs.FindFirst(first + QStringLiteral(" Is Not Null"));
                if (!rs.NoMatch())
                    rs.FindNext(first + QStringLiteral(" Is Not Null"));
            }
        } catch (const RunError &) {
        }
    }
    QFile::remove(path);
    return 0;
}
