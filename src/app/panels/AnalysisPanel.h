#pragma once

#include <QStringList>
#include <QWidget>

#include <memory>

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
    ~AnalysisPanel() override;

    // Shows the full name: the surname as the window holds it, the given name
    // with the pinyin its candidate row has (which picks each character's
    // reading). The score weighs the window's wanted elements; the checkbox
    // adds the five grids.
    void showName(Database &db, const QString &surname, const QString &given, const QString &givenPinyin,
                  const QStringList &wantedElements);
    [[nodiscard]] QString text() const;
    [[nodiscard]] bool weighsFiveGrids() const;

    QLabel *lTitle = nullptr;
    QCheckBox *cbFiveGrids = nullptr;
    skin::Memo *mText = nullptr;

private:
    // The dictionary and the name shown.
    struct State;

    void render();

    std::unique_ptr<State> m_state;
};

// The panel's text for an analysis.
[[nodiscard]] QString analysisText(const NameAnalysis &analysis);

} // namespace orv
