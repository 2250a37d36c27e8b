#include "GenerationPanel.h"

#include "PoemSourceView.h"

#include "DataFileCheck.h"
#include "Dialogs.h"
#include "FiltersDialog.h"
#include "GenerationProgress.h"
#include "Generator.h"
#include "HeldRun.h"
#include "Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>

using namespace Qt::StringLiterals;

namespace orv {

namespace {
// Said after a run's count: where the best names are.
const QString BestFirstHint = u"。点表头“评分”，最好的名字排在最前"_s;
} // namespace

GenerationPanel::GenerationPanel(Session &session, const Widgets &widgets, QObject *parent)
    : QObject(parent), m_session(session), m_w(widgets)
{
    // The session follows the edit: the details of a candidate name its surname as typed.
    connect(m_w.surname, &QLineEdit::textChanged, this, [this](const QString &text) { m_session.typedSurname = text; });
    m_session.typedSurname = m_w.surname->text();
}

void GenerationPanel::trimSurname()
{
    const QString trimmed = TrimSurname(m_w.surname->text());
    if (trimmed != m_w.surname->text())
        m_w.surname->setText(trimmed);
}

void GenerationPanel::restore()
{
    // Without a database start-up has said so already.
    if (!m_session.db.isOpen())
        return;
    const std::optional<SurnameRecord> record = RestoreSurname(m_session.db);
    if (!record)
        return;
    m_w.surname->setText(record->word);
    m_session.surname = *record;
    emit surnameRestored(*record);
    if (const std::optional<GenerationFilters> f = RestoreFilters(m_session.db)) {
        m_w.commonOnly->setChecked(f->commonOnly);
        setWantedElements(f->wantedElements);
        m_moreFilters = *f;
    }
}

void GenerationPanel::setWantedElements(const QStringList &elements)
{
    for (size_t i = 0; i < m_w.elements.size(); ++i)
        m_w.elements[i]->setChecked(elements.contains(elementNames().at(qsizetype(i))));
}

QStringList GenerationPanel::wantedElements() const
{
    QStringList out;
    for (size_t i = 0; i < m_w.elements.size(); ++i)
        if (m_w.elements[i]->isChecked())
            out << elementNames().at(qsizetype(i));
    return out;
}

GenerationFilters GenerationPanel::filters() const
{
    GenerationFilters f = m_moreFilters;
    f.commonOnly = m_w.commonOnly->isChecked();
    f.wantedElements = wantedElements();
    return f;
}

void GenerationPanel::editMoreFilters()
{
    FiltersDialog dialog(m_w.dialogParent);
    dialog.setFilters(m_moreFilters);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_moreFilters = dialog.filters(m_moreFilters);
    // Stored at once, so a block list edited without a run is kept too.
    try {
        SaveFilters(m_session.db, filters());
    } catch (const DatabaseError &) {
        // A file the window cannot write to: the next run tries again.
    }
}

ExclusionBoxes GenerationPanel::exclusionBoxes() const
{
    ExclusionBoxes ticked{};
    for (size_t i = 0; i < ticked.size(); ++i)
        ticked[i] = m_w.exclusion[i]->isChecked();
    return ticked;
}

bool GenerationPanel::refused()
{
    Dialogs &dialogs = m_session.dialogs();
    if (m_w.surname->text().isEmpty()) {
        dialogs.inform(u"请输入姓"_s);
        return true;
    }
    // Nothing changes unless the file can be written and the surname is one
    // the dictionary knows: a run would replace the stored surname.
    if (m_session.readOnly) {
        dialogs.showProblem(readOnlyDataFileMessage(m_session.dataFile()), QString());
        return true;
    }
    trimSurname();
    m_session.ensureOpen();
    if (!IsKnownSurname(m_session.db, m_w.surname->text())) {
        dialogs.inform(QString::fromUtf16(BadSurnameMessage));
        return true;
    }
    return false;
}

void GenerationPanel::generate(bool anyCombination, bool fromClassics)
{
    // A press during a run (inside its pump) would start a second run.
    if (m_generating)
        return;
    m_stopRequested = false;
    if (!m_session.dialogs().confirm(u"是否要生成吗?"_s, u"你要耐心等一段时间"_s))
        return;
    m_w.generate->setEnabled(false);
    bool stays = true; // the button comes back unless the run takes it over
    const auto enable = qScopeGuard([&] {
        if (stays)
            m_w.generate->setEnabled(true);
    });
    if (refused())
        return;

    GenerationRequest request;
    request.mode = anyCombination            ? GenerationMode::AnyCombination
                   : m_w.length->value() == 1 ? GenerationMode::OneByTone
                                              : GenerationMode::TwoByTones;
    if (!anyCombination && !fromClassics) {
        // The tones are the only numbers a run takes from the user: refuse
        // anything but a digit 0–4 before anything changes.
        const std::optional<int> first = ParseToneBox(m_w.firstTone->currentText());
        QString bad;
        if (!first)
            bad = FirstToneBoxLabel;
        else if (request.mode == GenerationMode::TwoByTones && !ParseToneBox(m_w.secondTone->currentText()))
            bad = SecondToneBoxLabel;
        if (!bad.isEmpty()) {
            m_session.dialogs().inform(BadToneBoxMessage(bad));
            return;
        }
        request.firstTone = *first;
        request.secondToneText = [box = m_w.secondTone] { return box->currentText(); };
    }
    request.surname = m_w.surname->text();
    request.exclusion = exclusionBoxes();
    request.nameReadingsOnly = m_w.nameReading->isChecked();
    request.filters = filters();
    request.fiveGridsInScore = fiveGridsInScore && fiveGridsInScore();
    stays = false;
    run(request, fromClassics);
}

void GenerationPanel::run(const GenerationRequest &request, bool fromClassics)
{
    GenerationCallbacks callbacks;
    callbacks.surnameResolved = [this](const SurnameRecord &r) {
        m_session.surname = r;
        emit surnameResolved(r);
    };
    callbacks.rowStarted = [this](const QString &word) { m_w.currentWord->setText(word); };
    callbacks.pump = [] { QCoreApplication::processEvents(); };
    callbacks.progress = [this](qint64 written, qint64 expected) { m_w.progress->report(written, expected); };
    callbacks.stopRequested = [this] { return m_stopRequested; };

    CandidateView &view = m_session.candidates;
    emit runStarted();
    view.close();
    m_generating = true;
    m_w.progress->start();
    if (m_w.poems)
        m_w.poems->lPoemSource->clear(); // the names it spoke of are going
    auto reopen = [&view, fromClassics] {
        // Names from the classics are found best first: shown in that order.
        // The chosen-only filter stays as it is.
        CandidateQuery query = CandidateQuery::ordered(fromClassics ? CandidateOrder::Table : CandidateOrder::NamePy);
        query.chosenOnly = view.chosenOnly();
        view.setQuery(query);
        view.open();
    };
    // The window comes back to its idle state however the run ends.
    QString countPattern;
    const auto finish = qScopeGuard([&] {
        m_generating = false;
        m_w.progress->finish();
        m_w.generate->setEnabled(true);
        emit runEnded(countPattern);
    });
    try {
        m_session.ensureOpen();
        // Every run keeps its names in memory; tName keeps the chosen ones.
        view.setHeld(nullptr);
        const DictionaryFacts &facts = m_session.dictionary(callbacks.pump);
        HeldRun held = fromClassics && m_w.poems
            ? m_w.poems->generate(m_session.db, request, callbacks, m_session.lexicon(), &facts)
            : HoldCandidates(m_session.db, request, callbacks, &facts);
        const GenerationResult result = held.result;
        view.setHeld(std::move(held.candidates));
        reopen();
        countPattern = (result.stopped ? u"已中断，共 %1 个名字"_s : u"共 %1 个名字"_s) + (fromClassics ? QString() : BestFirstHint);
    } catch (...) {
        // Showing what tName holds, if the view can.
        try {
            if (!view.isActive() && m_session.db.isOpen())
                reopen();
        } catch (const std::exception &e) {
            qWarning("The candidates could not be shown after a failed run: %s", e.what());
        }
        throw;
    }
}

} // namespace orv
