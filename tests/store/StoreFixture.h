#pragma once

#include "Database.h"
#include "Generator.h"
#include "Schema.h"

#include <QList>
#include <QVariant>

#include <string_view>

namespace storefixture {

using namespace Qt::StringLiterals;
using orv::GenerationMode;

// A small dictionary. 行 has two readings; 晨 has no sex and 乜 no stroke
// count, 昊 no element, mark or surname use (nulls make a pair's column null);
// 欧 阳 are the surname; 安 and 昂 read "an" and "ang", so a text can run
// across the join ("anbo" = 安博, "ngb" crosses 昂|博); 吖's pinyin holds a quote.
struct Char
{
    const char16_t *word, *py;
    int yd;
    const char16_t *py1;
    QVariant strokes, fnORln, sex, xiong, wuxing;
    int common;
};

const QList<Char> &fixture()
{
    static const QList<Char> rows = {
        {u"博", u"bó", 2, u"bo", 12, u"0"_s, u"男"_s, u"0"_s, u"水"_s, 1},
        {u"行", u"xíng", 2, u"xing", 6, u"0"_s, u""_s, u"0"_s, u"水"_s, 1},
        {u"行", u"háng", 2, u"hang", 6, u"0"_s, u""_s, u"0"_s, u"水"_s, 1},
        {u"安", u"ān", 1, u"an", 6, u"0"_s, u""_s, u"0"_s, u"土"_s, 1},
        {u"昂", u"áng", 2, u"ang", 8, u"0"_s, u"男"_s, u"0"_s, u"火"_s, 0},
        {u"丹", u"dān", 1, u"dan", 4, u"1"_s, u"女"_s, u"0"_s, u"火"_s, 1},
        {u"晨", u"chén", 2, u"chen", 11, u"0"_s, QVariant(), u"1"_s, u"火"_s, 1},
        {u"欧", u"ōu", 1, u"ou", 8, u"1"_s, u""_s, u"0"_s, u"土"_s, 1},
        {u"阳", u"yáng", 2, u"yang", 6, u"1"_s, u"男"_s, u"0"_s, u"火"_s, 1},
        {u"乜", u"niè", 4, u"nie", QVariant(), u"1"_s, u""_s, u"0"_s, u"土"_s, 0},
        {u"昊", u"hào", 4, u"hao", 8, QVariant(), u""_s, QVariant(), QVariant(), 1},
        {u"吖", u"a'", 3, u"a", 6, u"0"_s, u""_s, u"0"_s, u"土"_s, 0},
    };
    return rows;
}

orv::GenerationRequest request(GenerationMode mode, int first = 2, const QString &second = u"1"_s)
{
    orv::GenerationRequest r;
    r.mode = mode;
    r.surname = u"欧阳"_s;
    r.firstTone = first;
    r.secondToneText = [second] { return second; };
    return r;
}

// A fresh data file at the path holding the dictionary above.
inline void makeDictionary(orv::Database &db, const QString &path)
{
    db.open(path, orv::Database::OpenMode::Create);
    db.exec(u"PRAGMA synchronous=OFF"_s); // nothing here needs to outlive a crash
    orv::Schema::createMissingTables(db);
    orv::Transaction tx(db);
    int id = 1;
    for (const Char &c : fixture())
        db.exec(u"INSERT INTO tWord(ID,Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,common,nameReading)"
                " VALUES(?,?,?,?,?,?,?,?,?,?,?,?)"_s,
                {id++, QString::fromUtf16(c.word), QString::fromUtf16(c.py), c.yd, QString::fromUtf16(c.py1),
                 c.strokes, c.fnORln, c.sex, c.xiong, c.wuxing, c.common, int(c.py != std::u16string_view(u"háng"))});
    tx.commit();
}

} // namespace storefixture
