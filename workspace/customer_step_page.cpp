/*
 * Builds the step page's line edits from the Fields table and ties each one to a string of the
 * document's customer values through the field's member pointer. On each text change, the page
 * reads a copy of the customer values, sets that one member and passes the copy back with
 * SetCustomer. ShowValues works the other way, running when the document reports a customer
 * change. User edits go out as edited, and the project-name edit's own signals go out as
 * projectNameEdited and projectNameFinished.
 */
#include "workspace/customer_step_page.h"

#include "app/project_document.h"
#include "workspace/form_builders.h"
#include "workspace/text_field_filters.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <string_view>

namespace {

// Picks the input filter from the field's object name. "ZipFor" gets the zip rule, and the area
// code, telephone and fax stay unfiltered. Any other name, such as "StateFor", gets the
// project-text rule.
TextFieldRule RuleOf(std::string_view Name) {
    if (Name == "ZipFor")
        return TextFieldRule::Zip;
    if (Name == "AreaCodeFor" || Name == "TelFor" || Name == "FaxFor")
        return TextFieldRule::Unfiltered;
    return TextFieldRule::ProjectText;
}

} // namespace

CustomerStepPage::CustomerStepPage(ProjectDocument& Document, QWidget* Parent)
    : QWidget(Parent), m_document(Document) {
    setObjectName(QStringLiteral("pnlStp1"));
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const Field& field = Fields[i];
        auto* edit = Named(new QLineEdit, QString::fromLatin1(field.Name));
        edit->setMaxLength(field.Length);
        edit->setMinimumWidth(280);
        InstallTextFieldRule(edit, RuleOf(field.Name));
        // The field's text, not the signal's: a paste is cleaned while its
        // change is still being told, and the older text comes after.
        connect(edit, &QLineEdit::textChanged, this, [this, edit, member = field.Value] {
            TCustomerValues customer = m_document.Customer();
            customer.*member = edit->text().toStdString();
            m_document.SetCustomer(customer);
        });
        // textEdited fires only for the user's own typing or pasting, not for setText or clear, so
        // showing the document's values reports no edit.
        connect(edit, &QLineEdit::textEdited, this, &CustomerStepPage::edited);
        // Stored at the field's index, which ties m_edits[0] to "ProjectName" for ProjectNameEdit.
        m_edits[i] = edit;
    }
    // Finds an edit by object name. Every name passed below is in Fields, so the null result is
    // not reached here.
    const auto edit = [this](std::string_view name) {
        for (std::size_t i = 0; i < Fields.size(); ++i)
            if (Fields[i].Name == name)
                return m_edits[i];
        return static_cast<QLineEdit*>(nullptr);
    };
    // The short fields get fixed pixel widths (state 44, area code 60, zip 100) in place of the
    // 280 minimum given to every edit above.
    for (const auto& [narrow, width] :
         {std::pair{"StateFor", 44}, std::pair{"AreaCodeFor", 60}, std::pair{"ZipFor", 100}}) {
        edit(narrow)->setMinimumWidth(0);
        edit(narrow)->setFixedWidth(width);
    }
    // The telephone edit shares its row with the area code and its parentheses, so its minimum is
    // lower than 280.
    edit("TelFor")->setMinimumWidth(200);
    // These connections come after the loop because ProjectNameEdit reads m_edits[0], which the
    // loop fills.
    connect(ProjectNameEdit(), &QLineEdit::textEdited, this, &CustomerStepPage::projectNameEdited);
    connect(ProjectNameEdit(), &QLineEdit::editingFinished, this,
            &CustomerStepPage::projectNameFinished);

    auto* fields = Named(new QGroupBox, QStringLiteral("pnlStp1_Fields"));
    auto* form = new QFormLayout(fields);
    // Keeps each edit at its own width instead of stretching it, so the widths set above hold.
    form->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    form->addRow(Caption(QStringLiteral("Project:")), edit("ProjectName"));
    form->addRow(Caption(QStringLiteral("Contact:")), edit("ContactFor"));
    form->addRow(Caption(QStringLiteral("Title:")), edit("TitleFor"));
    form->addRow(Caption(QStringLiteral("Company:")), edit("CompanyFor"));
    form->addRow(Caption(QStringLiteral("Address:")), edit("AddressFor"));
    form->addRow(Caption(QStringLiteral("City, State:"), QStringLiteral("lblCityState")),
                 Row(QStringLiteral("pnlCityState"),
                     {edit("CityFor"), Caption(QStringLiteral(",")), edit("StateFor")}));
    form->addRow(Caption(QStringLiteral("Zip:")), edit("ZipFor"));
    form->addRow(Caption(QStringLiteral("Country:")), edit("CountryFor"));
    form->addRow(
        Caption(QStringLiteral("Telephone:")),
        Row(QStringLiteral("pnlTelephone"), {Caption(QStringLiteral("(")), edit("AreaCodeFor"),
                                             Caption(QStringLiteral(")")), edit("TelFor")}));
    form->addRow(Caption(QStringLiteral("Fax:")), edit("FaxFor"));
    form->addRow(Caption(QStringLiteral("E-mail:")), edit("EmailFor"));
    QPushButton* clear = Button(QStringLiteral("Clear"), QStringLiteral("ClearInfo"),
                                QStringLiteral("Clear project and customer information"));
    QPushButton* contact =
        Button(QStringLiteral("Edit contact information"), QStringLiteral("BitBtn10"),
               QStringLiteral("Edit \"Prepared by\" information"));
    connect(clear, &QPushButton::clicked, this, &CustomerStepPage::Clear);
    connect(contact, &QPushButton::clicked, this, &CustomerStepPage::editContactRequested);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(clear);
    buttons->addWidget(contact);
    buttons->addStretch();
    form->addRow(buttons);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(fields, 0, Qt::AlignTop);
    layout->addWidget(
        WrappedText(QStringLiteral("Please enter customer information on the left hand "
                                   "side of this screen. This information will be "
                                   "displayed together with the estimation results on "
                                   "the final report."),
                    QStringLiteral("lblStp1_Instruction")),
        1, Qt::AlignTop);

    // A project opened or replaced shows its own values.
    connect(&m_document, &ProjectDocument::customerChanged, this, &CustomerStepPage::ShowValues);
}

void CustomerStepPage::ShowValues() {
    // Each field writes itself back while the others are shown: show a copy.
    const TCustomerValues customer = m_document.Customer();
    for (std::size_t i = 0; i < Fields.size(); ++i) {
        const QString value = QString::fromStdString(customer.*Fields[i].Value);
        // Only a differing field is set. setText would move the cursor and fire textChanged, which
        // writes the value back to the document.
        if (m_edits[i]->text() != value)
            m_edits[i]->setText(value);
    }
}

void CustomerStepPage::Clear() {
    // clear() fires textChanged for each changed field, so the emptied values reach the document.
    // It does not fire textEdited, so the two signals below are emitted once for the whole clear.
    for (QLineEdit* edit : m_edits)
        edit->clear();
    emit edited();
    emit projectNameEdited();
}
