#pragma once

#include <QList>
#include <QPair>
#include <QString>

namespace orv::dict {

// Lines written per book, in the order of the books.
struct PoetrySummary
{
    QList<QPair<QString, qint64>> perBook;
    qint64 rows = 0;
};

// Replaces tPoem and its full-text index in the database file with the lines
// of the chinese-poetry package installed in dir (the npm --prefix folder or
// the package's dist folder), in simplified characters through OpenCC's
// conversion profile (t2s.json of Debian's libopencc-data unless given). One
// transaction: on a failure every table stays as it was. Throws orv::Error.
PoetrySummary buildPoetry(const QString &databasePath, const QString &dir,
                          const QString &openccProfile = QStringLiteral("/usr/share/opencc/t2s.json"));

} // namespace orv::dict
