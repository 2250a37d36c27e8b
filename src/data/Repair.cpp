/*
 * Rebuilds a damaged data file. It moves the file aside, makes a fresh one with the schema's
 * tables, then copies the user's tables listed in UserTables from the moved file into the fresh
 * one. The copy runs in one transaction, table by table and row by row. A RepairReport records
 * what each table kept and whether it read through, and repairReportText turns that report into
 * the message shown to the user.
 */
#include "Repair.h"

#include "CopyLock.h"
#include "DataFileCheck.h"
#include "Database.h"
#include "Error.h"
#include "Schema.h"

#include <QDir>
#include <QFile>

#include <optional>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// The user's own tables, which no builder can make again.
struct UserTable
{
    const char16_t *table;
    const char16_t *what;
    // Appended to the SELECT as it stands, so it starts with a space; for tName only rows with
    // Flag set are copied.
    const char16_t *rows = u""; // which rows count (empty: all)
};
constexpr UserTable UserTables[] = {
    {u"TXing", u"姓氏记录"},
    {u"TFilter", u"取名条件"},
    {u"TBirth", u"生辰"},
    {u"TBlock", u"不用的字"},
    {u"TnewWord", u"词表（新字）"},
    {u"TWordDesc", u"词表（字义）"},
    {u"TWordDesc2", u"词表（字义二）"},
    {u"TWordDesc3", u"词表（字义三）"},
    {u"TwordDiao", u"词表（声调）"},
    {u"tName", u"选中的名字", u" WHERE Flag"},
    {u"tRun", u"选中名字所在的名单"},
};

// The columns both files' tables have, in the fresh table's order.
QStringList sharedColumns(Database &fresh, Database &damaged, const QString &table)
{
    QStringList out;
    // Only columns named in both files are copied, so a column present in one schema and not the
    // other is skipped. The damaged file's statement is reset before each rebinding so it can run
    // again.
    Statement columns = fresh.prepare(u"SELECT name FROM pragma_table_info(?)"_s);
    columns.bind(1, table);
    Statement old = damaged.prepare(u"SELECT count(*) FROM pragma_table_info(?) WHERE name=?"_s);
    while (columns.step()) {
        old.reset();
        old.bind(1, table);
        old.bind(2, columns.text(0));
        if (old.step() && old.int64(0) > 0)
            out << columns.text(0);
    }
    return out;
}

// Copies a table of the damaged file into the fresh one, row by row: a read
// that fails at a damaged page keeps what came before it.
SalvagedTable salvage(Database &fresh, Database &damaged, const UserTable &t)
{
    SalvagedTable result{QString::fromUtf16(t.table), QString::fromUtf16(t.what)};
    try {
        // A table missing from the damaged file is marked not present, and the report text skips
        // it. A table with no shared columns stays present and whole, with nothing kept.
        if (!Schema::hasTable(damaged, result.table)) {
            result.present = false;
            return result;
        }
        const QStringList columns = sharedColumns(fresh, damaged, result.table);
        if (columns.isEmpty())
            return result;
        // Column names are double-quoted as SQL identifiers. For columns a and b the insert reads
        // INSERT OR IGNORE INTO "t"("a","b") VALUES(?,?).
        const QString list = u"\""_s + columns.join(u"\",\""_s) + u"\""_s;
        Statement insert = fresh.prepare(u"INSERT OR IGNORE INTO \"%1\"(%2) VALUES(%3)"_s.arg(
            result.table, list, QString(u"?,"_s.repeated(columns.size())).chopped(1)));
        Statement read = damaged.prepare(u"SELECT %1 FROM \"%2\"%3"_s.arg(list, result.table, QString::fromUtf16(t.rows)));
        while (read.step()) {
            insert.reset();
            for (int c = 0; c < columns.size(); ++c)
                insert.bind(c + 1, read.value(c));
            insert.exec();
            ++result.kept;
        }
    } catch (const DatabaseError &) {
        // A database error, whether from reading or inserting, ends this table only. Rows already
        // inserted stay in the transaction, and the next table is still tried.
        result.whole = false;
    }
    return result;
}

} // namespace

RepairReport repairDamagedDataFile(const QString &path)
{
    RepairReport report;
    // Nothing is done for a missing or whole file, and the report's empty aside tells the caller
    // so.
    if (!QFile::exists(path) || dataFileIsWhole(path))
        return report;
    // The file is not moved while another running copy holds it; the error names the path and the
    // number of copies.
    if (const int copies = CopyLock::runningCopies(path); copies > 0)
        throw Error(u"数据文件 %1 已损坏，但有 %2 个 Orvasel 窗口正在使用它。请先关闭所有 Orvasel 窗口，再运行这条命令修复。"_s
                        .arg(QDir::toNativeSeparators(path))
                        .arg(copies));
    report.aside = moveDamagedDataFileAside(path);
    Database fresh(path, Database::OpenMode::Create);
    Schema::createMissingTables(fresh);
    std::optional<Database> damaged;
    try {
        // The moved file is opened read-only. A failing open or schema read leaves the fresh file
        // with its empty tables.
        damaged.emplace(report.aside, Database::OpenMode::ReadOnly);
        Statement schema = damaged->prepare(u"SELECT count(*) FROM sqlite_master"_s);
        (void)schema.step();
    } catch (const DatabaseError &) {
        report.unreadable = true; // not even its list of tables reads
        return report;
    }
    // A single transaction covers all tables and is committed even when some tables came back
    // incomplete.
    Transaction tx(fresh);
    for (const UserTable &t : UserTables)
        report.tables << salvage(fresh, *damaged, t);
    tx.commit();
    return report;
}

QString repairReportText(const RepairReport &report)
{
    if (report.aside.isEmpty())
        return {};
    QStringList kept, lost;
    for (const SalvagedTable &t : report.tables) {
        // Absent tables are left out of both lists. A table can appear in both when it kept rows
        // before a read failed.
        if (!t.present)
            continue;
        if (t.kept > 0)
            kept << u"%1 %2 行"_s.arg(t.what).arg(t.kept);
        if (!t.whole)
            lost << t.what;
    }
    QString text = u"数据文件已损坏，原文件已改名保存为 %1。\n"_s.arg(QDir::toNativeSeparators(report.aside));
    if (report.unreadable)
        return text + u"它已经完全读不出，姓氏记录、取名条件、词表和选中的名字都没能保留；字典和古诗文会重新生成。\n"_s;
    text += kept.isEmpty() ? u"损坏的文件里读不出可保留的内容。\n"_s
                           : u"从中读出并保留了：%1。\n"_s.arg(kept.join(u"，"_s));
    if (!lost.isEmpty())
        text += u"读不全、已丢失部分内容的有：%1。\n"_s.arg(lost.join(u"，"_s));
    text += u"字典和古诗文不从旧文件复制，而是重新生成。\n"_s;
    return text;
}

} // namespace orv
