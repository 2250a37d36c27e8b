#pragma once

#include <QStringList>
#include <QTextStream>

// The sub-commands of orvasel-name, one line each: the word, the function
// that runs it and a one-line summary for --help. A function gets the
// arguments after its word and returns the exit code (see CliSupport.h).
// Adding a command: one line here, its source file in CMakeLists.txt.
#define ORVASEL_NAME_COMMANDS(X) \
    X("analyse", runAnalyse, "分析一个姓名：五格、三才、八十一数、声调、读音、字义与评分") \
    X("generate", runGenerate, "按条件组合名字并评分，列出最好的") \
    X("bazi", runBaziCommand, "由出生时间排四柱八字，数五行，给出名字宜补的五行（民俗参考）") \
    X("classics", runClassicsCommand, "从诗经、楚辞、论语、唐诗、宋词的一句里取名，并列出出处")

#define ORVASEL_DECLARE_COMMAND(word, function, summary) \
    int function(const QStringList &args, QTextStream &out, QTextStream &err);
ORVASEL_NAME_COMMANDS(ORVASEL_DECLARE_COMMAND)
#undef ORVASEL_DECLARE_COMMAND
