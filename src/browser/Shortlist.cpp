#include "Shortlist.h"

#include "Error.h"

#include <QFile>
#include <QDir>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace orv {

namespace {

// Splits at CR LF, lone CR and lone LF.
QStringList splitLines(const QString &text)
{
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines << current;
            current.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            current += c;
        }
    }
    lines << current;
    return lines;
}

} // namespace

QStringList readShortlist(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"读不了“已选择”名单的文件 %1（%2）。请检查这个文件后重新启动。"_s.arg(QDir::toNativeSeparators(path),
                                                                                     file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(u"读不了“已选择”名单的文件 %1（%2）。请检查这个文件后重新启动。"_s.arg(QDir::toNativeSeparators(path),
                                                                                     file.errorString()));
    if (bytes.isEmpty())
        return {};
    QStringDecoder decode("GB18030");
    return splitLines(decode(bytes));
}

QString appendShortlistLine(const QString &text, const QString &line)
{
    if (text.isEmpty() || text.endsWith(u'\n') || text.endsWith(u'\r'))
        return text + line + u'\n';
    return text + u'\n' + line;
}

std::optional<QString> removeLastShortlistLine(const QString &text, const QString &line)
{
    QStringList lines = splitLines(text);
    const qsizetype at = lines.lastIndexOf(line);
    if (at < 0)
        return std::nullopt;
    lines.removeAt(at); // a removed last line takes the break before it along
    return lines.join(u'\n');
}

void writeShortlist(const QString &path, const QString &text)
{
    QStringEncoder encode("GB18030");
    const QByteArray bytes = encode(splitLines(text).join(u"\r\n"_s));
    QSaveFile file(path);
    // QSaveFile writes a temporary file in the same folder and renames it over
    // the target at commit; a failure at any step leaves the old file as it was.
    // Unbuffered, so that a short write on a full disk is seen here: through
    // the buffer it goes unnoticed and commit renames a truncated file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()
        || !file.commit())
        throw Error(u"“已选择”名单没能写入文件 %1（%2）。名字还留在“已选择”页里；关闭窗口时可以再试，或另存到别处。"_s.arg(
            QDir::toNativeSeparators(path), file.errorString()));
}

} // namespace orv
