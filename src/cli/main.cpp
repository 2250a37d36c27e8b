// orvasel-name: judging and finding names from the command line, over the
// same core as the window.
#include "CliSupport.h"
#include "Commands.h"

#include <QCoreApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// A command's word, the function it runs with the remaining arguments and both streams, and the
// line the usage shows for it.
struct Command
{
    QString word;
    int (*run)(const QStringList &, QTextStream &, QTextStream &);
    QString summary;
};

// The table is built once, one Command per entry of ORVASEL_NAME_COMMANDS. The usage listing and
// the lookup in main both walk it in that order, so the first entry with a given word is the one
// that runs.
const QList<Command> &commands()
{
#define ORVASEL_COMMAND_ENTRY(word, function, summary) \
    Command{QString::fromUtf8(word), &function, QString::fromUtf8(summary)},
    static const QList<Command> table = {ORVASEL_NAME_COMMANDS(ORVASEL_COMMAND_ENTRY)};
#undef ORVASEL_COMMAND_ENTRY
    return table;
}

void printUsage(QTextStream &stream)
{
    stream << u"用法：orvasel-name <命令> [参数]   （每个命令的 --help 说明它的参数；--version 列出版本）\n\n命令：\n"_s;
    for (const Command &c : commands())
        stream << u"  "_s << c.word.leftJustified(10) << c.summary << u'\n';
    stream << u"\n退出码：0 成功，1 运行出错（找不到数据、字典里没有的字等），2 用法错误\n"_s;
}

// The exit code once the output is written: a write that failed (a full
// disk, a closed pipe) is a failure whatever the command did.
int finished(QTextStream &out, QTextStream &err, int code)
{
    out.flush();
    // The QTextStream's status alone misses errors that C stdio still holds in its buffer, so
    // stdout is flushed and its error flag read as well.
    if (out.status() != QTextStream::Ok || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        err << u"orvasel-name：输出写不出去（磁盘满了，或者接收输出的程序已经关闭）\n"_s;
        err.flush();
        // A failed write turns success into RuntimeExit but keeps any error code the command
        // already returned.
        return code == orv::cli::OkExit ? orv::cli::RuntimeExit : code;
    }
    return code;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    // mid(1) drops the program's own path, and takeFirst then leaves only the command's own
    // arguments.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        // Usage errors go to stderr and skip finished(), since nothing was written to stdout.
        printUsage(err);
        return orv::cli::UsageExit;
    }
    const QString word = args.takeFirst();
    if (word == u"--help"_s || word == u"-h"_s || word == u"help"_s) {
        printUsage(out);
        return finished(out, err, orv::cli::OkExit);
    }
    if (word == u"--version"_s || word == u"-v"_s) {
        out << u"orvasel-name "_s << QStringLiteral(ORVASEL_VERSION) << u'\n';
        return finished(out, err, orv::cli::OkExit);
    }
    for (const Command &c : commands())
        if (c.word == word)
            return finished(out, err, c.run(args, out, err));
    err << u"orvasel-name：没有命令“%1”\n\n"_s.arg(word);
    printUsage(err);
    return orv::cli::UsageExit;
}
