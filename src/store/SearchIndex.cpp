/*
 * Builds a missing index on a table's field before a search reads it, with a progress window
 * meanwhile. Both public functions only word the progress text and pass the field and index kind
 * to one shared helper. The helper checks for the index, takes the window's command lock, builds,
 * then clears the progress. A RunError from the check or the build is swallowed, so the caller's
 * search goes on with or without the index.
 */
#include "store/SearchIndex.h"

#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"
#include "store/CommandLock.h"

namespace {

void make(DataSource &source, const QString &table, const QString &field, DataSource::IndexKind kind,
          const QString &title, QString text, MainWindowModel &window, UserPrompts &prompts)
{
    try {
        // An index already present returns before any lock or progress is shown, so later searches
        // pay only for this check.
        if (!source.lacksIndex(table, field, kind))
            return;
    } catch (const RunError &) {
        return; // the search itself reports what is wrong with the store
    }
    // Nothing else may start while the index is built and events run.
    const CommandLock lock(window, prompts);
    prompts.progress(title, text);
    prompts.processEvents();
    try {
        // Each callback from the build adds one dot to the text and lets events run; a build that
        // calls back three times ends with the text followed by "...".
        source.makeIndex(table, field, kind, [&] {
            text += u'.';
            prompts.progress(title, text);
            prompts.processEvents();
        });
    } catch (const RunError &) {
    }
    // An empty title and text clear the progress, after a success and after a swallowed failure
    // alike.
    prompts.progress(QString(), QString());
}

} // namespace

void SearchIndex::frequency(DataSource &source, const QString &table, MainWindowModel &window,
                            UserPrompts &prompts)
{
    make(source, table, QStringLiteral("Frequency"), DataSource::IndexKind::Value,
         QStringLiteral("Indexing Frequencies"),
         QStringLiteral("Indexing the frequencies of ") + table +
             QStringLiteral(" so that searches and sorts by frequency are quick. This is done once."),
         window, prompts);
}

void SearchIndex::text(DataSource &source, const QString &table, const QString &field,
                       MainWindowModel &window, UserPrompts &prompts)
{
    make(source, table, field, DataSource::IndexKind::Text, QStringLiteral("Indexing ") + field,
         QStringLiteral("Indexing the ") + field + QStringLiteral(" field of ") + table +
             QStringLiteral(" so that searches by it are quick. This is done once."),
         window, prompts);
}
