/*
 * Builds the tests' small dictionary. rows() is a fixed list of 29 character readings, and
 * makeDictionary writes it into a Database shaped as either edition. For the first edition it
 * creates the older tWord before Schema::createMissingTables runs and then drops tCompoundSurname.
 * For the second edition it lets the schema create the tables and fills the compound surnames.
 * Every row is inserted with the columns both editions share and, in the second edition only,
 * updated with the added columns. All of it happens in one transaction.
 */
#pragma once

// A small dictionary in either edition of tWord, for the analysis and
// command-line tests.
#include "Database.h"
#include "Schema.h"

#include <QString>
#include <QVariant>

namespace fixture {

using namespace Qt::StringLiterals;

// One row of tWord. Field order follows the INSERT in makeDictionary, and yd is the tone digit of
// py (liú is 2, mǎ is 3).
struct Row
{
    int id;
    const char16_t *word, *py;
    int yd;
    const char16_t *py1;
    int strokes;
    const char16_t *fnORln, *sex, *xiong, *wuxing;
    int kxStrokes, level;
    // Second edition only.
    int nameReading, freqRank, nameRank;
    // Written only in the second edition, as part of the UPDATE.
    const char16_t *gloss;
};

// 华 and 尉 have a surname reading first; 死 is inauspicious; 璇 and 鞍 are
// level 2 (rare in the first edition's sense); 尉迟 is a compound surname.
inline const QList<Row> &rows()
{
    // Built once and shared by every caller. The ids 1 to 29 are unique and become the ID primary
    // keys.
    static const QList<Row> list = {
        {1, u"刘", u"liú", 2, u"liu", 6, u"1", u"", u"0", u"火", 15, 1, 1, 900, 0, u""},
        {2, u"德", u"dé", 2, u"de", 15, u"0", u"男", u"0", u"火", 15, 1, 1, 120, 150, u"品行，德行"},
        {3, u"华", u"huà", 4, u"hua", 6, u"1", u"", u"0", u"水", 14, 1, 0, 0, 0, u""},
        {4, u"华", u"huá", 2, u"hua", 6, u"0", u"", u"0", u"水", 14, 1, 1, 300, 40, u"繁盛，光彩"},
        {5, u"司", u"sī", 1, u"si", 5, u"1", u"", u"0", u"金", 5, 1, 1, 700, 0, u""},
        {6, u"马", u"mǎ", 3, u"ma", 3, u"1", u"", u"0", u"水", 10, 1, 1, 400, 0, u""},
        {7, u"光", u"guāng", 1, u"guang", 6, u"0", u"", u"0", u"火", 6, 1, 1, 200, 90, u"光明"},
        {8, u"欧", u"ōu", 1, u"ou", 8, u"1", u"", u"0", u"土", 15, 1, 1, 1800, 0, u""},
        {9, u"阳", u"yáng", 2, u"yang", 6, u"1", u"男", u"0", u"火", 17, 1, 1, 600, 60, u"太阳，明亮"},
        {10, u"王", u"wáng", 2, u"wang", 4, u"1", u"", u"0", u"土", 4, 1, 1, 100, 0, u""},
        {11, u"子", u"zǐ", 3, u"zi", 3, u"0", u"", u"0", u"水", 3, 1, 1, 50, 10, u"孩子"},
        {12, u"涵", u"hán", 2, u"han", 11, u"0", u"", u"0", u"水", 12, 1, 1, 2400, 5, u"包容"},
        {13, u"军", u"jūn", 1, u"jun", 6, u"0", u"男", u"0", u"木", 9, 1, 1, 500, 30, u"军队"},
        {14, u"建", u"jiàn", 4, u"jian", 8, u"0", u"男", u"0", u"木", 9, 1, 1, 350, 35, u"建立"},
        {15, u"安", u"ān", 1, u"an", 6, u"0", u"", u"0", u"土", 6, 1, 1, 250, 20, u"平安"},
        {16, u"明", u"míng", 2, u"ming", 8, u"0", u"", u"0", u"火", 8, 1, 1, 150, 8, u"明亮"},
        {17, u"静", u"jìng", 4, u"jing", 14, u"0", u"女", u"0", u"金", 16, 1, 1, 900, 12, u"安静"},
        {18, u"芳", u"fāng", 1, u"fang", 7, u"0", u"女", u"0", u"木", 10, 1, 1, 1500, 25, u"香草"},
        {19, u"海", u"hǎi", 3, u"hai", 10, u"0", u"", u"0", u"水", 11, 1, 1, 400, 45, u"大海"},
        {20, u"死", u"sǐ", 3, u"si", 6, u"0", u"", u"1", u"金", 6, 1, 1, 300, 0, u""},
        {21, u"璇", u"xuán", 2, u"xuan", 15, u"0", u"女", u"0", u"土", 16, 2, 1, 4800, 0, u"美玉"},
        {22, u"鞍", u"ān", 1, u"an", 15, u"0", u"", u"0", u"土", 15, 2, 1, 3900, 0, u"马鞍"},
        {23, u"尉", u"wèi", 4, u"wei", 11, u"1", u"", u"0", u"土", 11, 1, 0, 2600, 0, u""},
        {24, u"尉", u"yù", 4, u"yu", 11, u"1", u"", u"0", u"土", 11, 1, 1, 0, 0, u""},
        {25, u"迟", u"chí", 2, u"chi", 7, u"1", u"", u"0", u"金", 16, 1, 1, 1300, 0, u""},
        {26, u"统", u"tǒng", 3, u"tong", 9, u"0", u"", u"0", u"火", 12, 1, 1, 500, 0, u""},
        {27, u"范", u"fàn", 4, u"fan", 8, u"1", u"", u"0", u"水", 15, 1, 1, 800, 0, u""},
        {28, u"行", u"háng", 2, u"hang", 6, u"0", u"", u"0", u"水", 6, 1, 0, 100, 0, u""},
        {29, u"行", u"xíng", 2, u"xing", 6, u"0", u"", u"0", u"水", 6, 1, 1, 100, 70, u"走，能干"},
    };
    return list;
}

// Fills tWord; the second edition adds its columns and tCompoundSurname.
// In the second edition 行's name reading is xíng although háng comes first.
inline void makeDictionary(orv::Database &db, bool secondEdition)
{
    if (!secondEdition) {
        // The first edition's tWord, without the columns and table the
        // second edition added.
        db.exec(u"CREATE TABLE tWord (ID INTEGER PRIMARY KEY, Word TEXT NOT NULL, PY TEXT NOT NULL,"
                " YD INTEGER NOT NULL, PY1 TEXT NOT NULL, strokes INTEGER, fnORln TEXT, sex TEXT, xiong TEXT,"
                " wuxing TEXT, remark TEXT, Xing TEXT, kxStrokes INTEGER, trad TEXT, radical TEXT, level INTEGER)"
                " STRICT;"_s);
    }
    orv::Schema::createMissingTables(db);
    // Each compound surname is stored with the readings of its characters as space-separated
    // syllables; 尉迟 takes 尉's yù reading.
    if (secondEdition)
        db.exec(u"INSERT INTO tCompoundSurname VALUES('尉迟','yù chí'),('欧阳','ōu yáng'),('司马','sī mǎ');"_s);
    else
        db.exec(u"DROP TABLE tCompoundSurname;"_s);
    // One transaction for all 29 rows; nothing is committed until tx.commit at the end.
    orv::Transaction tx(db);
    for (const Row &r : rows()) {
        const auto text = [](const char16_t *s) { return QVariant(QString::fromUtf16(s)); };
        // remark, Xing, trad and radical are fixed to empty text. The twelve placeholders match
        // the twelve values, in order.
        db.exec(u"INSERT INTO tWord(ID,Word,PY,YD,PY1,strokes,fnORln,sex,xiong,wuxing,remark,Xing,kxStrokes,trad,"
                "radical,level) VALUES(?,?,?,?,?,?,?,?,?,?,'','',?,'','',?)"_s,
                {r.id, text(r.word), text(r.py), r.yd, text(r.py1), r.strokes, text(r.fnORln), text(r.sex),
                 text(r.xiong), text(r.wuxing), r.kxStrokes, r.level});
        // common is true only when freqRank is between 1 and 3500: 涵 at 2400 is common, while 璇 at
        // 4800 and 华 huà at 0 are not. pyOrder is 1000 minus the id, so 行 háng (id 28) gets 972
        // and xíng (id 29) gets 971.
        if (secondEdition)
            db.exec(u"UPDATE tWord SET gloss=?, nameReading=?, freqRank=?, nameRank=?, common=?, pyOrder=? "
                    "WHERE ID=?"_s,
                    {text(r.gloss), r.nameReading, r.freqRank > 0 ? QVariant(r.freqRank) : QVariant(),
                     r.nameRank > 0 ? QVariant(r.nameRank) : QVariant(), r.freqRank > 0 && r.freqRank <= 3500,
                     1000 - r.id, r.id});
    }
    tx.commit();
}

} // namespace fixture
