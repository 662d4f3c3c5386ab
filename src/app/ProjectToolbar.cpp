#include "app/ProjectToolbar.h"

#include "app/NavigationButton.h"
// CustomerView.h needs the form complete for its editView().
#include "customers/CustomerEditView.h"
#include "customers/CustomerView.h"
#include "invoicing/FileNames.h"
#include "invoicing/InvoiceGenerator.h"
#include "invoicing/InvoiceView.h"
#include "invoicing/PdfFileExport.h"
#include "platform/NotificationCenter.h"
#include "store/TimeTrackingStore.h"
#include "ui/FileDialog.h"
#include "ui/MessageBox.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QTimer>

ProjectToolbar::ProjectToolbar(TimeTrackingStore& timeStore, int projectIndex, QWidget* parent)
    : QWidget(parent)
    , m_timeStore(timeStore)
    , m_projectIndex(projectIndex)
    , m_export(new NavigationButton(QStringLiteral("arrow.down.doc"), QStringLiteral("PDF Export"),
                                    [this] { exportPDF(); }))
    , m_invoice(new NavigationButton(QStringLiteral("doc.text"), QStringLiteral("Rechnung"),
                                     [this] { showInvoiceSheet(); }))
    , m_customers(new NavigationButton(QStringLiteral("person.crop.circle"),
                                       QStringLiteral("Kunden"), [this] { showCustomerSheet(); }))
    , m_reset(new NavigationButton(
          QStringLiteral("trash"), QStringLiteral("Zurücksetzen"), [this] { confirmReset(); },
          false, true)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 8);
    row->setSpacing(2);
    row->addStretch(1);
    for (NavigationButton* button : {m_export, m_invoice, m_customers, m_reset}) {
        button->setParent(this);
        row->addWidget(button);
    }
    row->addStretch(1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(&m_timeStore, &TimeTrackingStore::changed, this, [this] {
        if (isVisible()) {
            refresh();
        }
    });
    refresh();
}

ProjectToolbar::~ProjectToolbar() {
    disconnect(m_registration);
}

Project ProjectToolbar::project() const {
    return projectAtIndexOrPlaceholder(m_timeStore.projects(), m_projectIndex);
}

void ProjectToolbar::refresh() {
    const bool hasEntries = !project().entries.isEmpty();
    m_export->setDisabled(!hasEntries);
    m_invoice->setDisabled(!hasEntries);
}

bool ProjectToolbar::showingInvoiceSheet() const {
    return !m_invoiceSheet.isNull();
}

bool ProjectToolbar::showingCustomerSheet() const {
    return !m_customerSheet.isNull();
}

bool ProjectToolbar::showingResetConfirmation() const {
    return !m_resetAlert.isNull();
}

InvoiceView* ProjectToolbar::invoiceSheet() const {
    return m_invoiceSheet.data();
}

CustomerView* ProjectToolbar::customerSheet() const {
    return m_customerSheet.data();
}

void ProjectToolbar::exportPDF() {
    const Project current = project();
    // Over the popover while it is there; a panel of its own otherwise.
    const bool overWindow = window() && window()->isVisible();
    QPointer<ProjectToolbar> self(this);
    FileDialog::getSaveFileName(
        overWindow ? this : nullptr, current.name + QStringLiteral(" als PDF exportieren"),
        proposedTimeRecordFileName(current.name), QStringLiteral("PDF-Dokument (*.pdf)"),
        [self, overWindow](const QString& path) {
            if (self) {
                self->writeTimeRecord(path, overWindow);
            }
        });
}

void ProjectToolbar::writeTimeRecord(const QString& path, bool openWhenWritten) {
    // The project as it is when the panel is answered.
    const QByteArray bytes = InvoiceGenerator::generateInvoice(project());
    if (PdfFileExport::write(openWhenWritten ? this : nullptr, path, bytes) && openWhenWritten) {
        PdfFileExport::open(path);
    }
}

void ProjectToolbar::showInvoiceSheet() {
    if (m_invoiceSheet) {
        return;
    }
    m_invoiceSheet = new InvoiceView(m_timeStore, m_projectIndex, this);
    m_invoiceSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_invoiceSheet->open();
}

void ProjectToolbar::showCustomerSheet() {
    if (m_customerSheet) {
        return;
    }
    m_customerSheet = new CustomerView(m_timeStore, this);
    m_customerSheet->setAttribute(Qt::WA_DeleteOnClose);
    m_customerSheet->setMinimumSize(m_customerSheet->minimumSize().expandedTo(QSize(500, 600)));
    m_customerSheet->open();
}

void ProjectToolbar::confirmReset() {
    if (m_resetAlert) {
        return;
    }
    m_resetAlert = MessageBox::confirmDestructive(
        this, QStringLiteral("Alle Einträge löschen?"),
        QStringLiteral("Diese Aktion kann nicht rückgängig gemacht werden."),
        [this] { m_timeStore.resetProject(m_projectIndex); });
}

void ProjectToolbar::onCustomerManagementRequested() {
    if (m_invoiceSheet) {
        m_invoiceSheet->reject();
    }
    // Bound to this row: a screen that goes meanwhile opens nothing.
    QTimer::singleShot(300, this, &ProjectToolbar::showCustomerSheet);
}

void ProjectToolbar::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
    // One registration while the screen is shown, so one post opens one sheet.
    if (!m_registration) {
        m_registration = connect(&NotificationCenter::defaultCenter(), &NotificationCenter::posted,
                                 this, [this](const QString& name) {
                                     if (name == InvoiceView::openCustomerManagementNotification) {
                                         onCustomerManagementRequested();
                                     }
                                 });
    }
}

void ProjectToolbar::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    disconnect(m_registration);
    m_registration = {};
}
