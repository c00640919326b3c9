#pragma once

class DataSource;

// The writes of a long walk in one transaction, so that each record is not
// waited for on the disk. Whatever was written stays: the batch is committed
// on every way out, also when an error or Esc ends the walk, unless the
// walk rolls it back.
class WriteBatch
{
public:
    explicit WriteBatch(DataSource &destination);
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

    // Commits what was written; throws RunError when the store refuses.
    void commit();
    // Undoes what was written, for a walk whose source proved unreadable.
    void rollback();

private:
    DataSource &m_destination;
    bool m_open = false;
};
