/*
 * A dialog for three generation conditions: a fixed character with its position, blocked
 * characters, and sex. setFilters loads a GenerationFilters into the widgets. filters() writes
 * them into a copy of the caller's struct and leaves its other fields untouched. The struct stores
 * the position as 1 or 2, with 0 for no fixed character, while the combo uses indexes 0 and 1.
 */
#include "FiltersDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace orv {

FiltersDialog::FiltersDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"FiltersDialog"_s);
    setWindowTitle(u"更多条件"_s);

    m_fixed = new QLineEdit(this);
    m_fixed->setObjectName(u"fixedCharacter"_s);
    m_fixed->setMaxLength(2); // one character, a surrogate pair included
    m_fixed->setFixedWidth(40);
    m_fixed->setToolTip(u"辈分字：名字里固定用的字，它的各个读音都取（不看该位置的声调框）"_s);
    m_position = new QComboBox(this);
    m_position->setObjectName(u"fixedPosition"_s);
    m_position->addItems({u"名字第一字"_s, u"名字第二字"_s});
    auto *fixedRow = new QHBoxLayout;
    fixedRow->addWidget(m_fixed);
    fixedRow->addWidget(m_position);
    fixedRow->addStretch();

    m_blocked = new QLineEdit(this);
    m_blocked->setObjectName(u"blocked"_s);
    m_blocked->setToolTip(u"家里不用的字（如长辈的名字），直接连写或用逗号、空格隔开"_s);

    m_sex = new QComboBox(this);
    m_sex->setObjectName(u"sex"_s);
    m_sex->addItems({u"不限"_s, u"男"_s, u"女"_s});
    m_sex->setToolTip(u"男：不用多用于女名的字；女：不用多用于男名的字"_s);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout(this);
    form->addRow(u"辈分字："_s, fixedRow);
    form->addRow(u"不用的字："_s, m_blocked);
    form->addRow(u"性别："_s, m_sex);
    form->addRow(buttons);
}

void FiltersDialog::setFilters(const GenerationFilters &filters)
{
    m_fixed->setText(filters.fixedCharacter);
    // Position 2 selects the second entry; any other value, 0 included, shows the first.
    m_position->setCurrentIndex(filters.fixedPosition == 2 ? 1 : 0);
    // The blocked list is joined with a full-width comma; filters() splits it back with
    // charactersOf.
    m_blocked->setText(filters.blocked.join(u'，'));
    // Any sex value other than the two listed shows the first entry.
    m_sex->setCurrentIndex(filters.sex == u"男"_s ? 1 : filters.sex == u"女"_s ? 2 : 0);
}

GenerationFilters FiltersDialog::filters(GenerationFilters base) const
{
    // Only the first character typed is kept. The position is stored only when there is one: combo
    // index 1 gives fixedPosition 2, and an empty field gives 0 whatever the combo shows.
    const QStringList fixed = charactersOf(m_fixed->text());
    base.fixedCharacter = fixed.isEmpty() ? QString() : fixed.first();
    base.fixedPosition = fixed.isEmpty() ? 0 : m_position->currentIndex() + 1;
    base.blocked = charactersOf(m_blocked->text());
    // Index 0 is stored as an empty string and the others as the combo's own text, which is the
    // text setFilters compares against.
    base.sex = m_sex->currentIndex() == 0 ? QString() : m_sex->currentText();
    return base;
}

} // namespace orv
