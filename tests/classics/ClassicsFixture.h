#pragma once

// A small dictionary and a few lines of the classics in one data file, for
// the names taken from a line: each character carries the mark a filter
// looks at.
#include "Database.h"
#include "PoemTable.h"
#include "Schema.h"

#include <QStringList>

namespace fixture {

using namespace Qt::StringLiterals;

// The characters with their marks: reading, tone, toneless, element,
// inauspicious, sex, common, name reading, surname use.
//   明 is female, 清 not common, 风 inauspicious, 清 子 归 淑 女 are 水;
//   乐 lè comes first but is not the name reading; 乐 yuè is, and is
//   inauspicious here.
inline void writeClassicsDictionary(orv::Database &db)
{
    orv::Schema::createMissingTables(db);
    const QList<QStringList> rows{
        {u"李"_s, u"lǐ"_s, u"3"_s, u"li"_s, u"木"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"1"_s},
        {u"欧"_s, u"ōu"_s, u"1"_s, u"ou"_s, u"土"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"1"_s},
        {u"阳"_s, u"yáng"_s, u"2"_s, u"yang"_s, u"土"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"1"_s},
        {u"明"_s, u"míng"_s, u"2"_s, u"ming"_s, u"火"_s, u"0"_s, u"女"_s, u"1"_s, u"1"_s, u"0"_s},
        {u"月"_s, u"yuè"_s, u"4"_s, u"yue"_s, u"木"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"0"_s},
        {u"清"_s, u"qīng"_s, u"1"_s, u"qing"_s, u"水"_s, u"0"_s, u""_s, u"0"_s, u"1"_s, u"0"_s},
        {u"风"_s, u"fēng"_s, u"1"_s, u"feng"_s, u"木"_s, u"1"_s, u""_s, u"1"_s, u"1"_s, u"0"_s},
        {u"窈"_s, u"yǎo"_s, u"3"_s, u"yao"_s, u"土"_s, u"0"_s, u"女"_s, u"1"_s, u"1"_s, u"0"_s},
        {u"窕"_s, u"tiǎo"_s, u"3"_s, u"tiao"_s, u"火"_s, u"0"_s, u"女"_s, u"1"_s, u"1"_s, u"0"_s},
        {u"淑"_s, u"shū"_s, u"1"_s, u"shu"_s, u"水"_s, u"0"_s, u"女"_s, u"1"_s, u"1"_s, u"0"_s},
        {u"女"_s, u"nǚ"_s, u"3"_s, u"nv"_s, u"水"_s, u"0"_s, u"女"_s, u"1"_s, u"1"_s, u"0"_s},
        {u"之"_s, u"zhī"_s, u"1"_s, u"zhi"_s, u"火"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"0"_s},
        {u"子"_s, u"zǐ"_s, u"3"_s, u"zi"_s, u"水"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"0"_s},
        {u"于"_s, u"yú"_s, u"2"_s, u"yu"_s, u"土"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"0"_s},
        {u"归"_s, u"guī"_s, u"1"_s, u"gui"_s, u"水"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"0"_s},
        {u"乐"_s, u"lè"_s, u"4"_s, u"le"_s, u"火"_s, u"0"_s, u""_s, u"1"_s, u"0"_s, u"0"_s},
        {u"乐"_s, u"yuè"_s, u"4"_s, u"yue"_s, u"火"_s, u"1"_s, u""_s, u"1"_s, u"1"_s, u"0"_s},
        {u"礼"_s, u"lǐ"_s, u"3"_s, u"li"_s, u"火"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"0"_s},
        {u"白"_s, u"bái"_s, u"2"_s, u"bai"_s, u"金"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"0"_s},
        {u"发"_s, u"fā"_s, u"1"_s, u"fa"_s, u"水"_s, u"0"_s, u""_s, u"1"_s, u"1"_s, u"0"_s},
        {u"发"_s, u"fà"_s, u"4"_s, u"fa"_s, u"水"_s, u"0"_s, u""_s, u"1"_s, u"0"_s, u"0"_s},
    };
    int order = 0;
    for (const QStringList &r : rows)
        db.exec(u"INSERT INTO tWord (Word, PY, YD, PY1, wuxing, xiong, sex, common, nameReading, fnORln, strokes,"
                " kxStrokes, pyOrder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 5, 5, ?)"_s,
                {r[0], r[1], r[2].toInt(), r[3], r[4], r[5], r[6], r[7].toInt(), r[8].toInt(), r[9], ++order});
    db.exec(u"INSERT INTO tCompoundSurname (Word, PY) VALUES ('欧阳', 'ōu yáng')"_s);
}

// The lines, one book each unless told: 淑女 is in three books, its 宋词
// line first in the table; 之子于归 holds two function words.
inline void writeClassicsLines(orv::Database &db)
{
    orv::classics::recreatePoemTables(db);
    orv::classics::PoemWriter writer(db);
    writer.add({u"宋词"_s, u"后调"_s, u"后人"_s, u"淑女如云"_s});
    writer.add({u"诗经"_s, u"桃夭"_s, QString(), u"之子于归"_s});
    writer.add({u"诗经"_s, u"关雎"_s, QString(), u"窈窕淑女"_s});
    writer.add({u"楚辞"_s, u"九歌"_s, u"屈原"_s, u"淑女"_s});
    writer.add({u"论语"_s, u"乐章"_s, QString(), u"乐月"_s});
    writer.add({u"论语"_s, u"乐章"_s, QString(), u"礼乐"_s});
    writer.add({u"论语"_s, u"乐章"_s, QString(), u"白发"_s});
    writer.add({u"唐诗三百首"_s, u"清夜"_s, u"某人"_s, u"明月清风"_s});
    writer.finish();
}

inline void writeClassicsFixture(const QString &path)
{
    orv::Database db(path, orv::Database::OpenMode::Create);
    orv::Transaction transaction(db);
    writeClassicsDictionary(db);
    writeClassicsLines(db);
    transaction.commit();
}

} // namespace fixture
