#pragma once

#include "GenerationFilters.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace orv {

// 更多条件: the generation conditions the top panel has no room for — a fixed
// character (辈分字) at position one or two, the family's block list, and
// the child's sex. Shows and returns them; the window keeps them.
class FiltersDialog : public QDialog
{
    Q_OBJECT
public:
    explicit FiltersDialog(QWidget *parent = nullptr);

    void setFilters(const GenerationFilters &filters);
    // The three conditions of this dialog written into filters; the others kept.
    [[nodiscard]] GenerationFilters filters(GenerationFilters base) const;

private:
    QLineEdit *m_fixed = nullptr;
    QComboBox *m_position = nullptr;
    QLineEdit *m_blocked = nullptr;
    QComboBox *m_sex = nullptr;
};

} // namespace orv
