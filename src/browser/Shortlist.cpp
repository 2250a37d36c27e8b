#include "Shortlist.h"

#include "Error.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace orv {

QStringList readShortlist(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"Cannot read the shortlist file %1: %2"_s.arg(path, file.errorString()));
    QStringDecoder decode("GB18030");
    QString text = decode(file.readAll());
    if (text.isEmpty())
        return {};
    static const QRegularExpression lineBreak(u"\r\n|\r|\n"_s);
    QStringList lines = text.split(lineBreak);
    if (text.endsWith(u'\n') || text.endsWith(u'\r'))
        lines.removeLast(); // a final line break ends the last line, it starts none
    return lines;
}

} // namespace orv
