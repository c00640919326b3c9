/*
 * Translates the store's record sources and search criteria into SQLite SQL. A Lexer hands out one
 * token at a time to a recursive-descent Parser. The Parser descends from OR through AND, NOT,
 * comparisons, sums, products and signs down to primaries. Each level returns an Expr that holds
 * the SQL text, how tightly it binds, and facts such as a plain field, val() of a field or a
 * numeric literal; callers add parentheses only where SQLite's precedence needs them.
 * translateSource takes a bare table name or a "SELECT * FROM … [WHERE …] [ORDER BY …]" statement
 * and records value ranges and a val() ordering for the value index, while translateCriteria takes
 * a lone expression against a known schema.
 */
#include "db/SqlDialect.h"

#include "db/StoreError.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// A default Token is End, so running off the text yields End with no extra state.
enum class TokenType { Name, Bracketed, String, Number, Symbol, End };

struct Token
{
    TokenType type = TokenType::End;
    QString text; // names without brackets, strings without quotes, symbols as written
    // Offset of the token's first character in the whole text, used for error positions; for a
    // bracketed name or a string it is the opening bracket or quote.
    qsizetype pos = 0;
};

// Reads one token at a time, so that a fault is reported with the clause it is in.
class Lexer
{
public:
    // The lexer holds only the text and a read offset, so a copy of it gives an independent
    // lookahead.
    explicit Lexer(const QString &text) : m_text(text) {}

    // Throws through fail() on text that is no token.
    template <typename Fail> Token next(Fail fail)
    {
        // Whitespace is skipped before pos is recorded, so an End token's pos is the text length.
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
        Token t;
        t.pos = m_pos;
        if (m_pos >= m_text.size())
            return t;
        const QChar c = m_text[m_pos];
        // A name starts with a letter or underscore and goes on over letters, digits and
        // underscores, e.g. "Priority_2"; isLetter also admits non-ASCII letters.
        if (c.isLetter() || c == u'_') {
            qsizetype end = m_pos;
            while (end < m_text.size() && (m_text[end].isLetterOrNumber() || m_text[end] == u'_'))
                ++end;
            t.type = TokenType::Name;
            t.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
        } else if (c == u'[') {
            // A bracketed name ends at the first ']' and has no escape for a ']' inside it; "[Due
            // Date]" yields the name "Due Date".
            const qsizetype close = m_text.indexOf(u']', m_pos + 1);
            if (close < 0)
                fail(m_pos, QStringLiteral("a name in brackets has no closing ']'"));
            t.type = TokenType::Bracketed;
            t.text = m_text.mid(m_pos + 1, close - m_pos - 1);
            if (t.text.isEmpty())
                fail(m_pos, QStringLiteral("empty brackets"));
            // SQLite reads a statement only up to its first NUL.
            if (t.text.contains(QChar(0)))
                fail(m_pos, QStringLiteral("a name in brackets holds a NUL character"));
            m_pos = close + 1;
        } else if (c == u'\'' || c == u'"') {
            // A doubled quote stands for one quote inside the text.
            QString value;
            qsizetype i = m_pos + 1;
            for (;;) {
                if (i >= m_text.size())
                    fail(m_pos, QStringLiteral("the text ends inside a quoted string"));
                // Only the quote character that opened the string closes it, so in 'it"s' the
                // double quote is plain text, and 'it''s' reads as it's.
                if (m_text[i] == c) {
                    if (i + 1 < m_text.size() && m_text[i + 1] == c) {
                        value.append(c);
                        i += 2;
                        continue;
                    }
                    break;
                }
                value.append(m_text[i++]);
            }
            if (value.contains(QChar(0)))
                fail(m_pos, QStringLiteral("a quoted string holds a NUL character"));
            t.type = TokenType::String;
            t.text = value;
            m_pos = i + 1;
        } else if (isDigit(c) || (c == u'.' && m_pos + 1 < m_text.size() && isDigit(m_text[m_pos + 1]))) {
            // Digits, an optional fraction and an optional exponent; ".5" and "3." are numbers,
            // and "1.5e+3" is a single token.
            qsizetype end = m_pos;
            while (end < m_text.size() && isDigit(m_text[end]))
                ++end;
            if (end < m_text.size() && m_text[end] == u'.') {
                ++end;
                while (end < m_text.size() && isDigit(m_text[end]))
                    ++end;
            }
            // The exponent is taken only when digits follow its optional sign, so "2e" lexes as
            // the number "2" followed by the name "e".
            if (end < m_text.size() && (m_text[end] == u'e' || m_text[end] == u'E')) {
                qsizetype e = end + 1;
                if (e < m_text.size() && (m_text[e] == u'+' || m_text[e] == u'-'))
                    ++e;
                if (e < m_text.size() && isDigit(m_text[e])) {
                    while (e < m_text.size() && isDigit(m_text[e]))
                        ++e;
                    end = e;
                }
            }
            t.type = TokenType::Number;
            t.text = m_text.mid(m_pos, end - m_pos);
            m_pos = end;
        } else {
            // Two-character operators are tried first, so "a<=b" yields "<=" and not "<" followed
            // by "=".
            static const QString twoCharSymbols[] = {QStringLiteral("<="), QStringLiteral(">="),
                                                     QStringLiteral("<>")};
            for (const QString &s : twoCharSymbols) {
                if (QStringView(m_text).mid(m_pos, 2) == s) {
                    t.type = TokenType::Symbol;
                    t.text = s;
                    m_pos += 2;
                    return t;
                }
            }
            // "!" and "." separate a table qualifier from a field name, and ";" may end a
            // statement; any character outside this set is rejected at once.
            if (!QStringLiteral("=<>()*,;!.+-/&").contains(c))
                fail(m_pos, QStringLiteral("'%1' is not allowed here").arg(c));
            t.type = TokenType::Symbol;
            t.text = c;
            ++m_pos;
        }
        return t;
    }

    const QString &text() const { return m_text; }

private:
    // Only ASCII digits count; QChar::isDigit would also take digits of other scripts.
    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

    QString m_text;
    qsizetype m_pos = 0;
};

// Binding strength of a translated expression, loosest first.
enum Level { OrLevel = 1, AndLevel, NotLevel, CompareLevel, AddLevel, MulLevel, UnaryLevel, Atom };

// One translated subexpression: its SQL text and binding level, plus the facts later steps use to
// choose parentheses, collation, casts and the value range.
struct Expr
{
    Expr(QString text, int strength) : sql(std::move(text)), level(strength) {}

    QString sql;
    // Callers compare this with the level an operator needs; a lower level means the SQL must be
    // put in parentheses before it is combined.
    int level = Atom;
    bool isString = false;      // a quoted literal; value holds its text
    bool quotient = false;      // the result of "/", real already
    bool concatenation = false; // the result of "&"
    QString value;
    int field = -1;                       // ordinal when the expression is a plain field
    int valOf = -1;                       // ordinal when the expression is val() of a plain field
    std::optional<double> number;         // a numeric literal, signed
    SqlDialect::Source::ValueRange range; // what a comparison of val() with a number keeps
};

// The rows both ranges keep; none when they read different fields.
SqlDialect::Source::ValueRange intersect(const SqlDialect::Source::ValueRange &a,
                                         const SqlDialect::Source::ValueRange &b)
{
    // Only two ranges over the same val() field combine; a side with no range (field -1) leaves
    // the whole AND with none.
    if (a.field < 0 || a.field != b.field)
        return {};
    SqlDialect::Source::ValueRange r = a;
    // The tighter lower bound wins, and on equal bounds the exclusive one wins: "val(f) >= 5 AND
    // val(f) > 5" keeps low 5 excluded, and a further "AND val(f) < 10" gives 5 < value < 10.
    if (b.low && (!r.low || *b.low > *r.low || (*b.low == *r.low && !b.lowIncluded))) {
        r.low = b.low;
        r.lowIncluded = b.lowIncluded;
    }
    if (b.high && (!r.high || *b.high < *r.high || (*b.high == *r.high && !b.highIncluded))) {
        r.high = b.high;
        r.highIncluded = b.highIncluded;
    }
    return r;
}

QString quoteString(const QString &text)
{
    // Embedded single quotes are doubled, so it's becomes 'it''s'.
    QString quoted = text;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

QString wrap(const Expr &e, bool needed)
{
    return needed ? u'(' + e.sql + u')' : e.sql;
}

// SQLite's parser overflows at about 90 open parentheses, and at fewer than
// 20 inside function calls with several arguments.
constexpr int maxNesting = 12;

// How deeply the parentheses of translated SQL nest, outside its quoted texts and names.
int sqlNesting(const QString &sql)
{
    int depth = 0;
    int deepest = 0;
    QChar quote;
    for (const QChar c : sql) {
        // Parentheses inside a quoted text or a double-quoted name are not counted: "(a + (b))"
        // has depth 2, and "'(('" has depth 0.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar(); // a doubled quote closes and reopens
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'(') {
            deepest = std::max(deepest, ++depth);
        } else if (c == u')') {
            --depth;
        }
    }
    return deepest;
}

// Pattern of the classic Like ("*", "?") as a SQLite LIKE pattern with "\"
// escaping the characters LIKE would take as wildcards.
QString likePattern(const QString &pattern, bool *escaped)
{
    // For example, "a*b_?" becomes "a%b\__" with escaped set, which makes like() append an ESCAPE
    // clause.
    QString out;
    *escaped = false;
    for (QChar c : pattern) {
        if (c == u'*') {
            out.append(u'%');
        } else if (c == u'?') {
            out.append(u'_');
        } else if (c == u'%' || c == u'_' || c == u'\\') {
            out.append(u'\\');
            out.append(c);
            *escaped = true;
        } else {
            out.append(c);
        }
    }
    return out;
}

// One instance serves one text: start() is called first, then exactly one of select() or
// criteria().
class Parser
{
public:
    // errorNumber picks the RunError number and the message form until select() or enterClause()
    // changes it.
    Parser(const QString &text, int errorNumber) : m_lexer(text), m_errorNumber(errorNumber) {}

    // Loads the first token; select() and criteria() expect to find it in m_token.
    void start() { advance(); }

    // The record source once "SELECT" has been seen.
    SqlDialect::Source select(const SqlDialect::TableLookup &lookup)
    {
        // Faults outside a clause report the whole text, so the clause offset and the error number
        // are reset here.
        m_clauseStart = 0;
        m_errorNumber = StoreError::FromSyntax;
        expectName("SELECT");
        // DISTINCTROW is accepted and dropped; it leaves no trace in the Source.
        if (isName("DISTINCTROW"))
            advance();
        if (!isSymbol("*"))
            fail(QStringLiteral("only \"SELECT *\" and \"SELECT DISTINCTROW *\" are understood"));
        advance();
        expectName("FROM");
        if (m_token.type != TokenType::Name && m_token.type != TokenType::Bracketed)
            fail(QStringLiteral("a table name must follow FROM"));
        SqlDialect::Source source;
        // The lookup turns the name, plain or bracketed, into a schema; while the clauses are
        // parsed, field references are resolved against it through m_table.
        source.table = lookup(m_token.text);
        m_table = &source.table;
        advance();

        // The WHERE expression becomes the keyset filter, and its AND-joined val() comparisons
        // become the source's value range.
        if (isName("WHERE")) {
            advance();
            enterClause();
            const Expr where = expression();
            source.where = where.sql;
            source.valueRange = where.range;
            // ORDER may follow the expression directly; any other leftover token is reported as a
            // missing operator.
            if (!isName("ORDER"))
                endOfClause();
            // Whatever follows the clause is again reported against the whole statement.
            m_errorNumber = StoreError::FromSyntax;
        }
        if (isName("ORDER")) {
            advance();
            expectName("BY");
            enterClause();
            QStringList keys;
            for (;;) {
                const Expr key = expression();
                QString term = key.sql;
                // A plain Text field used as a sort key sorts without case, so "ORDER BY Name
                // DESC" gives Name's identifier followed by " COLLATE NOCASE DESC".
                if (key.field >= 0 && m_table->fields[key.field].kind == FieldKind::Text)
                    term += QStringLiteral(" COLLATE NOCASE");
                if (isName("ASC") || isName("DESC")) {
                    term += u' ' + m_token.text.toUpper();
                    advance();
                }
                // Every key overwrites valueOrder, but only the first key can set it, so it stays
                // set only when the sole key is val() of a plain field in ascending order:
                // "val(Code)" sets it, while "val(Code), Name" and "val(Code) DESC" clear it.
                if (keys.isEmpty() && key.valOf >= 0 && !term.endsWith(QLatin1String(" DESC")))
                    source.valueOrder = key.valOf;
                else
                    source.valueOrder = -1;
                keys.append(term);
                if (!isSymbol(","))
                    break;
                advance();
            }
            source.orderBy = keys.join(QStringLiteral(", "));
            endOfClause();
            m_errorNumber = StoreError::FromSyntax;
        }
        // One trailing ";" is allowed; any token after it is reported together with the rest of
        // the text.
        if (isSymbol(";"))
            advance();
        if (m_token.type != TokenType::End)
            fail(QStringLiteral("characters found after the end of the statement: '%1'")
                     .arg(m_lexer.text().mid(m_token.pos)));
        return source;
    }

    // A lone expression against the given table; a ";" or any other leftover token is reported as
    // a missing operator.
    QString criteria(const TableSchema &table)
    {
        m_table = &table;
        const Expr e = expression();
        if (m_token.type != TokenType::End)
            failMissingOperator();
        return e.sql;
    }

private:
    void advance()
    {
        // Lexing faults also go through failAt, so they carry the current error number and clause
        // offset.
        m_token = m_lexer.next([this](qsizetype pos, const QString &why) { failAt(pos, why); });
    }

    // Keywords match without regard to case and only as unbracketed names, so "[Order]" is never a
    // keyword.
    bool isName(const char *keyword) const
    {
        return m_token.type == TokenType::Name &&
               m_token.text.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char *symbol) const
    {
        return m_token.type == TokenType::Symbol && m_token.text == QLatin1String(symbol);
    }
    void expectName(const char *keyword)
    {
        if (!isName(keyword))
            fail(QStringLiteral("%1 expected").arg(QLatin1String(keyword)));
        advance();
    }
    void expectSymbol(const char *symbol)
    {
        if (isSymbol(symbol)) {
            advance();
            return;
        }
        // Before the end of the text or another symbol, the message names the expected symbol;
        // before a name, number or string, as in "(a b)", it is reported as a missing operator.
        if (m_token.type == TokenType::End || m_token.type == TokenType::Symbol)
            fail(QStringLiteral("'%1' expected before %2").arg(QLatin1String(symbol), tokenText()));
        failMissingOperator();
    }

    // A clause ends with the statement or its ";"; anything else is a missing operator.
    void endOfClause()
    {
        if (m_token.type != TokenType::End && !isSymbol(";"))
            failMissingOperator();
    }

    void enterClause()
    {
        // From the clause's first token on, faults use the expression error number, and positions
        // count from this token.
        m_clauseStart = m_token.pos;
        m_errorNumber = StoreError::ExpressionSyntax;
    }

    QString tokenText() const
    {
        switch (m_token.type) {
        case TokenType::End: return QStringLiteral("the end of the text");
        case TokenType::String: return quoteString(m_token.text);
        case TokenType::Bracketed: return u'[' + m_token.text + u']';
        default: return u'\'' + m_token.text + u'\'';
        }
    }

    [[noreturn]] void fail(const QString &why) { failAt(m_token.pos, why); }
    [[noreturn]] void failMissingOperator()
    {
        fail(QStringLiteral("missing operator before %1").arg(tokenText()));
    }

    // For example, "SELECT * FROM t WHERE x = )" fails at ')' and quotes the text "x = )" with
    // position 5; a fault before WHERE quotes the whole statement with its 1-based offset.
    [[noreturn]] void failAt(qsizetype pos, const QString &why)
    {
        const QString &text = m_lexer.text();
        if (m_errorNumber == StoreError::FromSyntax)
            throw RunError(m_errorNumber,
                           QStringLiteral("Syntax error in the record source '%1' at position %2: %3.")
                               .arg(text)
                               .arg(pos + 1)
                               .arg(why));
        throw RunError(m_errorNumber,
                       QStringLiteral("Syntax error in query expression '%1' at position %2: %3.")
                           .arg(text.mid(m_clauseStart))
                           .arg(pos - m_clauseStart + 1)
                           .arg(why));
    }

    Expr orExpr()
    {
        Expr left = andExpr();
        while (isName("OR")) {
            advance();
            const Expr right = andExpr();
            // OR is the loosest level, so neither side needs parentheses; the result carries no
            // value range, so only ranges joined by AND reach Source::valueRange.
            left = {left.sql + QStringLiteral(" OR ") + right.sql, OrLevel};
        }
        return left;
    }

    Expr andExpr()
    {
        Expr left = notExpr();
        while (isName("AND")) {
            advance();
            const Expr right = notExpr();
            // Only operands looser than AND, i.e. OR results, are put in parentheses.
            Expr both{wrap(left, left.level < AndLevel) + QStringLiteral(" AND ") +
                          wrap(right, right.level < AndLevel),
                      AndLevel};
            both.range = intersect(left.range, right.range);
            left = both;
        }
        return left;
    }

    // Nesting is bounded so that a hostile text cannot exhaust the stack, and
    // so that SQLite's parser, whose stack is far shallower, takes whatever
    // is accepted here.
    void nest()
    {
        // Each NOT, unary sign, opening parenthesis and function call counts one level while its
        // operand is parsed, and the caller decrements afterwards, so "((((x))))" reaches 4.
        if (++m_nesting > maxNesting)
            fail(QStringLiteral("the expression is nested too deeply"));
    }

    // A whole expression; its translation must nest no deeper than the text
    // may, whatever parentheses the translation adds.
    Expr expression()
    {
        // The translation can nest deeper than the text, because CAST( and added parentheses count
        // too, so the output is measured as well.
        const Expr e = orExpr();
        if (sqlNesting(e.sql) > maxNesting)
            fail(QStringLiteral("the expression is nested too deeply"));
        return e;
    }

    Expr notExpr()
    {
        if (isName("NOT")) {
            advance();
            nest();
            const Expr operand = notExpr();
            --m_nesting;
            return {QStringLiteral("NOT ") + wrap(operand, operand.level < NotLevel), NotLevel};
        }
        return comparison();
    }

    // SQLite ranks = below <, so any comparison inside another one keeps its parentheses.
    Expr comparison()
    {
        // The loop chains comparisons from the left: "a = b = c" becomes "(a = b) = c" through
        // operand().
        Expr left = additive();
        for (;;) {
            if (m_token.type == TokenType::Symbol &&
                (m_token.text == u'=' || m_token.text == QLatin1String("<>") || m_token.text == u'<' ||
                 m_token.text == u'>' || m_token.text == QLatin1String("<=") ||
                 m_token.text == QLatin1String(">="))) {
                const QString op = m_token.text;
                advance();
                const Expr right = additive();
                Expr compared{operand(left) + u' ' + op + u' ' + operand(right), CompareLevel};
                compared.range = rangeOf(left, op, right);
                left = compared;
            } else if (isName("LIKE") || (isName("NOT") && peekIsLike())) {
                // "x NOT LIKE p" is told apart from a NOT that belongs elsewhere by peeking one
                // token past the NOT.
                const bool negated = isName("NOT");
                if (negated)
                    advance();
                advance();
                const Expr pattern = additive();
                left = like(left, pattern, negated);
            } else if (isName("BETWEEN")) {
                // The value is worked out once for both bounds.
                advance();
                // BETWEEN consumes its own AND, so in "x BETWEEN 1 AND 5 AND y" the second AND is
                // left for andExpr as a logical AND.
                const Expr low = additive();
                expectName("AND");
                const Expr high = additive();
                left = {operand(left) + QStringLiteral(" BETWEEN ") + operand(low) + QStringLiteral(" AND ") +
                            operand(high),
                        CompareLevel};
            } else if (isName("IS")) {
                advance();
                const bool negated = isName("NOT");
                if (negated)
                    advance();
                if (!isName("NULL"))
                    fail(QStringLiteral("NULL expected after IS"));
                advance();
                // IS NULL binds like a comparison, so a comparison before it is put in
                // parentheses: "a = b IS NULL" becomes "(a = b) IS NULL".
                left = {wrap(left, left.level <= CompareLevel) +
                            (negated ? QStringLiteral(" IS NOT NULL") : QStringLiteral(" IS NULL")),
                        CompareLevel};
            } else {
                return left;
            }
        }
    }

    // "val(field) op number" as a range of values; none for anything else.
    static SqlDialect::Source::ValueRange rangeOf(const Expr &left, const QString &op, const Expr &right)
    {
        SqlDialect::Source::ValueRange r;
        // Only val(field) on the left with a finite numeric literal on the right yields a range;
        // "5 < val(x)" and "<>" yield none.
        if (left.valOf < 0 || !right.number || op == QLatin1String("<>"))
            return r;
        r.field = left.valOf;
        const double n = *right.number;
        // "=" sets both bounds inclusively, ">" and "<" set one exclusive bound, and ">=" and "<="
        // set one inclusive bound; "val(Code) > -2" gives low -2 excluded and no high bound.
        if (op == u'=' || op == u'>' || op == QLatin1String(">=")) {
            r.low = n;
            r.lowIncluded = op != u'>';
        }
        if (op == u'=' || op == u'<' || op == QLatin1String("<=")) {
            r.high = n;
            r.highIncluded = op != u'<';
        }
        return r;
    }

    bool peekIsLike()
    {
        // The next token is lexed on a copy, so m_lexer and m_token stay unchanged; a lexing fault
        // in that token is thrown from here.
        Lexer copy = m_lexer;
        const Token next = copy.next([this](qsizetype pos, const QString &why) { failAt(pos, why); });
        return next.type == TokenType::Name &&
               next.text.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0;
    }

    // A quoted text compared with anything is compared without case.
    static QString operand(const Expr &e)
    {
        // "Name = 'abc'" becomes "Name = 'abc' COLLATE NOCASE"; any other operand is put in
        // parentheses when it is a comparison or looser.
        if (e.isString)
            return e.sql + QStringLiteral(" COLLATE NOCASE");
        return wrap(e, e.level <= CompareLevel);
    }

    static Expr like(const Expr &value, const Expr &pattern, bool negated)
    {
        const QString subject = wrap(value, value.level <= CompareLevel);
        const QString no = negated ? QStringLiteral("NOT ") : QString();
        // A literal pattern with no "#" or "[" becomes SQLite LIKE, so "Name LIKE 'A*'" ends in
        // "LIKE 'A%'"; other patterns go to classic_like as untranslated SQL, and a negated call
        // takes NotLevel because of its "NOT " prefix.
        if (pattern.isString && !pattern.value.contains(u'#') && !pattern.value.contains(u'[')) {
            bool escaped = false;
            const QString translated = likePattern(pattern.value, &escaped);
            QString sql = subject + u' ' + no + QStringLiteral("LIKE ") + quoteString(translated);
            if (escaped)
                sql += QStringLiteral(" ESCAPE '\\'");
            return {sql, CompareLevel};
        }
        // Digit and character-list wildcards, or a pattern that is not a literal.
        return {no + QStringLiteral("classic_like(") + value.sql + QStringLiteral(", ") + pattern.sql + u')',
                negated ? NotLevel : Atom};
    }

    Expr additive()
    {
        Expr left = multiplicative();
        while (isSymbol("+") || isSymbol("-") || isSymbol("&")) {
            const QString op = m_token.text;
            advance();
            const Expr right = multiplicative();
            // "a & b & c" becomes "a || b || c" because an earlier concatenation is not wrapped,
            // while "a + b & c" becomes "(a + b) || c".
            if (op == u'&') {
                // "||" binds tighter than arithmetic in SQLite, "&" looser in the
                // dialect; "||" chains from the left as "&" does.
                left = {wrap(left, left.level < Atom && !left.concatenation) + QStringLiteral(" || ") +
                            wrap(right, right.level < Atom),
                        AddLevel};
                left.concatenation = true;
            } else {
                // The right operand is wrapped when it binds no tighter than a sum, which keeps
                // the grouping of subtraction.
                left = {wrap(left, left.level < AddLevel) + u' ' + op + u' ' +
                            wrap(right, right.level <= AddLevel),
                        AddLevel};
            }
        }
        return left;
    }

    Expr multiplicative()
    {
        Expr left = unary();
        while (isSymbol("*") || isSymbol("/")) {
            const bool divide = isSymbol("/");
            advance();
            const Expr right = unary();
            // The dialect's "/" always divides as real numbers; a quotient is
            // real already, so "a / b / c" needs no cast around "a / b".
            const bool cast = divide && !left.quotient;
            // "a / b / c" becomes "CAST(a AS REAL) / b / c"; "a * b / c" becomes "CAST(a * b AS
            // REAL) / c", with the whole left side inside the CAST.
            left = {(cast ? QStringLiteral("CAST(") + left.sql + QStringLiteral(" AS REAL)")
                          : wrap(left, left.level < MulLevel)) +
                        (divide ? QStringLiteral(" / ") : QStringLiteral(" * ")) +
                        wrap(right, right.level <= MulLevel),
                    MulLevel};
            // Only the last operator sets the flag: after "*" it is cleared, so a later "/" casts
            // again.
            left.quotient = divide;
        }
        return left;
    }

    Expr unary()
    {
        if (isSymbol("-") || isSymbol("+")) {
            const bool minus = isSymbol("-");
            advance();
            nest();
            const Expr operand = unary();
            --m_nesting;
            // A unary plus vanishes, so "+x" translates to x.
            if (!minus)
                return operand;
            // A minus before a minus would read as "--", which starts a comment in SQLite.
            Expr negated{u'-' + wrap(operand, operand.level <= UnaryLevel), UnaryLevel};
            // The negated literal keeps its value, so "val(x) > -3" still yields a range.
            if (operand.number)
                negated.number = -*operand.number;
            return negated;
        }
        return primary();
    }

    Expr primary()
    {
        const Token t = m_token;
        switch (t.type) {
        case TokenType::Number: {
            advance();
            Expr e{t.text, Atom};
            const double n = t.text.toDouble();
            // Only a finite value is kept; otherwise the literal still translates as text but
            // gives no value range.
            if (std::isfinite(n))
                e.number = n;
            return e;
        }
        case TokenType::String: {
            advance();
            // Both quote styles come out single-quoted: "say ""hi""" becomes 'say "hi"'.
            Expr e{quoteString(t.text), Atom};
            e.isString = true;
            e.value = t.text;
            return e;
        }
        case TokenType::Symbol:
            if (t.text == u'(') {
                advance();
                nest();
                const Expr inner = orExpr();
                --m_nesting;
                expectSymbol(")");
                // The group keeps range, valOf and number, so "(val(x)) > 2" still yields a range;
                // field and isString are not carried over.
                Expr grouped{u'(' + inner.sql + u')', Atom};
                grouped.range = inner.range;
                grouped.valOf = inner.valOf;
                grouped.number = inner.number;
                return grouped;
            }
            fail(QStringLiteral("'%1' cannot start an expression").arg(t.text));
        case TokenType::End: fail(QStringLiteral("the expression ends too early"));
        case TokenType::Name:
            if (isName("TRUE") || isName("FALSE")) {
                advance();
                // TRUE becomes -1 and FALSE becomes 0.
                return {t.text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0 ? QStringLiteral("-1")
                                                                                        : QStringLiteral("0"),
                        Atom};
            }
            if (isName("NULL")) {
                advance();
                return {QStringLiteral("NULL"), Atom};
            }
            // An unbracketed reserved word cannot be an operand, so "x = AND" fails here.
            if (isReserved(t.text))
                fail(QStringLiteral("missing operand before '%1'").arg(t.text));
            [[fallthrough]];
        case TokenType::Bracketed: break;
        }

        // A name followed by "(" is a function call; otherwise it is a field, optionally qualified
        // as "Table!Field" or "Table.Field".
        advance();
        if (isSymbol("("))
            return call(t);
        QString qualifier;
        QString name = t.text;
        if (isSymbol("!") || isSymbol(".")) {
            advance();
            if (m_token.type != TokenType::Name && m_token.type != TokenType::Bracketed)
                fail(QStringLiteral("a field name must follow '%1!'").arg(t.text));
            qualifier = name;
            name = m_token.text;
            advance();
        }
        // The qualifier must name the source's own table, compared without regard to case.
        if (!qualifier.isEmpty() && qualifier.compare(m_table->name, Qt::CaseInsensitive) != 0)
            throw RunError(
                StoreError::UnknownName,
                QStringLiteral(
                    "Unknown name '%1!%2': the record source reads the table '%3'. (Too few parameters. Expected 1.)")
                    .arg(qualifier, name, m_table->name));
        const int field = m_table->fieldIndex(name);
        if (field < 0)
            throw RunError(
                StoreError::UnknownName,
                QStringLiteral("The table '%1' has no field '%2'. (Too few parameters. Expected 1.)")
                    .arg(m_table->name, name));
        // The SQL uses the field name as the schema spells it, and the ordinal is kept for ORDER
        // BY collation and for val().
        Expr e{quoteIdentifier(m_table->fields[field].name), Atom};
        e.field = field;
        return e;
    }

    // A call of one of the store's functions, its name as SQLite knows it.
    Expr call(const Token &name)
    {
        // The functions the parser knows, with their argument counts; only "val", the first entry,
        // feeds value ranges and ordering.
        static const struct
        {
            const char *name;
            int arguments;
        } functions[] = {{"val", 1}, {"degrees_north", 1}, {"degrees_east", 1}, {"distance_km", 4}};
        const auto *function = std::find_if(std::begin(functions), std::end(functions), [&](const auto &f) {
            return name.text.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0;
        });
        // An unknown function name is reported at the name's position, before any argument is
        // read.
        if (function == std::end(functions))
            failAt(name.pos, QStringLiteral("undefined function '%1' in expression").arg(name.text));
        advance();
        nest();
        QStringList arguments;
        int field = -1; // of a single argument that is a plain field
        for (;;) {
            const Expr argument = orExpr();
            arguments.append(argument.sql);
            // field survives only while exactly one argument has been read, so "val(Code)" records
            // Code and "val(Code, 1)" records nothing.
            field = arguments.size() == 1 ? argument.field : -1;
            if (!isSymbol(","))
                break;
            advance();
        }
        --m_nesting;
        // A wrong argument count is reported only when the list ends at ")"; otherwise
        // expectSymbol reports the actual fault.
        if (arguments.size() != function->arguments && isSymbol(")"))
            failAt(name.pos, QStringLiteral("wrong number of arguments used with function '%1' in expression")
                                 .arg(name.text));
        expectSymbol(")");
        // The call is written with the table's lower-case name, so "VAL(x)" becomes "val(x)".
        Expr e{QLatin1String(function->name) + u'(' + arguments.join(QStringLiteral(", ")) + u')', Atom};
        if (function == std::begin(functions))
            e.valOf = field; // val(field): the value index may serve it
        return e;
    }

    static bool isReserved(const QString &word)
    {
        static const char *const words[] = {"SELECT", "FROM", "WHERE",       "ORDER",  "BY",
                                            "AND",    "OR",   "NOT",         "LIKE",   "IS",
                                            "ASC",    "DESC", "DISTINCTROW", "BETWEEN"};
        for (const char *w : words)
            if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }

    Lexer m_lexer;
    Token m_token;
    // FromSyntax outside clauses, ExpressionSyntax inside them.
    int m_errorNumber;
    // Start offset of the current clause; error positions and the quoted text are relative to it.
    qsizetype m_clauseStart = 0;
    int m_nesting = 0;
    // Schema that field names are resolved against; select() or criteria() sets it before any
    // expression is parsed.
    const TableSchema *m_table = nullptr;
};

} // namespace

QString SqlDialect::Source::keysetSql() const
{
    QString sql = QStringLiteral("SELECT rowid FROM ") + quoteIdentifier(table.name);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // rowid is always the last sort key, so rows with equal keys come in a fixed order; with no
    // ORDER BY the keyset is in rowid order.
    sql += QStringLiteral(" ORDER BY ") +
           (orderBy.isEmpty() ? QStringLiteral("rowid") : orderBy + QStringLiteral(", rowid"));
    return sql;
}

QString SqlDialect::tableNameOf(const QString &recordSource)
{
    const QString text = recordSource.trimmed();
    // A statement is recognised by "select" as a whole word, so "selection" counts as a table name
    // while "select *" gives an empty name.
    if (text.startsWith(QLatin1String("select"), Qt::CaseInsensitive) &&
        !(text.size() > 6 && (text[6].isLetterOrNumber() || text[6] == u'_')))
        return QString();
    // A table name, as the store spells it or in brackets.
    if (text.size() >= 2 && text.startsWith(u'[') && text.endsWith(u']'))
        return text.mid(1, text.size() - 2);
    // Anything else is taken as written; "[Due Date]" gives "Due Date".
    return text;
}

SqlDialect::Source SqlDialect::translateSource(const QString &recordSource, const TableLookup &lookup)
{
    const QString text = recordSource.trimmed();
    // The same whole-word test as tableNameOf; a plain table name never reaches the parser, and
    // its Source has empty where and orderBy.
    if (!text.startsWith(QLatin1String("select"), Qt::CaseInsensitive) ||
        (text.size() > 6 && (text[6].isLetterOrNumber() || text[6] == u'_'))) {
        Source source;
        source.table = lookup(tableNameOf(text));
        return source;
    }
    Parser parser(text, StoreError::FromSyntax);
    parser.start();
    return parser.select(lookup);
}

QString SqlDialect::translateCriteria(const QString &criteria, const TableSchema &table)
{
    // Criteria faults use the expression error number, and positions count from the start of the
    // criteria text.
    Parser parser(criteria, StoreError::ExpressionSyntax);
    parser.start();
    return parser.criteria(table);
}
