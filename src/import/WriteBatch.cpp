/*
 * Keeps one transaction open on the destination from construction until commit, rollback or
 * destruction, whichever comes first; the open flag makes each later one do nothing.
 */
#include "import/WriteBatch.h"

#include "base/RunError.h"
#include "db/DataSource.h"

WriteBatch::WriteBatch(DataSource &destination) : m_destination(destination)
{
    m_destination.BeginTrans();
    m_open = true;
}

WriteBatch::~WriteBatch()
{
    if (!m_open)
        return;
    try {
        m_destination.CommitTrans();
    } catch (const RunError &) {
        // The caller is already leaving with an error of its own.
    }
}

void WriteBatch::commit()
{
    if (!m_open)
        return;
    // Cleared before the call, so a commit the store refuses is not tried again by the destructor.
    m_open = false;
    m_destination.CommitTrans();
}

void WriteBatch::rollback()
{
    if (!m_open)
        return;
    m_open = false;
    m_destination.rollback();
}
