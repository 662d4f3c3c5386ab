// The customer sheet with a long customer list: building and showing it, and
// adding one customer through the form with the file written.
// Run with QT_QPA_PLATFORM=offscreen.
#include "TestHome.h"
#include "WidgetBenchmarks.h"

#include "customers/CustomerEditView.h"
#include "customers/CustomerView.h"
#include "store/TimeTrackingStore.h"
#include "ui/Buttons.h"
#include "ui/CustomStyles.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Writes "customers.json" with `count` customers of every field, so the store
// loads them instead of saving once per customer.
void writeCustomers(int count) {
    QList<Customer> customers;
    for (int i = 0; i < count; ++i) {
        Customer customer;
        customer.id = QUuid::createUuid();
        customer.firstName = QStringLiteral("Vorname %1").arg(i);
        customer.name = QStringLiteral("Nachname %1").arg(i);
        customer.gender = allGenders.at(i % 3);
        customer.company = QStringLiteral("Firma %1 GmbH").arg(i);
        customer.address = QStringLiteral("Hauptstraße %1").arg(i);
        customer.postalCode = QStringLiteral("%1").arg(10000 + i);
        customer.city = QStringLiteral("Berlin");
        customer.email = QStringLiteral("kunde%1@beispiel.de").arg(i);
        customer.phone = QStringLiteral("030 %1").arg(100000 + i);
        customer.taxId = QStringLiteral("DE%1").arg(100000000 + i);
        customers.append(customer);
    }
    TestHome::writeFile(TimeTrackingStore::customersFilePath(),
                        encodeCustomers(customers, nullptr).value_or(QByteArray()));
}

// A store loaded with `count` customers and the sheet showing them.
struct ShownSheet {
    TestHome home;
    std::unique_ptr<TimeTrackingStore> store;
    std::unique_ptr<CustomerView> view;

    explicit ShownSheet(int count) {
        writeCustomers(count);
        store = std::make_unique<TimeTrackingStore>();
        view = std::make_unique<CustomerView>(*store);
        view->show();
        QApplication::processEvents();
    }
};

// Opening the sheet on 1,000 customers until it is painted.
void BM_BuildAndShowList(benchmark::State& state) {
    TestHome home;
    writeCustomers(int(state.range(0)));
    TimeTrackingStore store;
    for (auto _ : state) {
        auto view = std::make_unique<CustomerView>(store);
        view->show();
        QApplication::processEvents();
        benchmark::DoNotOptimize(view->rows().size());
        state.PauseTiming();
        view.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildAndShowList)->Arg(1000)->Unit(benchmark::kMillisecond);

// With the sheet showing 1,000 customers and the new-customer form filled in:
// "Hinzufügen" until the new card is painted. The customer is appended and
// "customers.json" (1,001 customers) written on the way.
void BM_AddCustomer(benchmark::State& state) {
    ShownSheet sheet(int(state.range(0)));
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sheet.view->newCustomerButton()->click();
        CustomerEditView* form = sheet.view->editView();
        form->nameField()->setText(QStringLiteral("Neu %1").arg(++added));
        QApplication::processEvents();
        state.ResumeTiming();
        form->saveButton()->click();
        QApplication::processEvents();
    }
    state.counters["customers"] = double(sheet.store->customers().size());
}
BENCHMARK(BM_AddCustomer)->Arg(1000)->Unit(benchmark::kMillisecond);

// "Neuer Kunde" over the list of 1,000 until the empty form is painted.
void BM_OpenNewCustomerForm(benchmark::State& state) {
    ShownSheet sheet(int(state.range(0)));
    for (auto _ : state) {
        sheet.view->newCustomerButton()->click();
        QApplication::processEvents();
        state.PauseTiming();
        sheet.view->editView()->reject();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenNewCustomerForm)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runWidgetBenchmarks(argc, argv);
}
