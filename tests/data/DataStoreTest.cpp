// The generated stores, read with SQLite itself so that a fault in the data
// shows here and not as a fault of the engine layer.
#include "data/DeliveredProfile.h"

#include <QSet>
#include <QVariant>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Holds one delivered data file open read-only through SQLite itself for as long as the object
// lives. Copying is deleted because two copies would each close the same handle.
class Store
{
public:
    explicit Store(const QString &name)
    {
        const QByteArray path = DeliveredProfile::dataFile(name).toUtf8();
        // A failed open only records a test failure; queries made afterwards then fail in rows()
        // with SQLite's message and return no rows.
        if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << path.constData();
    }
    ~Store() { sqlite3_close(m_db); }
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    // Every row of a query; an SQL error fails the test and gives no rows.
    QList<QVariantList> rows(const QString &sql) const
    {
        QList<QVariantList> out;
        sqlite3_stmt *stmt = nullptr;
        // Length -1 makes SQLite read the statement text up to its terminating NUL.
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(m_db);
            return out;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QVariantList row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // Values are typed by what is stored, not by the declared column type. Integers
                // come back as qint64, which is why tests compare against QVariant(qint64(...));
                // text and blobs both arrive as UTF-8 text.
                switch (sqlite3_column_type(stmt, i)) {
                case SQLITE_NULL: row << QVariant(); break;
                case SQLITE_INTEGER: row << QVariant(qint64(sqlite3_column_int64(stmt, i))); break;
                case SQLITE_FLOAT: row << QVariant(sqlite3_column_double(stmt, i)); break;
                default:
                    row << QVariant(
                        QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, i))));
                }
            }
            out << row;
        }
        // The statement is finalised on every path that prepared it; the early return above
        // happens only when preparation failed and there is nothing to finalise.
        sqlite3_finalize(stmt);
        return out;
    }

    QStringList columnNames(const QString &table) const
    {
        QStringList names;
        for (const QVariantList &row : rows(QStringLiteral("PRAGMA table_info(\"%1\")").arg(table)))
            names << row[1].toString();
        return names;
    }

    QStringList userTables() const
    {
        QStringList names;
        for (const QVariantList &row :
             rows(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                 "'sqlite%' ORDER BY name")))
            names << row[0].toString();
        return names;
    }

private:
    sqlite3 *m_db = nullptr;
};

// The 22 station fields in table order. Tests below index rows by position in this list: 0 is
// Frequency, 10 Priority, 11 Lockout, 14 Channel, 15 PLTone and 21 Spare6.
const QStringList stationFields = {
    QStringLiteral("Frequency"),  QStringLiteral("Callsign"),  QStringLiteral("DBA_Name"),
    QStringLiteral("City"),       QStringLiteral("County"),    QStringLiteral("State"),
    QStringLiteral("Latitude"),   QStringLiteral("Longitude"), QStringLiteral("Radio_Stat"),
    QStringLiteral("Class_Stat"), QStringLiteral("Priority"),  QStringLiteral("Lockout"),
    QStringLiteral("Delay"),      QStringLiteral("Mode"),      QStringLiteral("Channel"),
    QStringLiteral("PLTone"),     QStringLiteral("Spare1"),    QStringLiteral("Spare2"),
    QStringLiteral("Spare3"),     QStringLiteral("Spare4"),    QStringLiteral("Spare5"),
    QStringLiteral("Spare6")};

// Fields in table order, Channel included.
const QString allFields = stationFields.join(QStringLiteral(", "));

} // namespace

// Runs the layout test once for each of the four station stores, passed as file names.
class DataStationStore : public ::testing::TestWithParam<const char *>
{
};

// The transfer copies fields by ordinal, so every station store has the same
// 22 fields in the same order, and the channel number is a counter.
TEST_P(DataStationStore, HasTheStationLayout)
{
    const Store store{QLatin1String(GetParam())};
    EXPECT_EQ(store.userTables(), QStringList{QStringLiteral("DefaultTable")});
    EXPECT_EQ(store.columnNames(QStringLiteral("DefaultTable")), stationFields);
    // pk 1 with type INTEGER makes Channel the table's sole integer primary key, which SQLite
    // treats as the rowid and fills in for rows inserted without one.
    const auto channel = store.rows(QStringLiteral("SELECT type, pk FROM pragma_table_info('DefaultTable') "
                                                   "WHERE name = 'Channel'"));
    ASSERT_EQ(channel.size(), 1);
    EXPECT_EQ(channel[0][0].toString(), QLatin1String("INTEGER"));
    EXPECT_EQ(channel[0][1].toInt(), 1);
    // An empty frequency text is refused by the store, not only by the program.
    EXPECT_TRUE(store.rows(QStringLiteral("SELECT 1 FROM sqlite_master WHERE sql LIKE '%Frequency <> ''''%'"))
                    .size() == 1);
}

// GoogleTest accepts only letters, digits and underscores in parameter names, so the dot of each
// file name becomes an underscore, giving for example template_mdb.
INSTANTIATE_TEST_SUITE_P(DataDelivered, DataStationStore,
                         ::testing::Values("template.mdb", "default.mdb", "template.map", "default.map"),
                         [](const auto &info) {
                             std::string name = info.param;
                             name[name.find('.')] = '_';
                             return name;
                         });

TEST(DataStores, TemplateDatabaseHoldsOneBlankRecord)
{
    const Store store(QStringLiteral("template.mdb"));
    // Selecting allFields fixes the column order, so the indexes below match stationFields
    // whatever order the table declares.
    const auto rows = store.rows(QStringLiteral("SELECT %1 FROM DefaultTable").arg(allFields));
    ASSERT_EQ(rows.size(), 1);
    const QVariantList &r = rows[0];
    // The text fields (0 to 9 and 15 to 17) are NULL in the template database, the numeric ones
    // are 0, and Channel is 1 as the first counter value.
    for (int text : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17})
        EXPECT_TRUE(r[text].isNull()) << stationFields[text].toStdString();
    for (int number : {10, 11, 12, 13, 18, 19, 20, 21})
        EXPECT_EQ(r[number], QVariant(qint64(0))) << stationFields[number].toStdString();
    EXPECT_EQ(r[14].toInt(), 1);
}

// A blank channel: "Empty", empty texts, locked out, every flag and number 0,
// numbered by the counter in record order.
TEST(DataStores, ChannelMapsHoldBlankChannelsNumberedByTheCounter)
{
    // The default map's record count comes from the default model's profile, so the expected size
    // follows that profile. The assert below pins it at 200 channels plus the template's record.
    DeliveredProfile pro2032;
    ASSERT_TRUE(
        DeliveredProfile::parse(
            DeliveredProfile::read(DeliveredProfile::dataFile(QStringLiteral("PRO2032.dat"))), pro2032)
            .isEmpty());
    // The template's record, then one channel per channel of the default model.
    const struct
    {
        const char *file;
        int records;
    } maps[] = {{"template.map", 1}, {"default.map", pro2032.channels.toInt() + 1}};
    ASSERT_EQ(maps[1].records, 201);

    for (const auto &map : maps) {
        const Store store(QLatin1String(map.file));
        const auto rows =
            store.rows(QStringLiteral("SELECT %1 FROM DefaultTable ORDER BY rowid").arg(allFields));
        ASSERT_EQ(rows.size(), map.records) << map.file;
        for (int i = 0; i < rows.size(); ++i) {
            const QVariantList &r = rows[i];
            SCOPED_TRACE(std::string(map.file) + " record " + std::to_string(i));
            // Every record, the template's included, has Frequency Empty and empty but non-NULL
            // texts, unlike the template database, whose texts are NULL.
            EXPECT_EQ(r[0], QVariant(QStringLiteral("Empty")));
            for (int text : {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17})
                EXPECT_EQ(r[text], QVariant(QString())) << stationFields[text].toStdString();
            for (int number : {10, 12, 13, 18, 19, 20, 21})
                EXPECT_EQ(r[number], QVariant(qint64(0))) << stationFields[number].toStdString();
            // Lockout -1 marks each blank channel as locked out, while Priority, Delay, Mode and
            // the numeric spares are 0.
            EXPECT_EQ(r[11], QVariant(qint64(-1))) << "Lockout";
            // Record i must carry Channel i + 1, so the first record is 1 and the 201st is 201,
            // with no gaps.
            EXPECT_EQ(r[14], QVariant(qint64(i + 1))) << "Channel";
        }
    }
}

TEST(DataStores, DefaultDatabaseHoldsRealStationsOfKnownServices)
{
    // The service codes are loaded first so each station's Radio_Stat can be checked against them.
    const Store services(QStringLiteral("service.mdb"));
    QSet<QString> codes;
    for (const QVariantList &row : services.rows(QStringLiteral("SELECT Code FROM Codes")))
        codes.insert(row[0].toString());

    const Store store(QStringLiteral("default.mdb"));
    const auto rows =
        store.rows(QStringLiteral("SELECT Frequency, Radio_Stat, Mode, DBA_Name, Priority, Lockout, "
                                  "Delay FROM DefaultTable"));
    ASSERT_GE(rows.size(), 10);
    QHash<QString, int> modeOf;
    QSet<QString> servicesUsed;
    for (const QVariantList &r : rows) {
        const QString frequency = r[0].toString();
        bool numeric = false;
        // Frequency is stored as text and must parse fully as a number strictly between 29 and
        // 956; text such as 146.5x fails the parse.
        const double mhz = frequency.toDouble(&numeric);
        EXPECT_TRUE(numeric && mhz > 29 && mhz < 956) << frequency.toStdString();
        EXPECT_TRUE(codes.contains(r[1].toString()))
            << frequency.toStdString() << " " << r[1].toString().toStdString();
        // Real stations need Mode 1 to 3, whereas the blank channels in the maps hold 0.
        EXPECT_TRUE(r[2].toInt() >= 1 && r[2].toInt() <= 3) << frequency.toStdString();
        EXPECT_FALSE(r[3].toString().isEmpty()) << frequency.toStdString();
        // OR-ing Priority, Lockout and Delay gives 0 only when all three are 0.
        EXPECT_EQ(r[4].toInt() | r[5].toInt() | r[6].toInt(), 0) << frequency.toStdString();
        // The frequency text is the key, so the same frequency written with different decimals
        // would not count as a duplicate.
        EXPECT_FALSE(modeOf.contains(frequency)) << "duplicate " << frequency.toStdString();
        modeOf.insert(frequency, r[2].toInt());
        servicesUsed.insert(r[1].toString());
    }
    // Weather radio, marine calling and aviation emergency (amplitude modulated).
    for (const char *wx :
         {"162.4000", "162.4250", "162.4500", "162.4750", "162.5000", "162.5250", "162.5500"})
        EXPECT_TRUE(modeOf.contains(QLatin1String(wx))) << wx;
    EXPECT_TRUE(modeOf.contains(QStringLiteral("156.8000")));
    // value() returns 0 for a missing key, so this fails both when 121.5000 is absent and when its
    // mode is not 1.
    EXPECT_EQ(modeOf.value(QStringLiteral("121.5000")), 1);
    // The preset searches find something on a first start.
    for (const char *preset : {"PP", "PF", "PM"})
        EXPECT_TRUE(servicesUsed.contains(QLatin1String(preset))) << preset;
}

TEST(DataStores, ServiceCodesAreTwoLettersWithTheirNames)
{
    const Store store(QStringLiteral("service.mdb"));
    EXPECT_EQ(store.columnNames(QStringLiteral("Codes")),
              QStringList({QStringLiteral("Description"), QStringLiteral("Code")}));
    QHash<QString, QString> nameOf;
    for (const QVariantList &r : store.rows(QStringLiteral("SELECT Description, Code FROM Codes"))) {
        const QString code = r[1].toString();
        // Exactly two characters that are unchanged by upper-casing; digits would pass this check
        // as well.
        EXPECT_TRUE(code.size() == 2 && code == code.toUpper()) << code.toStdString();
        EXPECT_FALSE(r[0].toString().isEmpty()) << code.toStdString();
        EXPECT_FALSE(nameOf.contains(code)) << "duplicate " << code.toStdString();
        nameOf.insert(code, r[0].toString());
    }
    // The three codes used by the preset searches must carry these exact names.
    EXPECT_EQ(nameOf.value(QStringLiteral("PP")), QLatin1String("Police"));
    EXPECT_EQ(nameOf.value(QStringLiteral("PF")), QLatin1String("Fire"));
    EXPECT_EQ(nameOf.value(QStringLiteral("PM")), QLatin1String("Emergency Medical"));
}

TEST(DataStores, ErrorsExplainEveryNumberTheProgramRaises)
{
    const Store store(QStringLiteral("Errors.mdb"));
    EXPECT_EQ(store.columnNames(QStringLiteral("ERR")),
              QStringList({QStringLiteral("ErrorNum"), QStringLiteral("Description")}));
    const int raised[] = {6,    9,    11,   13,   53,   58,   61,   62,   70,   75,
                          76,   3000, 3001, 3020, 3021, 3022, 3024, 3026, 3027, 3051,
                          3061, 3075, 3078, 3131, 3165, 3167, 3265, 3315, 3343, 50000};
    // Every listed number must have exactly one row, and its description must be longer than 80
    // characters.
    for (int number : raised) {
        const auto rows =
            store.rows(QStringLiteral("SELECT Description FROM ERR WHERE ErrorNum = %1").arg(number));
        ASSERT_EQ(rows.size(), 1) << number;
        EXPECT_GT(rows[0][0].toString().size(), 80) << number;
    }
    // Texts written for this system, not for the one the numbers come from.
    for (const QVariantList &r : store.rows(QStringLiteral("SELECT ErrorNum, Description FROM ERR")))
        EXPECT_FALSE(r[1].toString().contains(QLatin1Char('\\'))) << r[0].toInt();
}

TEST(DataStores, SearchRangesHaveOrderedLimits)
{
    const Store store(QStringLiteral("Search.mdb"));
    // The Mem # column name holds a space and a #, so the query below must double-quote it.
    EXPECT_EQ(store.columnNames(QStringLiteral("Entries")),
              QStringList({QStringLiteral("Mem #"), QStringLiteral("Description"), QStringLiteral("Lower"),
                           QStringLiteral("Upper")}));
    const auto rows = store.rows(QStringLiteral("SELECT \"Mem #\", Description, Lower, Upper FROM Entries"));
    ASSERT_GE(rows.size(), 5);
    QSet<int> memories;
    for (const QVariantList &r : rows) {
        EXPECT_FALSE(memories.contains(r[0].toInt())) << r[0].toInt();
        memories.insert(r[0].toInt());
        // An empty description stores nothing when downloaded.
        EXPECT_FALSE(r[1].toString().isEmpty()) << r[0].toInt();
        // Lower must be stored as a real; an integer or a text value would give another type here,
        // since types follow the stored value.
        EXPECT_EQ(r[2].typeId(), QMetaType::Double) << r[0].toInt();
        // The limits must be strictly ordered: equal Lower and Upper fail as well as reversed
        // ones.
        EXPECT_LT(r[2].toDouble(), r[3].toDouble()) << r[0].toInt();
    }
}
