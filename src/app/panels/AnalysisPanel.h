#pragma once

#include "DictionaryFacts.h"
#include "Score.h"

#include <QWidget>

class QCheckBox;
class QLabel;

namespace orv {

class Database;
struct NameAnalysis;
namespace skin {
class Memo;
}

// The analysis panel (五格分析): everything Orvasel says about the clicked
// name, worked out here on the dictionary, offline. Its checkbox lets the five
// grids weigh in the score; folk reckoning weighs nothing by default.
class AnalysisPanel : public QWidget
{
    Q_OBJECT
public:
    explicit AnalysisPanel(QWidget *parent = nullptr);

    // Shows the full name: the surname as the window holds it, the given name
    // with the pinyin its candidate row has (which picks each character's
    // reading). The options are the window's; the checkbox adds the five grids.
    void showName(Database &db, const QString &surname, const QString &given, const QString &givenPinyin,
                  const ScoreOptions &options);
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool weighsFiveGrids() const;

    QLabel *lTitle = nullptr;
    QCheckBox *cbFiveGrids = nullptr;
    skin::Memo *mText = nullptr;

signals:
    // The checkbox changed: the score written at the next run changes too.
    void fiveGridsToggled(bool on);

private:
    void render();
    const DictionaryFacts &facts(Database &db);

    DictionaryFacts m_facts;
    QString m_factsPath; // the data file m_facts was read from
    Database *m_db = nullptr;
    QString m_surname, m_given, m_givenPinyin;
    ScoreOptions m_options;
};

// The panel's text for an analysis.
[[nodiscard]] QString analysisText(const NameAnalysis &analysis);

} // namespace orv
