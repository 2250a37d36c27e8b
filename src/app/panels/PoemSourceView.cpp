/*
 * A bar that runs generation from the classics and shows where a clicked name comes from. The book
 * combo's item data holds the book name, which book() returns. generate copies the window's
 * request and callbacks into a classics request and hands it to HoldClassics, returning its
 * HeldRun. showCandidate looks up a name's source and renders it as rich text through sourceHtml.
 */
#include "PoemSourceView.h"

#include "Corpus.h"
#include "Database.h"
#include "Skin.h"

#include <QHBoxLayout>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace orv {

PoemSourceView::PoemSourceView(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"PoemSourceView"_s);
    bClassics = new skin::Button(u"诗词取名"_s, this);
    bClassics->setObjectName(u"bClassics"_s);
    bClassics->setToolTip(u"从诗词里取名：名字的字取自同一句诗，按上面的条件筛选，按评分排列；点一个名字看出处"_s);
    cbClassicsBook = new skin::ComboBox(this);
    cbClassicsBook->setObjectName(u"cbClassicsBook"_s);
    // This first entry's data is an empty QString, which book() reports as every book. The other
    // entries carry their book name as data, in bookOrder's order.
    cbClassicsBook->addItem(u"全部诗词"_s, QString());
    for (const QString &book : classics::bookOrder())
        cbClassicsBook->addItem(book, book);
    cbClassicsBook->setToolTip(u"从哪部书里取名"_s);
    lPoemSource = new QLabel(this);
    lPoemSource->setObjectName(u"lPoemSource"_s);
    lPoemSource->setTextFormat(Qt::RichText);
    lPoemSource->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    row->addWidget(bClassics);
    row->addWidget(cbClassicsBook);
    row->addSpacing(8);
    row->addWidget(lPoemSource, 1);
}

QString PoemSourceView::book() const
{
    return cbClassicsBook->currentData().toString();
}

HeldRun PoemSourceView::generate(Database &db, const GenerationRequest &request, const GenerationCallbacks &callbacks,
                                 const classics::Lexicon &lexicon, const DictionaryFacts *facts)
{
    classics::ClassicsRequest r;
    r.surname = request.surname;
    r.exclusion = request.exclusion;
    r.nameReadingsOnly = request.nameReadingsOnly;
    r.filters = request.filters;
    r.fiveGridsInScore = request.fiveGridsInScore;
    r.book = book();
    // OneByTone gives one-character names; every other mode gives two.
    r.characters = request.mode == GenerationMode::OneByTone ? 1 : 2;
    classics::ClassicsCallbacks c;
    // rowStarted reports the book being read, and progress reports the rows written.
    c.surnameResolved = callbacks.surnameResolved;
    c.bookStarted = callbacks.rowStarted;
    c.rowsWritten = callbacks.progress;
    c.pump = callbacks.pump;
    c.stopRequested = callbacks.stopRequested;
    return classics::HoldClassics(db, r, lexicon, c, facts);
}

void PoemSourceView::showCandidate(Database &db, const QString &given, const std::optional<FoundIn> &found)
{
    // The lookup runs only when a FoundIn is given. No FoundIn or no source found clears the
    // label.
    const std::optional<classics::CandidateSource> source = found ? classics::sourceOf(db, given, *found) : std::nullopt;
    lPoemSource->setText(source ? sourceHtml(*source) : QString());
}

QString PoemSourceView::sourceHtml(const classics::CandidateSource &source)
{
    const classics::PoemRow &p = source.line;
    QStringList where{p.book, p.title};
    if (!p.author.isEmpty())
        where << p.author;
    // first and second are code-unit indexes into the line, which the loop compares against each
    // character's start.
    const auto [first, second] = classics::namePositions(p.line, source.given);
    QString line;
    for (qsizetype i = 0; i < p.line.size();) {
        // A surrogate pair is stepped over as one character, so it is escaped and coloured whole.
        // Example: in "A𠀀B", i takes 0, 1 and 3. A high surrogate that ends the line steps by one.
        const qsizetype n = p.line.at(i).isHighSurrogate() && i + 1 < p.line.size() ? 2 : 1;
        // Each character is escaped before it is wrapped in markup, so text from the poem cannot
        // break the HTML.
        const QString c = p.line.mid(i, n).toHtmlEscaped();
        line += i == first || i == second ? u"<b><font color=\"#d00000\">%1</font></b>"_s.arg(c) : c;
        i += n;
    }
    // Only the book, title and author are escaped here; the line was escaped character by
    // character above.
    QString html = u"出自 %1：%2"_s.arg(where.join(u" · "_s).toHtmlEscaped(), line);
    // The count of lines is appended only when more than one line has the name.
    if (source.lines > 1)
        html += u"（共 %1 句有这个名字）"_s.arg(source.lines);
    return html;
}

} // namespace orv
