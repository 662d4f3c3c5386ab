#pragma once

class QWidget;

// Small pieces shared by the customer list and the customer form.
namespace SheetParts {

// A one-point horizontal rule, a light tint of the secondary colour.
QWidget* divider(QWidget* parent);

} // namespace SheetParts
