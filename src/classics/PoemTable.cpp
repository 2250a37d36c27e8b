#include "PoemTable.h"

using namespace Qt::StringLiterals;

namespace orv::classics {

void recreatePoemTables(Database &db)
{
    // The index holds each line as its characters apart ("关 关 雎 鸠"), so
    // every character is a token and a text of any length is a phrase query.
    // A trigram index cannot find one or two characters; this one finds them
    // as fast as longer texts and is smaller. It keeps no copy of the text
    // (contentless): the rowid is tPoem.id; nor the lengths only ranking reads
    // (columnsize=0): lines come in tPoem order.
    db.exec(u"DROP TABLE IF EXISTS tPoemText;"
            "DROP TABLE IF EXISTS tPoem;"
            "CREATE TABLE tPoem (id INTEGER PRIMARY KEY, book TEXT, title TEXT, author TEXT, line TEXT) STRICT;"
            "CREATE VIRTUAL TABLE tPoemText USING fts5(characters, content='', columnsize=0, tokenize='unicode61');"_s);
}

namespace {

// The letters of the text with a blank between them: "窈窕，淑女" gives "窈 窕 淑 女".
QString charactersApart(const QString &text)
{
    QString apart;
    for (const char32_t c : text.toUcs4()) {
        if (QChar::isLetter(c)) {
            if (!apart.isEmpty())
                apart += u' ';
            apart += QString::fromUcs4(&c, 1);
        }
    }
    return apart;
}

} // namespace

PoemWriter::PoemWriter(Database &db)
    : m_db(db),
      m_insert(db.prepare(u"INSERT INTO tPoem (book, title, author, line) VALUES (?, ?, ?, ?)"_s)),
      m_index(db.prepare(u"INSERT INTO tPoemText (rowid, characters) VALUES (?, ?)"_s))
{
}

void PoemWriter::add(const PoemLine &line)
{
    m_insert.bindAll({line.book, line.title, line.author, line.line});
    m_insert.exec();
    m_index.bindAll({m_db.lastInsertRowId(), charactersApart(line.line)});
    m_index.exec();
}

void PoemWriter::finish()
{
    // One b-tree instead of the segments the inserts left: quicker queries.
    m_db.exec(u"INSERT INTO tPoemText (tPoemText) VALUES ('optimize')"_s);
}

bool hasPoemTable(Database &db)
{
    Statement s = db.prepare(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"_s);
    s.bind(1, u"tPoem"_s);
    return s.step();
}

std::optional<PoemRow> poemRow(Database &db, qint64 id)
{
    Statement s = db.prepare(u"SELECT id, book, title, author, line FROM tPoem WHERE id = ?"_s);
    s.bind(1, id);
    if (!s.step())
        return std::nullopt;
    return PoemRow{s.int64(0), s.text(1), s.text(2), s.text(3), s.text(4)};
}

QList<PoemRow> searchLines(Database &db, const QString &text, int limit)
{
    const QString apart = charactersApart(text);
    if (apart.isEmpty() || limit <= 0)
        return {};
    Statement s = db.prepare(u"SELECT p.id, p.book, p.title, p.author, p.line FROM tPoemText"
                             " JOIN tPoem p ON p.id = tPoemText.rowid"
                             " WHERE tPoemText MATCH ? ORDER BY tPoemText.rowid LIMIT ?"_s);
    // A phrase: the characters in a row. It holds letters only, so no quote
    // needs escaping.
    s.bind(1, u'"' + apart + u'"');
    s.bind(2, limit);
    QList<PoemRow> rows;
    while (s.step())
        rows.append({s.int64(0), s.text(1), s.text(2), s.text(3), s.text(4)});
    return rows;
}

} // namespace orv::classics
