// Small builders the estimator's pages share: named controls, captions, group
// boxes with a form of rows, and the result labels that the results display
// fills and the report reads.
#pragma once

#include <QLabel>
#include <QString>

class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

// Qt property on every result label: its result field (0..99).
inline constexpr const char* ResultFieldProperty = "resultField";
// What a result label reads until its field is filled.
inline constexpr const char* NotAvailableText = "N/A";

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

// A result label of field Field: "N/A" until the results display fills it.
QLabel* ResultLabel(const QString& Name, int Field);

// A group box titled Title (empty: no title) with a form layout of rows.
QGroupBox* FormGroup(const QString& Title, const QString& Name, QFormLayout*& Rows);

// A row widget holding Widgets side by side (left-aligned), named Name.
QWidget* Row(const QString& Name, std::initializer_list<QWidget*> Widgets);
