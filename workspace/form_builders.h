// Small builders the estimator's pages share: named controls, captions, group
// boxes with a form of rows, and the result labels that the results display
// fills.
#pragma once

#include <QLabel>
#include <QString>

class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

// Qt property set on every result label the builders make.
inline constexpr const char* ResultLabelProperty = "resultLabel";

template <typename Widget> Widget* Named(Widget* Control, const QString& Name) {
    Control->setObjectName(Name);
    return Control;
}

QLabel* Caption(const QString& Text, const QString& Name = QString());
QLabel* Heading(const QString& Text, const QString& Name = QString());
QLabel* WrappedText(const QString& Text, const QString& Name = QString());
QPushButton* Button(const QString& Text, const QString& Name, const QString& Hint = QString());
// "Export to Excel...": the project as a spreadsheet workbook (Steps 4 and 5).
QPushButton* WorkbookExportButton(const QString& Name);

// A result label: its name says which result it shows
// (results/result_labels.h); "N/A" until the results display fills it.
QLabel* ResultLabel(const QString& Name);

// A group box titled Title (empty: no title) with a form layout of rows.
QGroupBox* FormGroup(const QString& Title, const QString& Name, QFormLayout*& Rows);

// A row widget holding Widgets side by side (left-aligned), named Name.
QWidget* Row(const QString& Name, std::initializer_list<QWidget*> Widgets);
