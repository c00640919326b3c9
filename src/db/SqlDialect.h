#pragma once

#include "db/TableSchema.h"

#include <QString>
#include <functional>
#include <optional>

// Translates the program's small SQL dialect (the record sources and find
// criteria it builds) into SQLite SQL. A tokenizer reads the text; field names
// are checked against the table's layout, so a misspelt name fails here and
// not half-way through a command. Failures throw RunError (3075 and 3131 for
// syntax, 3061 for an unknown name, 3078 from the lookup for an unknown table).
class SqlDialect
{
public:
    // A record source made into what the keyset cursor runs.
    struct Source
    {
        TableSchema table;
        QString where;   // SQLite expression; empty for all rows
        QString orderBy; // SQLite order terms; empty for the table's own order

        // The rows where val(field) lies between two numbers, when the whole
        // WHERE says just that: a value index on the field can then find them.
        struct ValueRange
        {
            int field = -1;
            std::optional<double> low, high;
            bool lowIncluded = true, highIncluded = true;
        };
        ValueRange valueRange;
        // The field whose val() alone orders the rows ascending; -1 otherwise.
        int valueOrder = -1;

        // SELECT rowid ... in result order; rows that sort alike keep the table's order.
        QString keysetSql() const;
    };

    // Gives a table's layout by name (compared without case) or throws 3078.
    using TableLookup = std::function<TableSchema(const QString &name)>;

    // A table name (bare or in brackets) or "SELECT [DISTINCTROW] * From T
    // [WHERE ...] [Order by ...][;]".
    static Source translateSource(const QString &recordSource, const TableLookup &lookup);
    // The table a record source names when it is a table name (brackets
    // removed); "" for a SELECT text.
    static QString tableNameOf(const QString &recordSource);

    // A WHERE expression such as "Priority = True", for FindFirst/FindNext.
    static QString translateCriteria(const QString &criteria, const TableSchema &table);
};
