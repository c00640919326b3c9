#pragma once

#include "programming/SentChannel.h"

#include <QHash>
#include <QString>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;
class UserPrompts;

// What each channel of one scanner model last received, kept in a small
// SQLite file of its own in the data directory ("PRO2032.sent"). A channel's
// entry is written, in its own transaction, only after all of its keys have
// gone out, and taken away before its first key goes: however a download
// ends, even by a crash, the file holds exactly the channels the scanner
// really holds. A file that cannot be read as this model's record is told
// and started afresh (every channel then counts as changed); a file that
// cannot be written is told once and the downloads go on without it.
class SentRecord
{
public:
    SentRecord(const QString &directory, const QString &model, UserPrompts &prompts);
    ~SentRecord();
    SentRecord(const SentRecord &) = delete;
    SentRecord &operator=(const SentRecord &) = delete;

    static QString filePath(const QString &directory, const QString &model);
    QString path() const { return m_path; }
    bool isOpen() const { return m_db != nullptr; }

    // The entry of the channel at a 0-based map position; none when it was
    // never sent, or its last sending did not end.
    std::optional<SentChannel> channel(int position) const;
    QHash<int, SentChannel> channels() const;
    // When the channel's entry was written, as UTC "yyyy-MM-ddTHH:mm:ss.zzzZ".
    QString sentAt(int position) const;

    // Before a channel's first key: the scanner's channel is no longer known.
    void sending(int position);
    // After its last key.
    void sent(int position, const SentChannel &channel);
    // The scanner was reset or programmed by hand.
    void forgetAll();

private:
    enum class Fault { None, Damaged, OtherVersion, OtherModel };
    bool openFile();
    Fault check();
    void create();
    bool prepare();
    void close();
    void writeFailed();
    bool exec(const char *sql);

    QString m_path;
    QString m_model;
    UserPrompts &m_prompts;
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_insert = nullptr;
    sqlite3_stmt *m_delete = nullptr;
};
