#include "store/Stores.h"
#include "StationStore.h"
#include "base/RunError.h"
#include "db/RecordSet.h"
#include "programming/ChannelMapFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Counts what the window would hear from the stores.
struct Heard
{
    int frequency = 0;
    int channelMap = 0;
    QList<bool> editing;

    explicit Heard(Stores &stores)
    {
        QObject::connect(&stores, &Stores::frequencyDatabaseChanged, [this] { ++frequency; });
        QObject::connect(&stores, &Stores::channelMapChanged, [this] { ++channelMap; });
        QObject::connect(&stores, &Stores::editingDatabaseChanged, [this](bool on) { editing << on; });
    }
};

QString notAStore(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("broken.map"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("this is no store file at all, only text");
    return path;
}

} // namespace

// The window re-reads the frequency grid exactly when another result is shown;
// a record source the engine refuses leaves the previous one and says nothing.
TEST(Stores, FrequencyRecordsAreAnnouncedOnlyWhenShown)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("stations.mdb"));
    createStationStore(file, {{"154.4300", "KA1"}, {"162.5500", "WXJ39"}});
    Stores stores;
    stores.frequencySource.setDatabaseName(file);
    Heard heard(stores);

    stores.showFrequencyRecords(QStringLiteral("SELECT * From DefaultTable WHERE Frequency = '162.5500';"));
    EXPECT_EQ(heard.frequency, 1);
    EXPECT_EQ(stores.frequencySource.Recordset().RecordCount(), 1);

    const QString shown = stores.frequencySource.RecordSource();
    EXPECT_THROW(stores.showFrequencyRecords(QStringLiteral("SELECT * From NoSuchTable;")), RunError);
    EXPECT_EQ(stores.frequencySource.RecordSource(), shown);
    EXPECT_EQ(heard.frequency, 1);
    EXPECT_EQ(heard.channelMap, 0);
}

// A map that opens is shown at its first channel and announced; one that
// cannot be read leaves the map that was shown, and the window hears nothing.
TEST(Stores, AChannelMapIsAnnouncedOnlyWhenItOpens)
{
    QTemporaryDir dir;
    const QString map = dir.filePath(QStringLiteral("club.map"));
    writeChannelMap(map, {MapChannel{QStringLiteral("154.4300")}, MapChannel{QStringLiteral("162.5500")}});
    Stores stores;
    Heard heard(stores);

    stores.showChannelMap(map);
    EXPECT_EQ(heard.channelMap, 1);
    EXPECT_EQ(stores.channelMapSource.Recordset().AbsolutePosition(), 0);
    EXPECT_EQ(stores.channelMapSource.Recordset().field(0).toString(), "154.4300");

    EXPECT_THROW(stores.showChannelMap(notAStore(dir)), RunError);
    EXPECT_EQ(stores.channelMapSource.DatabaseName(), map);
    EXPECT_EQ(stores.channelMapSource.RecordSource(), "DefaultTable");
    EXPECT_EQ(heard.channelMap, 1);
    EXPECT_EQ(heard.frequency, 0);
}

TEST(Stores, EditModeIsAnnouncedWithItsState)
{
    Stores stores;
    Heard heard(stores);
    stores.setEditingDatabase(true);
    EXPECT_TRUE(stores.editingDatabase());
    stores.setEditingDatabase(false);
    EXPECT_FALSE(stores.editingDatabase());
    EXPECT_EQ(heard.editing, (QList<bool>{true, false}));
}
