/*
 * Builds the value index on a table's Frequency field when the data source reports that it is
 * missing. While the index is built, a progress window's text grows by one dot on each callback
 * from makeValueIndex. Failures of both the check and the build are swallowed. The function ends
 * by passing an empty title and text to progress, whether or not the build succeeded.
 */
#include "store/FrequencyIndex.h"

#include "base/RunError.h"
#include "base/UserPrompts.h"
#include "db/DataSource.h"

void FrequencyIndex::make(DataSource &source, const QString &table, UserPrompts &prompts)
{
    const QString name = QString::fromLatin1(field);
    try {
        if (!source.lacksValueIndex(table, name))
            return;
    } catch (const RunError &) {
        return; // the search itself reports what is wrong with the store
    }
    const QString title = QStringLiteral("Indexing Frequencies");
    QString text = QStringLiteral("Indexing the frequencies of ") + table +
                   QStringLiteral(" so that searches and sorts by frequency are quick. This is done once.");
    prompts.progress(title, text);
    prompts.processEvents();
    try {
        source.makeValueIndex(table, name, [&] {
            text += u'.';
            prompts.progress(title, text);
            prompts.processEvents();
        });
    } catch (const RunError &) {
    }
    prompts.progress(QString(), QString());
}
