#pragma once

#include "db/TableSchema.h"

#include <QString>
#include <QVariant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A prepared SQLite statement that finalizes itself. Failures throw RunError.
class Statement
{
public:
    Statement() = default;
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool isValid() const { return m_stmt != nullptr; }

    // True while a row is available.
    bool step();
    // Ready to run again, bindings cleared.
    void reset();

    void bindInt64(int index, qint64 value);
    // Null, whole numbers, reals, texts and byte arrays as the value holds them.
    void bind(int index, const QVariant &value);

    qint64 int64At(int column) const;
    double doubleAt(int column) const;
    bool isNullAt(int column) const;
    // A column read back as the field's kind wants it.
    QVariant valueAt(int column, FieldKind kind) const;

private:
    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    // The UTF-8 of each bound text, kept until it is bound again or the
    // statement is reset, so that SQLite need not copy it.
    std::vector<QByteArray> m_texts;
};
