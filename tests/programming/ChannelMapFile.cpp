/*
 * Builds channel-map files for tests and points a program's channel-map source at one.
 * writeChannelMap copies the template store and fills its DefaultTable in a single transaction.
 * openChannelMap then reads an already written path and leaves the cursor on the first record.
 */
#include "programming/ChannelMapFile.h"

#include "app/Program.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreFiles.h"

namespace {

void writeFields(RecordSet &records, const MapChannel &c)
{
    records.setField(QStringLiteral("Frequency"), c.frequency);
    records.setField(QStringLiteral("Lockout"), c.lockout);
    records.setField(QStringLiteral("Delay"), c.delay);
    records.setField(QStringLiteral("Priority"), c.priority);
    records.setField(QStringLiteral("Mode"), c.mode);
}

} // namespace

void writeChannelMap(const QString &path, const QList<MapChannel> &channels)
{
    copyStoreFile(QStringLiteral(DIALOOM_TEST_DATA "/template.map"), path);
    DataSource source;
    source.setDatabaseName(path);
    source.setRecordSource(QStringLiteral("DefaultTable"));
    source.Refresh();
    RecordSet &records = source.Recordset();
    source.BeginTrans();
    // The template's one blank record becomes the first channel.
    records.MoveFirst();
    records.Edit();
    // channels.value(0) gives a default MapChannel when the list is empty, so an empty list still
    // leaves the template's record as one blank "Empty" channel.
    writeFields(records, channels.value(0));
    records.Update();
    // Each further channel is appended with its own AddNew/Update pair, so record order follows
    // list order.
    for (qsizetype i = 1; i < channels.size(); ++i) {
        records.AddNew();
        writeFields(records, channels[i]);
        records.Update();
    }
    source.CommitTrans();
    source.Close();
}

void openChannelMap(Program &program, const QString &path)
{
    DataSource &map = program.stores().channelMapSource;
    map.setDatabaseName(path);
    map.setRecordSource(QStringLiteral("DefaultTable"));
    map.Refresh();
    map.Recordset().MoveFirst();
}
