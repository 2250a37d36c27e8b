#include "Schema.h"

#include "Database.h"

#include <QRandomGenerator>

using namespace Qt::StringLiterals;

namespace orv::Schema {

QString wordTableSql(const QString &tableName)
{
    // One row per character and reading. Besides the columns every command
    // reads, the dictionary keeps the naming (Kangxi) stroke count, the
    // traditional form, the radical, the level in the standard table, our
    // gloss, whether the row is the reading names use, how common the
    // character is, and the row's place in dictionary order. The defaults let
    // a small hand-made table leave the newer columns out.
    return u"CREATE TABLE IF NOT EXISTS %1 ("
           "ID INTEGER PRIMARY KEY,"
           "Word TEXT NOT NULL,"
           "PY TEXT NOT NULL,"
           "YD INTEGER NOT NULL CHECK (YD BETWEEN 0 AND 4),"
           "PY1 TEXT NOT NULL CHECK (length(PY1) <= 8),"
           "strokes INTEGER,"
           "fnORln TEXT CHECK (length(fnORln) <= 2),"
           "sex TEXT CHECK (length(sex) <= 2),"
           "xiong TEXT CHECK (length(xiong) <= 1),"
           "wuxing TEXT CHECK (length(wuxing) <= 2),"
           "remark TEXT,"
           "Xing TEXT,"
           "kxStrokes INTEGER,"
           "trad TEXT,"
           "radical TEXT,"
           "level INTEGER,"
           "gloss TEXT NOT NULL DEFAULT '',"
           "nameReading INTEGER NOT NULL DEFAULT 1 CHECK (nameReading IN (0, 1)),"
           "freqRank INTEGER,"
           "nameRank INTEGER,"
           "common INTEGER NOT NULL DEFAULT 1 CHECK (common IN (0, 1)),"
           "pyOrder INTEGER NOT NULL DEFAULT 0"
           ") STRICT"_s.arg(tableName);
}

QString compoundSurnameTableSql()
{
    // PY is the two toned syllables with one blank between ("yù chí").
    return u"CREATE TABLE IF NOT EXISTS tCompoundSurname ("
           "Word TEXT PRIMARY KEY,"
           "PY TEXT NOT NULL"
           ") STRICT"_s;
}

void createMissingTables(Database &db)
{
    db.exec(wordTableSql() + u";"_s);
    for (const QString &sql : nameModelTablesSql(false))
        db.exec(sql);
    // id is the row key the candidate view writes Flag back through; Flag is
    // the chosen mark (0 or 1).
    db.exec(u"CREATE TABLE IF NOT EXISTS tName ("
            "id INTEGER PRIMARY KEY,"
            "Name TEXT, PY TEXT, YD TEXT, py1 TEXT, wuxing TEXT,"
            "strokes INTEGER, fnORln TEXT, sex TEXT, xiong INTEGER,"
            "Flag INTEGER NOT NULL DEFAULT 0,"
            "pyKey INTEGER,"
            "score INTEGER"
            ") STRICT;"
            // The chosen-only filter reads the few chosen rows from this index
            // instead of scanning millions; rows with Flag 0 cost it nothing.
            "CREATE INDEX IF NOT EXISTS tNameChosen ON tName(Flag) WHERE Flag=1;"
            "CREATE TABLE IF NOT EXISTS TXing ("
            "word TEXT, xing TEXT, Dao TEXT, strokes TEXT, wuxing TEXT, xiong TEXT"
            ") STRICT;"
            "CREATE TABLE IF NOT EXISTS TnewWord (Word TEXT, WuXing TEXT, BF INTEGER) STRICT;"
            "CREATE TABLE IF NOT EXISTS TWordDesc (Word TEXT, WuXing TEXT, BF INTEGER, Remark TEXT) STRICT;"
            "CREATE TABLE IF NOT EXISTS TWordDesc2 (Word TEXT, BF INTEGER, Remark TEXT) STRICT;"
            "CREATE TABLE IF NOT EXISTS TWordDesc3 (Word TEXT, Remark TEXT, BF INTEGER) STRICT;"
            "CREATE TABLE IF NOT EXISTS TwordDiao (Word TEXT, PY TEXT) STRICT;"
            // The birth-time panel's data (one row), kept with the surname record.
            "CREATE TABLE IF NOT EXISTS TBirth (birth TEXT, longitude REAL, useLongitude INTEGER,"
            " midnight INTEGER, zodiac TEXT, hiddenStems INTEGER) STRICT;"_s);
    // Last, so the pages of the older tables keep their places in a new file.
    db.exec(compoundSurnameTableSql() + u";"_s);
    // The generation filters kept with the surname record: one row, the
    // wanted elements written together ("木水").
    db.exec(u"CREATE TABLE IF NOT EXISTS TFilter (commonOnly INTEGER NOT NULL, elements TEXT NOT NULL,"
            " fixed TEXT NOT NULL DEFAULT '', fixedPosition INTEGER NOT NULL DEFAULT 0,"
            " sex TEXT NOT NULL DEFAULT '') STRICT;"_s);
    // A TFilter from before the fixed character (辈分字) and sex gains them.
    for (const QString &column : {u"fixed TEXT NOT NULL DEFAULT ''"_s, u"fixedPosition INTEGER NOT NULL DEFAULT 0"_s,
                                  u"sex TEXT NOT NULL DEFAULT ''"_s}) {
        Statement columns = db.prepare(u"SELECT count(*) FROM pragma_table_info('TFilter') WHERE name=?"_s);
        columns.bind(1, column.section(u' ', 0, 0));
        if (columns.step() && columns.int64(0) == 0)
            db.exec(u"ALTER TABLE TFilter ADD COLUMN %1;"_s.arg(column));
    }
    // The family's block list: characters a run never uses.
    db.exec(u"CREATE TABLE IF NOT EXISTS TBlock (Word TEXT PRIMARY KEY) STRICT;"_s);
    // Where a name taken from the classics comes from: the tName row (id), its
    // given name (a row whose name differs belongs to a later run), the tPoem
    // line shown as its source and how many lines offer the name. A table of
    // its own: the other runs write no source, and the 44 M rows they write
    // stay as narrow as they were.
    db.exec(u"CREATE TABLE IF NOT EXISTS tNameSource (id INTEGER PRIMARY KEY, Name TEXT NOT NULL,"
            " poem INTEGER NOT NULL, lines INTEGER NOT NULL) STRICT;"_s);
    // The run whose candidates are held in memory rather than in tName (every
    // run but the classics'): what it was asked besides the surname record
    // and TFilter, so a copy that starts while they are shown makes them again.
    // mode: 0 one character by tone, 1 two by tones, 2 any combination (the
    // only held run of files from before); the tones of the by-tone runs.
    // One row; token tells one run from the next. tName keeps the run's
    // chosen names only, each under its candidate number plus one.
    // Every run writes its row as it begins (held 0, the token only), so a
    // copy can tell its list from one another copy made since; a held run
    // then records its request (held 1).
    db.exec(u"CREATE TABLE IF NOT EXISTS tRun (token INTEGER NOT NULL, exclusion TEXT NOT NULL,"
            " nameReadingsOnly INTEGER NOT NULL, fiveGrids INTEGER NOT NULL,"
            " held INTEGER NOT NULL DEFAULT 1) STRICT;"_s);
    addRunColumns(db);
    // A candidate table made before names had an order key gains it; its rows
    // (a killed run's leftovers) keep no key and sort by their texts.
    // Likewise the score (0–100) of a table made before names had one.
    for (const QString &column : {u"pyKey"_s, u"score"_s})
        if (!hasColumn(db, u"tName"_s, column))
            db.exec(u"ALTER TABLE tName ADD COLUMN %1 INTEGER;"_s.arg(column));
}

QStringList missingParts(Database &db)
{
    // The parts later versions added and the program reads.
    static const QList<std::pair<QString, QStringList>> needed = {
        {u"tWord"_s, {u"nameReading"_s, u"common"_s, u"pyOrder"_s, u"gloss"_s}},
        {u"tName"_s, {u"pyKey"_s, u"score"_s}},
        {u"tCompoundSurname"_s, {}},
        {u"TFilter"_s, {}},
        {u"TBirth"_s, {}},
        {u"tNameSource"_s, {}},
        {u"tRun"_s, {}},
    };
    QStringList missing;
    Statement columns = db.prepare(u"SELECT name FROM pragma_table_info(?)"_s);
    for (const auto &[table, wanted] : needed) {
        columns.reset();
        columns.bindAll({table});
        QStringList present;
        while (columns.step())
            present << columns.text(0).toLower();
        if (present.isEmpty()) {
            missing << table;
            continue;
        }
        for (const QString &column : wanted)
            if (!present.contains(column.toLower()))
                missing << table + u'.' + column;
    }
    return missing;
}

bool hasTable(Database &db, const QString &name)
{
    Statement exists = db.prepare(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"_s);
    exists.bind(1, name);
    return exists.step();
}

QStringList nameModelTablesSql(bool replace)
{
    const QList<std::pair<QString, QString>> tables = {
        {u"tNameChar"_s, u"(Word TEXT PRIMARY KEY, first REAL NOT NULL, second REAL NOT NULL, single REAL NOT NULL,"
                         " era INTEGER NOT NULL DEFAULT 0, eraNote TEXT NOT NULL DEFAULT '',"
                         " themes TEXT NOT NULL DEFAULT '', girlFirst REAL NOT NULL DEFAULT 0,"
                         " girlSecond REAL NOT NULL DEFAULT 0) STRICT"_s},
        {u"tNameTone"_s, u"(first INTEGER NOT NULL, second INTEGER NOT NULL, weight REAL NOT NULL,"
                         " PRIMARY KEY(first, second)) STRICT"_s},
        {u"tNameWord"_s, u"(Word TEXT PRIMARY KEY, freq INTEGER NOT NULL, tag TEXT NOT NULL) STRICT"_s},
        {u"tNameTheme"_s, u"(id INTEGER PRIMARY KEY, name TEXT NOT NULL, note TEXT NOT NULL) STRICT"_s},
        {u"tNameCount"_s, u"(Name TEXT PRIMARY KEY, bearers INTEGER NOT NULL) STRICT"_s},
        {u"tNameModel"_s, u"(key TEXT PRIMARY KEY, value REAL NOT NULL) STRICT"_s},
    };
    QStringList sql;
    for (const auto &[name, columns] : tables) {
        if (replace)
            sql << u"DROP TABLE IF EXISTS %1"_s.arg(name);
        sql << u"CREATE TABLE IF NOT EXISTS %1 %2"_s.arg(name, columns);
    }
    return sql;
}

bool hasColumn(Database &db, const QString &table, const QString &column)
{
    Statement columns = db.prepare(u"SELECT count(*) FROM pragma_table_info(?) WHERE name=?"_s);
    columns.bind(1, table);
    columns.bind(2, column);
    return columns.step() && columns.int64(0) > 0;
}

void addRunColumns(Database &db)
{
    if (!hasColumn(db, u"tRun"_s, u"held"_s))
        db.exec(u"ALTER TABLE tRun ADD COLUMN held INTEGER NOT NULL DEFAULT 1;"_s);
    if (!hasColumn(db, u"tRun"_s, u"mode"_s))
        db.exec(u"ALTER TABLE tRun ADD COLUMN mode INTEGER NOT NULL DEFAULT 2;"
                "ALTER TABLE tRun ADD COLUMN firstTone INTEGER;"
                "ALTER TABLE tRun ADD COLUMN secondTone INTEGER;"_s);
    if (!hasColumn(db, u"tRun"_s, u"book"_s)) // names from the classics
        db.exec(u"ALTER TABLE tRun ADD COLUMN book TEXT;"
                "ALTER TABLE tRun ADD COLUMN characters INTEGER;"_s);
}

qint64 startRun(Database &db)
{
    emptyCandidates(db);
    if (!hasTable(db, u"tRun"_s) || !hasColumn(db, u"tRun"_s, u"held"_s))
        return 0; // a file from before: the rows themselves tell runs apart
    const qint64 token = newRunToken();
    db.exec(u"INSERT INTO tRun(token, exclusion, nameReadingsOnly, fiveGrids, held) VALUES(?,'',0,0,0)"_s, {token});
    return token;
}

qint64 newRunToken()
{
    // Never 0, which stands for "no run recorded".
    return qint64(QRandomGenerator::global()->generate64() >> 1) | 1;
}

qint64 recordedRunToken(Database &db)
{
    if (!hasTable(db, u"tRun"_s))
        return 0;
    Statement st = db.prepare(u"SELECT token FROM tRun"_s);
    return st.step() ? st.int64(0) : 0;
}

void emptyCandidates(Database &db)
{
    db.exec(u"DELETE FROM tName"_s);
    // A file made before names had sources or held runs has no such table.
    for (const QString &table : {u"tNameSource"_s, u"tRun"_s})
        if (hasTable(db, table))
            db.exec(u"DELETE FROM "_s + table);
}

} // namespace orv::Schema
