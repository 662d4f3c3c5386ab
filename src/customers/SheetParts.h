#pragma once

class QWidget;

// Small pieces shared by the customer list and the customer form.
namespace SheetParts {

// A one-point horizontal rule in the secondary colour, across the sheet.
QWidget* divider(QWidget* parent);

} // namespace SheetParts
