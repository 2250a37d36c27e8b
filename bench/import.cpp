// The test page's word-list import of a long pasted list, each format, against
// a plain SQLite routine storing the same rows; and what a disk flush per line
// would cost on the same disk.
//   orvasel-bench-import [--lines 100000] [--dir <folder>]
#include "BenchUtil.h"

#include "Database.h"
#include "Schema.h"
#include "WordListImport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

using namespace Qt::StringLiterals;
using orv::WordListFormat;

namespace {

struct Case
{
    const char *name;
    WordListFormat format;
    QString pattern; // %1 a character, %2 a number
};

QStringList makeLines(const QString &pattern, int count)
{
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        char16_t c = char16_t(0x4E00 + i % 20000);
        if (c == u'划') // a separator of its own
            ++c;
        lines << pattern.arg(QChar(c)).arg(1 + i % 30);
    }
    return lines;
}

void plainExec(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", err);
        std::exit(1);
    }
}

void bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

// The least a hand-written loop does for a line of the fixed "字（N划）…" shape:
// cut at the first separators (UTF-16 positions suffice for these lines), bind,
// step.
void plainStoreDesc2(sqlite3 *db, const QStringList &lines, bool commitPerLine)
{
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO TWordDesc2(Word,BF,Remark) VALUES(?,?,?)", -1, &stmt, nullptr);
    if (!commitPerLine)
        plainExec(db, "BEGIN IMMEDIATE");
    for (const QString &line : lines) {
        const qsizetype open = line.indexOf(u'（');
        const qsizetype strokes = line.indexOf(u'划');
        bindText(stmt, 1, line.left(open));
        sqlite3_bind_int64(stmt, 2, line.mid(open + 1, strokes - open - 1).toLongLong());
        bindText(stmt, 3, line);
        if (sqlite3_step(stmt) != SQLITE_DONE)
            std::exit(1);
        sqlite3_reset(stmt);
    }
    if (!commitPerLine)
        plainExec(db, "COMMIT");
    sqlite3_finalize(stmt);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int count = option(args, u"--lines"_s, u"100000"_s).toInt();
    QTemporaryDir dir(QDir(option(args, u"--dir"_s, QDir::tempPath())).filePath(u"orvasel-bench-XXXXXX"_s));
    if (!dir.isValid())
        return 1;
    const QString path = dir.filePath(u"data.db"_s);
    orv::Database db(path, orv::Database::OpenMode::Create);
    orv::Schema::createMissingTables(db);
    report("import_lines", count, 0);

    const Case cases[] = {
        {"import_button2_s", WordListFormat::NewWord, u"%1(金) %2"_s},
        {"import_button3_s", WordListFormat::WordDesc, u"%1：名用字，%2划"_s},
        {"import_button4_s", WordListFormat::WordDesc2, u"%1（%2划）名用字"_s},
        {"import_button5_s", WordListFormat::WordDesc3, u"%1：名用字，%2划"_s},
        {"import_button6_s", WordListFormat::WordDiao, u"%1 zhāng%2"_s},
    };
    double desc2Seconds = 0;
    QElapsedTimer timer;
    for (const Case &c : cases) {
        const QStringList lines = makeLines(c.pattern, count);
        timer.start();
        const auto result = orv::ImportMemoLines(db, c.format, lines, u"1"_s, u"木"_s);
        const double s = seconds(timer);
        if (!result.failures.isEmpty() || result.storedLines.size() != count) {
            std::fprintf(stderr, "%s: %s\n", c.name, qPrintable(result.failures.value(0)));
            return 1;
        }
        report(c.name, s);
        if (c.format == WordListFormat::WordDesc2)
            desc2Seconds = s;
    }
    db.close();

    // Plain SQLite storing the same Button4 rows in one transaction.
    const QStringList lines = makeLines(cases[2].pattern, count);
    sqlite3 *plain = nullptr;
    sqlite3_open(path.toUtf8().constData(), &plain);
    plainExec(plain, "PRAGMA secure_delete=OFF; DELETE FROM TWordDesc2");
    timer.start();
    plainStoreDesc2(plain, lines, false);
    const double plainSeconds = seconds(timer);
    report("import_button4_plain_sqlite_s", plainSeconds);
    report("import_button4_ratio_to_plain_sqlite", desc2Seconds / plainSeconds, 2);

    // A commit, and so a disk flush, per line: measured on a short list.
    const int sample = std::min(count, 1000);
    timer.start();
    plainStoreDesc2(plain, lines.mid(0, sample), true);
    const double perLine = seconds(timer) / sample;
    report("import_commit_per_line_ms", perLine * 1000.0);
    report("import_commit_per_line_estimate_s", perLine * count, 1);
    sqlite3_close(plain);
    return 0;
}
