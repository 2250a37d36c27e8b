#pragma once

#include "Error.h"

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace orv {

class Statement;

// A database failure; the message is SQLite's own text, the codes SQLite's
// result codes (primary and extended; SQLITE_ERROR when no call gave one).
// Callers tell a busy, read-only or damaged file by the code, never by the text.
class DatabaseError : public Error
{
public:
    explicit DatabaseError(const QString &message, int code = 1, int extendedCode = 1)
        : Error(message), m_code(code & 0xff), m_extendedCode(extendedCode)
    {
    }
    [[nodiscard]] int code() const noexcept { return m_code; }
    [[nodiscard]] int extendedCode() const noexcept { return m_extendedCode; }

private:
    int m_code;
    int m_extendedCode;
};

// One SQLite connection (RAII). Opening sets the busy timeout, so a second
// running copy of Orvasel waits for the file instead of failing, and turns
// secure delete off, so emptying a large candidate table stays quick.
class Database
{
public:
    // ReadWrite falls back to a read-only connection when the file cannot be
    // written (isReadOnly() then says so); ReadOnly never writes.
    enum class OpenMode { ReadWrite, Create, ReadOnly };

    Database();
    explicit Database(const QString &path, OpenMode mode = OpenMode::ReadWrite);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;
    Database(Database &&other) noexcept;
    Database &operator=(Database &&other) noexcept;

    // Turns SQLite's memory statistics off (a global mutex and counters on every
    // allocation). Must run before the first connection of the process opens;
    // the constructor and open() call it, later calls do nothing.
    static void configureLibrary();

    void open(const QString &path, OpenMode mode = OpenMode::ReadWrite);
    void close();
    [[nodiscard]] bool isOpen() const { return m_db != nullptr; }
    [[nodiscard]] const QString &path() const { return m_path; }
    // The connection cannot write the file (a read-only file or open mode).
    [[nodiscard]] bool isReadOnly() const;
    // Throws the DatabaseError a write would meet (a read-only file, a folder
    // where the journal cannot be made), changing nothing. A file that another
    // connection holds locked does not wait and counts as writable.
    void checkWritable();

    // Runs SQL text without parameters (may hold several statements).
    void exec(const QString &sql);
    // Runs one statement with its values bound in order.
    void exec(const QString &sql, const QVariantList &params);
    [[nodiscard]] Statement prepare(const QString &sql);

    [[nodiscard]] qint64 lastInsertRowId() const;
    [[nodiscard]] qint64 changes() const;
    [[nodiscard]] bool inTransaction() const;
    [[nodiscard]] sqlite3 *handle() const { return m_db; }

    static constexpr int BusyTimeoutMs = 5000;

private:
    [[nodiscard]] sqlite3 *checked() const;

    sqlite3 *m_db = nullptr;
    QString m_path;
};

// A prepared statement (RAII). Parameters are 1-based, columns 0-based.
class Statement
{
public:
    Statement(sqlite3 *db, const QString &sql);
    ~Statement();
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    Statement(Statement &&other) noexcept;
    Statement &operator=(Statement &&other) noexcept;

    // Binds a value: null, bool, integer, floating point or text.
    Statement &bind(int index, const QVariant &value);
    Statement &bindAll(const QVariantList &values);
    void clearBindings();

    // True while a row is available; false once the statement is done.
    [[nodiscard]] bool step();
    // Runs to the end, discarding rows.
    void exec();
    void reset();

    [[nodiscard]] int columnCount() const;
    [[nodiscard]] QString columnName(int column) const;
    // Case-insensitive, as SQL names are; -1 when there is no such column.
    [[nodiscard]] int columnIndex(const QString &name) const;
    [[nodiscard]] bool isNull(int column) const;
    [[nodiscard]] QString text(int column) const; // empty for null
    [[nodiscard]] qint64 int64(int column) const;
    [[nodiscard]] double real(int column) const;
    [[nodiscard]] QVariant value(int column) const; // invalid QVariant for null

    [[nodiscard]] QString sql() const;
    [[nodiscard]] sqlite3_stmt *handle() const { return m_stmt; }

private:
    [[noreturn]] void fail(int rc) const;

    sqlite3 *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
};

// A write transaction (RAII): rolled back unless committed.
class Transaction
{
public:
    explicit Transaction(Database &db);
    ~Transaction();
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    void commit();
    void rollback();
    [[nodiscard]] bool isActive() const { return m_active; }

private:
    Database &m_db;
    bool m_active = false;
};

} // namespace orv
