#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

class CustomerView;
class InvoiceView;
class NavigationButton;
class QMessageBox;
class TimeTrackingStore;
struct Project;

// The row of four buttons at the foot of a project screen: the time record
// as PDF, the invoice sheet, the customer sheet and the reset of the
// project's entries. While it is shown (that is, while its screen is) it
// answers "OpenCustomerManagement" by closing its invoice sheet and opening
// its customer sheet a moment later.
class ProjectToolbar : public QWidget {
    Q_OBJECT
public:
    ProjectToolbar(TimeTrackingStore& timeStore, int projectIndex, QWidget* parent = nullptr);
    ~ProjectToolbar() override;

    // "PDF Export": the save panel, then the time record written to the file.
    void exportPDF();
    void showInvoiceSheet();
    void showCustomerSheet();
    // "Zurücksetzen": asks, then empties the project's entries.
    void confirmReset();

    bool showingInvoiceSheet() const;
    bool showingCustomerSheet() const;
    bool showingResetConfirmation() const;
    bool isRegisteredForCustomerManagement() const { return bool(m_registration); }
    InvoiceView* invoiceSheet() const;
    CustomerView* customerSheet() const;

    NavigationButton* exportButton() const { return m_export; }
    NavigationButton* invoiceButton() const { return m_invoice; }
    NavigationButton* customersButton() const { return m_customers; }
    NavigationButton* resetButton() const { return m_reset; }

    // Enabled states from the project's entries.
    void refresh();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Project project() const;
    void onCustomerManagementRequested();
    void writeTimeRecord(const QString& path, bool openWhenWritten);

    TimeTrackingStore& m_timeStore;
    const int m_projectIndex;
    NavigationButton* m_export;
    NavigationButton* m_invoice;
    NavigationButton* m_customers;
    NavigationButton* m_reset;
    QPointer<InvoiceView> m_invoiceSheet;
    QPointer<CustomerView> m_customerSheet;
    QPointer<QMessageBox> m_resetAlert;
    bool m_resetAsked = false;
    QMetaObject::Connection m_registration;
};
