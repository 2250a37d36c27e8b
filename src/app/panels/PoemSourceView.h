#pragma once

#include "ClassicsGeneration.h"
#include "Generator.h"
#include "HeldRun.h"

#include <QWidget>

#include <optional>

class QLabel;

namespace orv {

class Database;
namespace skin {
class Button;
class ComboBox;
} // namespace skin

// The bar over the names grid for names taken from the classics: the
// "诗词取名" button with its choice of book, and the source of the clicked
// name — book · title · author and the line with the name's characters
// picked out in red.
class PoemSourceView : public QWidget
{
    Q_OBJECT
public:
    explicit PoemSourceView(QWidget *parent = nullptr);

    // The chosen book; empty for every book.
    [[nodiscard]] QString book() const;

    // A "诗词取名" run under the window's conditions: the request's surname,
    // exclusion boxes, readings, filters and score options (its mode and
    // tones do not apply) and the bar's book; the window's callbacks report
    // the book being read and the names listed.
    // One-character names when the request's mode is one by tone, else two.
    [[nodiscard]] HeldRun generate(Database &db, const GenerationRequest &request, const GenerationCallbacks &callbacks,
                                   const classics::Lexicon &lexicon, const DictionaryFacts *facts);

    // Shows the source of a name found in the classics, or nothing.
    void showCandidate(Database &db, const QString &given, const std::optional<FoundIn> &found);

    // "诗经 · 关雎" and the line with the name's characters in red and bold,
    // as rich text.
    [[nodiscard]] static QString sourceHtml(const classics::CandidateSource &source);

    skin::Button *bClassics = nullptr;
    skin::ComboBox *cbClassicsBook = nullptr;
    QLabel *lPoemSource = nullptr;
};

} // namespace orv
