#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace orv::classics {

// One line of a poem or a passage, as tPoem keeps it.
struct PoemLine
{
    QString book;
    QString title;
    QString author;
    QString line;
};

// The books taken from the chinese-poetry package, earliest first. The order is
// also the rank of a name's source: a name found in 诗经 and in 宋词 is shown
// with its 诗经 line.
[[nodiscard]] const QStringList &bookOrder();

// The rank of a book in bookOrder(); a book not in it comes after all of them.
[[nodiscard]] int bookRank(const QString &book);

// Splits a paragraph into lines at every punctuation mark (。！？；，、： and the
// rest): a name is taken from one clause, so a row holds one clause without its
// marks. Quotation and title marks are dropped without splitting (“学而”,
// 《诗》), the text of a note in brackets is dropped with its brackets, a clause
// with a lost character (□, U+FFFD) is dropped whole, and so is a clause of a
// single character.
[[nodiscard]] QStringList splitLines(const QString &paragraph);

// Turns a text into simplified characters (the dictionary build passes OpenCC's
// t2s conversion); the identity when empty.
using Converter = std::function<QString(const QString &)>;

// Reads the books of the package's dist folder (the folder holding shijing/,
// chuci/, lunyu/, quantangshi/, songci/) and hands every line to sink, book by
// book in bookOrder(), poems in file order. Throws orv::Error naming the file
// when one is missing or is not the JSON the package ships.
void readCorpus(const QString &distDir, const Converter &convert,
                const std::function<void(const PoemLine &)> &sink);

// The dist folder inside a folder npm installed the package into (its
// --prefix), or the folder itself when it already is one.
[[nodiscard]] QString distFolder(const QString &dir);

} // namespace orv::classics
