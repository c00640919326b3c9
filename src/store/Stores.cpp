/*
 * Points the frequency and channel-map data sources at a new query or map file and refreshes them.
 * If Refresh throws a RunError, the earlier settings are put back before the error is rethrown, so
 * the source's properties still describe what the grid shows. Only a successful switch emits the
 * matching signal.
 */
#include "store/Stores.h"

#include "base/RunError.h"
#include "db/RecordSet.h"

void Stores::showFrequencyRecords(const QString &recordSource)
{
    const QString previous = frequencySource.RecordSource();
    frequencySource.setRecordSource(recordSource);
    try {
        frequencySource.Refresh();
    } catch (const RunError &) {
        // The grid still shows the previous result; the record source must say so.
        frequencySource.setRecordSource(previous);
        // Rethrown unchanged so the caller can report it; no signal is emitted for a failed
        // switch.
        throw;
    }
    Q_EMIT frequencyDatabaseChanged();
}

void Stores::showChannelMap(const QString &path, bool announce)
{
    DataSource &map = channelMapSource;
    const QString keptPath = map.DatabaseName();
    const QString keptSource = map.RecordSource();
    map.setDatabaseName(path);
    map.setRecordSource(QStringLiteral("DefaultTable"));
    try {
        map.Refresh();
    } catch (const RunError &) {
        map.setDatabaseName(keptPath);
        map.setRecordSource(keptSource);
        throw;
    }
    // MoveFirst runs only when the map has records; an empty DefaultTable is left as it is.
    RecordSet &records = map.Recordset();
    if (records.RecordCount() > 0)
        records.MoveFirst();
    if (announce)
        Q_EMIT channelMapChanged();
}

void Stores::setEditingDatabase(bool editing)
{
    m_editingDatabase = editing;
    Q_EMIT editingDatabaseChanged(editing);
}
