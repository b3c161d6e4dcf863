/*
 * Builders for the small Qt widgets the pages share. Each builder makes a widget with no parent,
 * and the caller takes ownership by putting it into a layout. Caption is the base that Heading,
 * WrappedText and ResultLabel build on, so the name rule is the same for all of them. FormGroup
 * and Row are containers: a group box with a form layout handed back to the caller, and a tight
 * horizontal strip.
 */
#include "workspace/form_builders.h"

#include "app/result_texts.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>

QLabel* Caption(const QString& Text, const QString& Name) {
    auto* label = new QLabel(Text);
    // An empty Name leaves the object name unset rather than setting it to an empty string.
    if (!Name.isEmpty())
        label->setObjectName(Name);
    return label;
}

QLabel* Heading(const QString& Text, const QString& Name) {
    QLabel* label = Caption(Text, Name);
    QFont font = label->font();
    font.setBold(true);
    // Scales the label's own font, so a 10 pt default becomes 12.5 pt.
    font.setPointSizeF(font.pointSizeF() * 1.25);
    label->setFont(font);
    return label;
}

QLabel* WrappedText(const QString& Text, const QString& Name) {
    QLabel* label = Caption(Text, Name);
    label->setWordWrap(true);
    return label;
}

QPushButton* Button(const QString& Text, const QString& Name, const QString& Hint) {
    auto* button = new QPushButton(Text);
    button->setObjectName(Name);
    if (!Hint.isEmpty())
        button->setToolTip(Hint);
    // Without this, a button inside a dialog could become the default and be pressed when Enter is
    // typed in a field.
    button->setAutoDefault(false);
    return button;
}

QPushButton* WorkbookExportButton(const QString& Name) {
    auto* button = new QPushButton(QStringLiteral("Export to Excel..."));
    button->setObjectName(Name);
    button->setToolTip(QStringLiteral("Write the project as a spreadsheet workbook"));
    return button;
}

QLabel* ResultLabel(const QString& Name) {
    QLabel* label = Caption(QString::fromLatin1(kNotAvailableText), Name);
    // The property marks the label as a result label, for code or style sheets that select on it.
    label->setProperty(ResultLabelProperty, true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

QGroupBox* FormGroup(const QString& Title, const QString& Name, QFormLayout*& Rows) {
    auto* group = new QGroupBox(Title);
    group->setObjectName(Name);
    // The group owns the layout, and the caller gets it through Rows so it can add rows.
    Rows = new QFormLayout(group);
    Rows->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    Rows->setLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Rows->setVerticalSpacing(4);
    return group;
}

QWidget* Row(const QString& Name, std::initializer_list<QWidget*> Widgets) {
    auto* row = new QWidget;
    row->setObjectName(Name);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget* widget : Widgets)
        layout->addWidget(widget);
    // The trailing stretch takes the spare width, which keeps the widgets packed at the left.
    layout->addStretch();
    return row;
}
