/*
 * Wraps the SQLite C API in three RAII types: Database owns a connection, Statement owns a
 * prepared statement made from it, and Transaction holds a write transaction on a Database. Every
 * failing call becomes a DatabaseError that carries SQLite's message and codes. sqliteError builds
 * it from the connection's state, so it is built before the connection is closed or the statement
 * is reset. A Statement keeps only the raw connection pointer, not the Database it came from.
 */
#include "Database.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <sqlite3.h>

#include <mutex>
#include <utility>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Without a connection (a failed open may leave none), only the generic text of the result code is
// available. With one, sqlite3_errmsg gives the message of the connection's latest failed call.
QString sqliteMessage(sqlite3 *db, int rc)
{
    if (db)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

// The error of a failed call: the connection's extended code when it has one.
DatabaseError sqliteError(sqlite3 *db, int rc)
{
    // The extended code is kept only when its low byte matches this call's primary code; otherwise
    // the connection's last error belongs to another call. Example: rc 10 with extended 3082 (10 |
    // 12<<8) gives code 10 and extended 3082, while an extended 5 gives extended 10.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    return DatabaseError(sqliteMessage(db, rc), rc & 0xff, (extended & 0xff) == (rc & 0xff) ? extended : rc);
}

} // namespace

// --- Database ----------------------------------------------------------------

Database::Database() = default;

Database::Database(const QString &path, OpenMode mode)
{
    open(path, mode);
}

Database::~Database()
{
    close();
}

// The moved-from object is left closed, so its destructor closes nothing.
Database::Database(Database &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_path(std::move(other.m_path))
{
}

Database &Database::operator=(Database &&other) noexcept
{
    // Self-move is skipped, or close() would end the very connection that is then taken over.
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_path = std::move(other.m_path);
    }
    return *this;
}

void Database::configureLibrary()
{
    // call_once runs the configuration at most once per process, even when several threads open
    // connections at the same moment.
    static std::once_flag once;
    std::call_once(once, [] {
        // Fails harmlessly (SQLITE_MISUSE) when the library is already running.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        sqlite3_initialize();
    });
}

void Database::open(const QString &path, OpenMode mode)
{
    configureLibrary();
    // An open connection is closed first, so reopening on a new path never keeps the old handle.
    close();
    // The absolute path is stored, so path() names the same file after the working folder changes.
    const QString full = QFileInfo(path).absoluteFilePath();
    int flags = (mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_NOMUTEX;
    if (mode == OpenMode::Create)
        flags |= SQLITE_OPEN_CREATE;
    sqlite3 *db = nullptr;
    // A file that cannot be opened for writing (read-only, immutable) is opened
    // read-only by SQLite itself; isReadOnly() tells.
    const int rc = sqlite3_open_v2(full.toUtf8().constData(), &db, flags, nullptr);
    // sqlite3_open_v2 may hand back a handle even when it fails. The error is read from that
    // handle before it is closed, because closing frees the message.
    if (rc != SQLITE_OK) {
        const DatabaseError error = sqliteError(db, rc);
        sqlite3_close(db);
        throw error;
    }
    m_db = db;
    m_path = full;
    sqlite3_extended_result_codes(m_db, 0);
    // Waits up to BusyTimeoutMs (5000 ms) for a lock held by another connection before a call
    // returns SQLITE_BUSY.
    sqlite3_busy_timeout(m_db, BusyTimeoutMs);
    try {
        // Reading the schema here makes a damaged or foreign file fail at open,
        // not at the first command that needs it.
        exec(u"PRAGMA secure_delete=OFF; SELECT count(*) FROM sqlite_master;"_s);
    } catch (...) {
        // A file that opened but whose schema cannot be read leaves this object closed, just as a
        // failed sqlite3_open_v2 does.
        close();
        throw;
    }
}

bool Database::isReadOnly() const
{
    return m_db && sqlite3_db_readonly(m_db, "main") == 1;
}

void Database::checkWritable()
{
    if (isReadOnly())
        throw DatabaseError(u"attempt to write a readonly database"_s, SQLITE_READONLY, SQLITE_READONLY);
    // Rewriting the header's user version with its own value makes SQLite
    // open the journal beside the file, as every real write does; the
    // rollback leaves the file as it was.
    sqlite3_busy_timeout(checked(), 0);
    // The guard restores the normal timeout on every exit, including the return and the throws
    // below. With the zero timeout, BEGIN IMMEDIATE fails at once with SQLITE_BUSY instead of
    // waiting.
    const auto restoreTimeout = qScopeGuard([this] { sqlite3_busy_timeout(m_db, BusyTimeoutMs); });
    try {
        exec(u"BEGIN IMMEDIATE"_s);
        qint64 version = 0;
        {
            Statement read = prepare(u"PRAGMA user_version"_s);
            if (read.step())
                version = read.int64(0);
        }
        // The value is written back unchanged, inside a transaction that is rolled back at the
        // end.
        exec(u"PRAGMA user_version=%1"_s.arg(version));
    } catch (const DatabaseError &e) {
        // The raw sqlite3_exec is used so that a failing rollback cannot replace the error being
        // handled.
        if (inTransaction())
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        if (e.code() == SQLITE_BUSY || e.code() == SQLITE_LOCKED)
            return; // another copy is writing: the file itself is writable
        throw;
    }
    exec(u"ROLLBACK"_s);
}

void Database::close()
{
    if (m_db) {
        // sqlite3_close_v2 defers the real close while statements made from the connection are
        // still unfinalized, instead of failing with SQLITE_BUSY.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

sqlite3 *Database::checked() const
{
    if (!m_db)
        throw DatabaseError(u"The database is not open"_s);
    return m_db;
}

void Database::exec(const QString &sql)
{
    char *err = nullptr;
    // sqlite3_exec runs each statement of the text in turn and stops at the first failure, so
    // earlier statements stay applied.
    const int rc = sqlite3_exec(checked(), sql.toUtf8().constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        DatabaseError error = sqliteError(m_db, rc);
        // The message that sqlite3_exec wrote is preferred to sqlite3_errmsg. It is freed whether
        // or not it was set, since sqlite3_free accepts null.
        if (err)
            error = DatabaseError(QString::fromUtf8(err), error.code(), error.extendedCode());
        sqlite3_free(err);
        throw error;
    }
}

void Database::exec(const QString &sql, const QVariantList &params)
{
    // The temporary Statement is finalized at the end of this expression, also when binding or
    // stepping throws.
    prepare(sql).bindAll(params).exec();
}

Statement Database::prepare(const QString &sql)
{
    return Statement(checked(), sql);
}

qint64 Database::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(checked());
}

qint64 Database::changes() const
{
    return sqlite3_changes64(checked());
}

bool Database::inTransaction() const
{
    // SQLite is in autocommit mode outside an explicit transaction, so zero means a transaction is
    // open.
    return m_db && sqlite3_get_autocommit(m_db) == 0;
}

// --- Statement ---------------------------------------------------------------

Statement::Statement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray utf8 = sql.toUtf8();
    // Passing the byte length spares SQLite a scan for the terminator. Only the first statement of
    // the text is prepared, and the rest is ignored.
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK)
        fail(rc);
    if (!m_stmt) // only blanks or a comment
        throw DatabaseError(u"Empty statement"_s);
}

Statement::~Statement()
{
    sqlite3_finalize(m_stmt);
}

Statement::Statement(Statement &&other) noexcept
    : m_db(std::exchange(other.m_db, nullptr)), m_stmt(std::exchange(other.m_stmt, nullptr))
{
}

Statement &Statement::operator=(Statement &&other) noexcept
{
    if (this != &other) {
        // The statement held before the move is finalized first; finalizing null does nothing.
        sqlite3_finalize(m_stmt);
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
    }
    return *this;
}

void Statement::fail(int rc) const
{
    throw sqliteError(m_db, rc);
}

Statement &Statement::bind(int index, const QVariant &value)
{
    int rc = SQLITE_OK;
    // An invalid QVariant and a null one of any type both bind SQL NULL.
    if (!value.isValid() || value.isNull()) {
        rc = sqlite3_bind_null(m_stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // All signed and small integer types, and bool as 0 or 1, bind as 64-bit integers.
            rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
            break;
        case QMetaType::ULongLong:
        case QMetaType::ULong:
            rc = sqlite3_bind_int64(m_stmt, index, qint64(value.toULongLong()));
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
            break;
        default: {
            // Every other type binds as the text of toString(). SQLITE_TRANSIENT makes SQLite copy
            // the bytes, since utf8 is destroyed at the end of this block.
            const QByteArray utf8 = value.toString().toUtf8();
            rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        }
    }
    if (rc != SQLITE_OK)
        fail(rc);
    return *this;
}

Statement &Statement::bindAll(const QVariantList &values)
{
    // Parameters are 1-based, so list element i goes to parameter i+1.
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

void Statement::clearBindings()
{
    // Sets every parameter to NULL; sqlite3_reset alone keeps the bound values.
    sqlite3_clear_bindings(m_stmt);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // sqlite3_errmsg holds the step's message until the statement is reset.
    const DatabaseError error = sqliteError(m_db, rc);
    // Resetting after the error is read lets the statement be stepped again from the start.
    sqlite3_reset(m_stmt);
    throw error;
}

void Statement::exec()
{
    while (step()) {
    }
    // The reset after SQLITE_DONE lets the same statement run again with new bindings.
    sqlite3_reset(m_stmt);
}

void Statement::reset()
{
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

int Statement::columnIndex(const QString &name) const
{
    const int n = columnCount();
    for (int i = 0; i < n; ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

QString Statement::text(int column) const
{
    // sqlite3_column_text returns null for a NULL column. The byte count is taken after it,
    // because the text conversion can change the stored form.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    if (!data)
        return {};
    return QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column));
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QVariant Statement::value(int column) const
{
    // The result follows the type stored in this row's column, not the declared column type.
    // Integers give qint64, reals give double, blobs give QByteArray and NULL gives an invalid
    // QVariant.
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return int64(column);
    case SQLITE_FLOAT:
        return real(column);
    case SQLITE_NULL:
        return {};
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(m_stmt, column)),
                          sqlite3_column_bytes(m_stmt, column));
    default:
        return text(column);
    }
}

QString Statement::sql() const
{
    return QString::fromUtf8(sqlite3_sql(m_stmt));
}

// --- Transaction -------------------------------------------------------------

Transaction::Transaction(Database &db) : m_db(db)
{
    // The write lock is taken at once, waiting up to the busy timeout. If this throws, the object
    // is never built and the destructor does not run.
    m_db.exec(u"BEGIN IMMEDIATE"_s);
    m_active = true;
}

Transaction::~Transaction()
{
    // A connection closed in the meantime has already ended the transaction, so only an open one
    // is rolled back.
    if (m_active && m_db.isOpen()) {
        try {
            m_db.exec(u"ROLLBACK"_s);
        } catch (...) {
            // The connection already ended the transaction (for example on a
            // full disk); nothing is left to undo.
        }
    }
}

void Transaction::commit()
{
    if (!m_active)
        return;
    // m_active is cleared only after COMMIT succeeds, so the destructor still rolls back a failed
    // commit.
    m_db.exec(u"COMMIT"_s);
    m_active = false;
}

void Transaction::rollback()
{
    if (!m_active)
        return;
    // m_active is cleared before ROLLBACK, so the destructor does not retry a rollback that
    // throws.
    m_active = false;
    m_db.exec(u"ROLLBACK"_s);
}

} // namespace orv
