#include "csv/StationFields.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The CSV columns follow the delivered table, so a field added there cannot
// be lost on a round trip through a Dialoom CSV file.
TEST(CsvStationFields, FollowTheDeliveredTable)
{
    QFile schema(QStringLiteral(DIALOOM_STATION_SCHEMA));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    const QString sql = QString::fromUtf8(schema.readAll());
    const QString columns = sql.section(u'(', 1).section(QStringLiteral(");"), 0, 0);
    static const QRegularExpression column(QStringLiteral(R"((?:^|,)\s*(\w+)\s+(\w+))"));
    QStringList expected;
    for (auto it = column.globalMatch(columns); it.hasNext();) {
        const auto m = it.next();
        expected << m.captured(1) + u' ' + m.captured(2);
    }
    QStringList got;
    for (const FieldDef &field : stationFields()) {
        const char *type = field.kind == FieldKind::Text       ? "TEXT"
                           : field.kind == FieldKind::YesNo    ? "BOOLEAN"
                           : field.kind == FieldKind::SmallInt ? "SMALLINT"
                           : field.kind == FieldKind::Counter  ? "INTEGER"
                                                               : "?";
        got << field.name + u' ' + QString::fromLatin1(type);
    }
    EXPECT_EQ(got, expected);
}

} // namespace
