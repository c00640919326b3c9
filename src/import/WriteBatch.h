#pragma once

class DataSource;

// Writes of a long walk grouped in transactions, so that each record is not
// waited for on the disk. Whatever was written stays: the batch is committed
// on every way out, also when an error or Esc ends the walk.
class WriteBatch
{
public:
    explicit WriteBatch(DataSource &destination);
    ~WriteBatch();
    WriteBatch(const WriteBatch &) = delete;
    WriteBatch &operator=(const WriteBatch &) = delete;

    // Counts one record; every `size` records the batch is committed and a new one begun.
    void written(int size);
    // Commits what was written; throws RunError when the store refuses.
    void commit();

private:
    DataSource &m_destination;
    bool m_open = false;
    int m_pending = 0;
};
