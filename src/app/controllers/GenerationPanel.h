#pragma once

#include "Exclusion.h"
#include "GenerationFilters.h"
#include "Surname.h"

#include <QObject>
#include <QStringList>

#include <array>
#include <functional>

class GenerationProgress;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

namespace orv {

class PoemSourceView;
class Session;
struct GenerationRequest;

// The top panel's generation: the surname, the number of characters, the
// tones, the conditions, generate and stop, and the progress of a run.
class GenerationPanel : public QObject
{
    Q_OBJECT
public:
    struct Widgets
    {
        QLineEdit *surname = nullptr;
        QSpinBox *length = nullptr; // one or two characters
        QComboBox *firstTone = nullptr, *secondTone = nullptr;
        QPushButton *generate = nullptr; // off while a run starts and goes
        QLabel *currentWord = nullptr;   // the dictionary row a run is at
        std::array<QCheckBox *, 9> exclusion{};
        QCheckBox *nameReading = nullptr, *commonOnly = nullptr;
        std::array<QCheckBox *, 5> elements{}; // 金 木 水 火 土
        GenerationProgress *progress = nullptr;
        QWidget *dialogParent = nullptr; // for the 更多条件 dialog
        PoemSourceView *poems = nullptr; // 诗词取名: its book and the clicked name's source
    };
    GenerationPanel(Session &session, const Widgets &widgets, QObject *parent = nullptr);

    // The generate buttons: confirmation, checks, the run, the view reopened.
    // fromClassics takes the names from the lines of the bar's book instead.
    void generate(bool anyCombination, bool fromClassics = false);
    // The run stops after the character it is at.
    void requestStop() { m_stopRequested = true; }
    [[nodiscard]] bool stopRequested() const { return m_stopRequested; }
    [[nodiscard]] bool isGenerating() const { return m_generating; }

    // The surname edit loses blanks and control characters at its ends.
    void trimSurname();
    // The stored surname record and conditions back into the panel.
    void restore();

    // Ticks exactly the given elements (others are ignored): a given name of
    // the next run must hold at least one of them.
    void setWantedElements(const QStringList &elements);
    [[nodiscard]] QStringList wantedElements() const;
    // Every condition: the panel's and the 更多条件 dialog's.
    [[nodiscard]] GenerationFilters filters() const;
    // The 更多条件 dialog; what it accepts is stored at once.
    void editMoreFilters();

    // Whether the score a run writes weighs the five grids.
    std::function<bool()> fiveGridsInScore;

signals:
    void surnameRestored(const orv::SurnameRecord &record);
    void surnameResolved(const orv::SurnameRecord &record);
    // The run takes the candidate view over from here to its end.
    void runStarted();
    // countPattern holds %1 for the view's rows; empty when the run failed.
    void runEnded(const QString &countPattern);

private:
    // Tells the reason and gives true when a run must not start.
    [[nodiscard]] bool refused();
    [[nodiscard]] ExclusionBoxes exclusionBoxes() const;
    void run(const GenerationRequest &request, bool fromClassics);

    Session &m_session;
    Widgets m_w;
    GenerationFilters m_moreFilters; // the 更多条件 dialog's (fixed character, block list, sex)
    bool m_stopRequested = false;
    bool m_generating = false;
};

} // namespace orv
