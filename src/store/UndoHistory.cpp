/*
 * Keeps the undo and redo lists for the frequency database and the channel map. finishStep runs
 * after a command and collects each open file's pending changes from its ChangeRecorder into one
 * Step. undo and redo pick the newest step whose files are still open exactly as recorded. apply
 * writes it, inverted when undoing, and carry moves it to the other list and refreshes the grids.
 * m_budget caps the bytes the steps hold, and trim drops the oldest steps to stay under it.
 * forgetFile drops every step touching a file whose history can no longer be applied.
 */
#include "store/UndoHistory.h"

#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/ChangeRecorder.h"
#include "db/DataSource.h"
#include "db/RecordSet.h"
#include "db/StoreConnection.h"
#include "store/MainWindowModel.h"
#include "store/Stores.h"

#include <algorithm>

namespace {

QString undoTitle()
{
    return QStringLiteral("Undo");
}

// Integer division truncates, so a budget of 1,572,864 bytes is reported as "1".
QString megabytes(qint64 bytes)
{
    return QString::number(bytes / (1024 * 1024));
}

} // namespace

// Sums the recorded bytes of each file's change; size and trim count steps by this figure.
qint64 UndoHistory::Step::bytes() const
{
    qint64 total = 0;
    for (const Change &change : changes)
        total += change.recorded->bytes();
    return total;
}

UndoHistory::UndoHistory(Stores &stores, MainWindowModel &window, UserPrompts &prompts)
    : m_stores(stores), m_window(window), m_prompts(prompts)
{}

// Any store other than Database resolves to the channel map.
DataSource &UndoHistory::source(Store store) const
{
    return store == Store::Database ? m_stores.frequencySource : m_stores.channelMapSource;
}

void UndoHistory::finishStep(const QString &caption)
{
    Step step;
    step.bankTab = m_window.selectedBankTab;
    bool tooLarge = false;
    for (const Store store : {Store::Database, Store::Map}) {
        DataSource &data = source(store);
        const auto &connection = data.connection();
        ChangeRecorder *recorder = connection ? connection->recorder() : nullptr;
        // A source with no open connection or no recorder adds nothing to the step.
        if (!recorder)
            continue;
        recorder->setLimit(m_budget);
        recorder->check();
        if (!recorder->hasChanges())
            continue;
        const QString path = connection->path();
        // A change over the budget is dropped, and so is the file's older history, since the file
        // no longer matches it.
        if (recorder->pendingSize() > m_budget) {
            // Too large to keep; the file's earlier steps no longer fit it either.
            recorder->discard();
            forgetFile(path);
            tooLarge = true;
            continue;
        }
        // position stays -1 unless the source has a recordset; showChanged clamps it later.
        Change change{
            store, path, connection->identity(), {}, recorder->countersAtStart(), recorder->counters(), -1};
        try {
            change.recorded = recorder->takeRecorded();
        } catch (const RunError &) {
            forgetFile(path);
            continue;
        }
        // No rows recorded: the file is skipped but its history is kept.
        if (change.recorded->rows() == 0)
            continue;
        if (change.recorded->bytes() > m_budget) {
            forgetFile(path);
            tooLarge = true;
            continue;
        }
        if (data.hasRecordset())
            change.position = data.Recordset().AbsolutePosition();
        step.changes.append(std::move(change));
    }
    QString name = caption;
    // A caption such as "Transfer of %1 Records", with 3 rows in the database and 2 in the map,
    // becomes "Transfer of 5 Records".
    if (caption.contains(QLatin1String("%1"))) {
        int rows = 0;
        for (const Change &change : std::as_const(step.changes))
            rows += change.recorded->rows();
        name = caption.arg(rows);
    }
    const bool added = !step.changes.isEmpty();
    if (added) {
        step.caption = name;
        // Done again on top of a new step, an undone step would no longer fit.
        for (const Change &change : std::as_const(step.changes))
            m_undone.removeIf(touching(change.path));
        // trim may drop older steps. It drops this one too when two files that each fit the budget
        // exceed it together.
        m_done.append(std::move(step));
        trim();
    }
    // A change that was too large alone still emits, because forgetFile may have removed steps.
    if (added || tooLarge)
        Q_EMIT changed();
    if (tooLarge)
        m_prompts.show(
            QStringLiteral("%1 cannot be undone: its changes are larger than the %2 MB kept for undoing.")
                .arg(name, megabytes(m_budget)),
            undoTitle(), UserPrompts::Icon::Information);
}

void UndoHistory::finishChannelEdit()
{
    // Any RunError from reading the field leaves the name empty, so the generic caption is used.
    QString channel;
    try {
        channel = m_stores.channelMapSource.Recordset().field(QStringLiteral("Channel")).toString();
    } catch (const RunError &) {
    }
    finishStep(channel.isEmpty() ? QStringLiteral("Edit of a Channel")
                                 : QStringLiteral("Edit of Channel ") + channel);
}

void UndoHistory::finishRecordEdit()
{
    int position = -1;
    try {
        position = m_stores.frequencySource.Recordset().AbsolutePosition();
    } catch (const RunError &) {
    }
    // AbsolutePosition counts from zero: position 4 is captioned "Edit of Record 5".
    finishStep(position < 0 ? QStringLiteral("Edit of a Record")
                            : QStringLiteral("Edit of Record %1").arg(position + 1));
}

// A change is open only when its store has a recorder on the same path and identity, and the
// connection reports isCurrent.
bool UndoHistory::isOpen(const Change &change) const
{
    const auto &connection = source(change.store).connection();
    return connection && connection->recorder() && connection->path() == change.path &&
           connection->identity() == change.identity && connection->isCurrent();
}

bool UndoHistory::isOpen(const Step &step) const
{
    return std::all_of(step.changes.cbegin(), step.changes.cend(),
                       [this](const Change &change) { return isOpen(change); });
}

// Closed steps are skipped, not removed, so a step can become undoable again once its file's
// connection matches again.
int UndoHistory::undoable() const
{
    for (qsizetype i = m_done.size() - 1; i >= 0; --i)
        if (isOpen(m_done[i]))
            return int(i);
    return -1;
}

int UndoHistory::redoable() const
{
    for (qsizetype i = m_undone.size() - 1; i >= 0; --i)
        if (isOpen(m_undone[i]))
            return int(i);
    return -1;
}

QString UndoHistory::undoText() const
{
    const int i = undoable();
    return i < 0 ? QStringLiteral("Undo") : QStringLiteral("Undo ") + m_done[i].caption;
}

QString UndoHistory::redoText() const
{
    const int i = redoable();
    return i < 0 ? QStringLiteral("Redo") : QStringLiteral("Redo ") + m_undone[i].caption;
}

bool UndoHistory::undo()
{
    return carry(m_done, m_undone, undoable(), true);
}

bool UndoHistory::redo()
{
    return carry(m_undone, m_done, redoable(), false);
}

// The step is copied before it is removed. refuse, called inside apply, can remove steps from both
// lists, and on failure i is not used again.
bool UndoHistory::carry(QList<Step> &from, QList<Step> &to, int i, bool undoing)
{
    if (i < 0)
        return false;
    const Step step = from[i];
    if (!apply(step, undoing))
        return false;
    from.removeAt(i);
    to.append(step);
    showChanged(step);
    Q_EMIT changed();
    return true;
}

// Two passes: every change is built before any is applied, so a ChangedElsewhere file stops the
// step with nothing written.
bool UndoHistory::apply(const Step &step, bool undoing)
{
    const QString verb = undoing ? QStringLiteral("undone") : QStringLiteral("done again");
    const auto failed = [&](const Change &change, const RunError &e) {
        m_prompts.show(QStringLiteral("%1 could not be %2: %3\nThe file %4 is as it was.")
                           .arg(step.caption, verb, e.description(), change.path),
                       undoTitle(), UserPrompts::Icon::Critical);
    };
    // A step is built from what its rows hold the first time it is needed.
    for (const Change &change : step.changes) {
        try {
            if (source(change.store).connection()->recorder()->build(*change.recorded) ==
                ChangeRecorder::Built::ChangedElsewhere) {
                refuse(step, change, verb);
                return false;
            }
        } catch (const RunError &e) {
            failed(change, e);
            return false;
        }
    }
    // A step of two files is applied file by file; what was applied is put
    // back when a later file refuses, so no step is ever half applied.
    QList<const Change *> applied;
    // Reverses the files already applied, newest first. When undoing, this applies the original
    // changes and restores countersAfter. Errors are ignored so every remaining file is still
    // tried.
    const auto putBack = [&] {
        for (auto it = applied.crbegin(); it != applied.crend(); ++it) {
            const Change &change = **it;
            try {
                ChangeRecorder *recorder = source(change.store).connection()->recorder();
                const QByteArray &changes = change.recorded->changes();
                recorder->apply(undoing ? changes : ChangeRecorder::invert(changes));
                recorder->setCounters(undoing ? change.countersAfter : change.countersBefore);
            } catch (const RunError &) {
            }
        }
    };
    // Each file is applied in step order. After a RunError or a Conflict, the files before it are
    // put back.
    for (const Change &change : step.changes) {
        ChangeRecorder *recorder = source(change.store).connection()->recorder();
        const QByteArray &changes = change.recorded->changes();
        ChangeRecorder::Applied result = ChangeRecorder::Applied::Done;
        try {
            // Rows written back as they were change nothing to apply.
            if (!changes.isEmpty())
                result = recorder->apply(undoing ? ChangeRecorder::invert(changes) : changes);
            // The record counter goes back with the records, so the next new
            // record is numbered as it would have been.
            if (result == ChangeRecorder::Applied::Done)
                recorder->setCounters(undoing ? change.countersBefore : change.countersAfter);
        } catch (const RunError &e) {
            putBack();
            failed(change, e);
            return false;
        }
        // The rows no longer match the recorded changes, so the step is refused and its file's
        // history cleared.
        if (result == ChangeRecorder::Applied::Conflict) {
            putBack();
            refuse(step, change, verb);
            return false;
        }
        // Counted only for files whose changes went through.
        source(change.store).connection()->noteChange();
        applied.append(&change);
    }
    return true;
}

// Clears the file's history from both lists, then emits so the Undo and Redo texts follow.
void UndoHistory::refuse(const Step &step, const Change &change, const QString &verb)
{
    forgetFile(change.path);
    Q_EMIT changed();
    m_prompts.show(
        QStringLiteral(
            "%1 cannot be %2: the file %3 was changed by another program since. Nothing was changed, and the file's undo history is cleared.")
            .arg(step.caption, verb, change.path),
        undoTitle(), UserPrompts::Icon::Exclamation);
}

void UndoHistory::showChanged(const Step &step)
{
    bool map = false;
    bool database = false;
    for (const Change &change : step.changes) {
        DataSource &data = source(change.store);
        try {
            // After Refresh the saved position is clamped to the records: position 12 with 10
            // records becomes 9, and -1 becomes 0.
            data.Refresh();
            RecordSet &records = data.Recordset();
            if (records.RecordCount() > 0)
                records.setAbsolutePosition(std::clamp(change.position, 0, records.RecordCount() - 1));
            // The grid shows the first record the step changed, where it still is.
            const qint64 first = ChangeRecorder::firstKey(change.recorded->changes());
            // A negative key means there is no first key; a failed bookmark leaves the clamped
            // position current.
            if (first >= 0) {
                try {
                    records.setBookmark(qlonglong(first));
                } catch (const RunError &) {
                }
            }
        } catch (const RunError &) {
            // The grid shows what it can; the file itself is right.
        }
        (change.store == Store::Map ? map : database) = true;
    }
    if (map && m_window.hasBanks() && m_stores.channelMapSource.hasRecordset()) {
        // The bank of that channel, as the command showed it.
        RecordSet &channels = m_stores.channelMapSource.Recordset();
        const int position = channels.AbsolutePosition();
        // With 50 channels per bank, position 130 gives 2.6, which truncates to bank 2. With no
        // current record, the bank the command showed is used.
        const int bank = position < 0 ? step.bankTab : int(position / m_window.channelsPerBank());
        // The position is set again after the tab changes, so the changed channel stays current in
        // its bank.
        if (bank != m_window.selectedBankTab && m_window.selectBankTab(bank) && position >= 0)
            channels.setAbsolutePosition(position);
    }
    if (database)
        Q_EMIT m_stores.frequencyDatabaseChanged();
    if (map)
        Q_EMIT m_stores.channelMapChanged();
}

// Used by removeIf: a step matches when any of its changes belongs to the file.
std::function<bool(const UndoHistory::Step &)> UndoHistory::touching(const QString &path)
{
    return [path](const Step &step) {
        return std::any_of(step.changes.cbegin(), step.changes.cend(),
                           [&path](const Change &c) { return c.path == path; });
    };
}

// Clears both lists, so neither undo nor redo can reach a state of this file that no longer fits.
void UndoHistory::forgetFile(const QString &path)
{
    m_done.removeIf(touching(path));
    m_undone.removeIf(touching(path));
}

// Open recorders get the new limit at once. A smaller budget trims the lists immediately.
void UndoHistory::setBudget(qint64 bytes)
{
    m_budget = bytes;
    for (const Store store : {Store::Database, Store::Map})
        if (const auto &connection = source(store).connection(); connection && connection->recorder())
            connection->recorder()->setLimit(bytes);
    trim();
    Q_EMIT changed();
}

qint64 UndoHistory::size() const
{
    qint64 total = 0;
    for (const Step &step : m_done)
        total += step.bytes();
    for (const Step &step : m_undone)
        total += step.bytes();
    return total;
}

// With a 10 MB budget, done steps of 4 and 5 MB and an undone step of 3 MB total 12 MB. Dropping
// the 4 MB step leaves 8 MB, so trimming stops there.
void UndoHistory::trim()
{
    // The oldest steps go first; the steps undone are the newest of all.
    qint64 kept = size();
    while (kept > m_budget && !m_done.isEmpty())
        kept -= m_done.takeFirst().bytes();
    while (kept > m_budget && !m_undone.isEmpty())
        kept -= m_undone.takeFirst().bytes();
}
