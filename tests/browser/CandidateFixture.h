#pragma once

#include "CandidateView.h"
#include "Database.h"
#include "Schema.h"

#include <QStringList>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

// A small data file in a temporary folder: a dictionary of a few characters
// and a candidate table laid down in (Name, py) order with ascending ids, as a
// generation run leaves it.
struct CandidateFixture
{
    QTemporaryDir dir;
    orv::Database db;

    CandidateFixture()
    {
        db.open(dir.filePath(u"data.db"_s), orv::Database::OpenMode::Create);
        orv::Schema::createMissingTables(db);
    }

    void addWord(const QString &word, const QString &py1, const QString &remark)
    {
        db.exec(u"INSERT INTO tWord(Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark)"
                " VALUES(?,?,1,?,5,'0','','0','木',?)"_s,
                {word, py1, py1, remark});
    }

    // Rows given as "Name py1 strokes xiong flag"; PY is py1 with a 1.
    void addCandidates(const QStringList &rows)
    {
        db.exec(u"BEGIN"_s);
        for (const QString &r : rows) {
            const QStringList f = r.split(u' ');
            db.exec(u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag)"
                    " VALUES(?,?,'11',?,'木木',?,'00','',?,?)"_s,
                    {f.value(0), f.value(1) + u"1"_s, f.value(1), f.value(2, u"10"_s).toInt(),
                     f.value(3, u"0"_s).toInt(), f.value(4, u"0"_s).toInt()});
        }
        db.exec(u"COMMIT"_s);
    }

    // n rows in (Name, py) order: names made of two characters from a list.
    void addOrderedCandidates(int n)
    {
        db.exec(u"BEGIN"_s);
        for (int i = 0; i < n; ++i) {
            const QString name = QString(QChar(0x4e00 + i / 50)) + QChar(0x4e00 + i % 50);
            db.exec(u"INSERT INTO tName(Name,PY,YD,py1,wuxing,strokes,fnORln,sex,xiong,Flag)"
                    " VALUES(?,?,'11',?,'木火',?,'00','',?,0)"_s,
                    {name, u"p%1"_s.arg(i, 6, 10, QChar(u'0')), u"p%1"_s.arg(i % 7), i % 30, i % 3});
        }
        db.exec(u"COMMIT"_s);
    }
};

// The names of every row of a view, in view order.
inline QStringList names(const orv::CandidateView &view)
{
    QStringList out;
    for (qint64 p = 0; p < view.rowCount(); ++p)
        out << view.row(p).name;
    return out;
}
