// Step 1: the project and customer fields. The page shows the document's
// customer values, writes every typed text back into the document, and keeps
// the project file's delimiters out of the fields.
#pragma once

#include "storage/project_state.h"

#include <QWidget>

#include <array>
#include <string>

class ProjectDocument;
class QLineEdit;

class CustomerStepPage : public QWidget {
    Q_OBJECT

public:
    // The fields in their order: object name, length the file keeps, value.
    struct Field {
        const char* Name;
        int Length;
        std::string TCustomerValues::*Value;
    };
    static constexpr std::array<Field, 13> Fields{{
        {"ProjectName", 45, &TCustomerValues::ProjectName},
        {"ContactFor", 45, &TCustomerValues::Contact},
        {"TitleFor", 25, &TCustomerValues::Title},
        {"CompanyFor", 45, &TCustomerValues::Company},
        {"AddressFor", 45, &TCustomerValues::Address},
        {"CityFor", 45, &TCustomerValues::City},
        {"StateFor", 2, &TCustomerValues::State},
        {"ZipFor", 10, &TCustomerValues::Zip}, // "12345-6789", "SW1A 1AA"
        {"CountryFor", 45, &TCustomerValues::Country},
        {"AreaCodeFor", 6, &TCustomerValues::AreaCode}, // "(0)20", "+44 20"
        {"TelFor", 25, &TCustomerValues::Telephone},
        {"FaxFor", 25, &TCustomerValues::Fax},
        {"EmailFor", 45, &TCustomerValues::Email},
    }};

    explicit CustomerStepPage(ProjectDocument& Document, QWidget* Parent = nullptr);

    // Shows the document's values; a field that already shows its value keeps
    // its cursor and selection.
    void ShowValues();
    QLineEdit* ProjectNameEdit() const { return m_edits[0]; }

signals:
    // The user changed a field (typed, pasted or cleared them all).
    void edited();
    void projectNameEdited();
    void projectNameFinished();
    void editContactRequested();

private:
    void Clear();

    ProjectDocument& m_document;
    std::array<QLineEdit*, Fields.size()> m_edits{};
};
