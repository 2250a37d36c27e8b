// The sub-commands whose work lives in other libraries: the birth chart and
// the names from the classics.
#include "BaziCommand.h"
#include "ClassicsCommand.h"
#include "Commands.h"

int runBaziCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return orv::runBazi(args, out, err);
}

int runClassicsCommand(const QStringList &args, QTextStream &out, QTextStream &err)
{
    return orv::cli::runClassics(args, out, err);
}
