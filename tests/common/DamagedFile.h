#pragma once

// A data file that opens but holds a damaged page: a word list fills the
// file's last pages, and the last of them is overwritten, so SQLite reads the
// schema and every table the window uses, and fails on that page only.
#include "Database.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace fixture {

inline void fillWordList(const QString &path, int rows)
{
    orv::Database db(path);
    orv::Transaction tx(db);
    for (int i = 0; i < rows; ++i)
        db.exec(u"INSERT INTO TWordDesc(Word,WuXing,BF,Remark) VALUES(?, '木', ?, ?)"_s,
                {u"字%1"_s.arg(i), i, QString(u'释').repeated(40)});
    tx.commit();
}

// Overwrites the last page (4096 bytes) of the file; false when it cannot.
[[nodiscard]] inline bool damageLastPage(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.seek(file.size() - 4096)
           && file.write(QByteArray(4096, '\xff')) == 4096;
}

} // namespace fixture
