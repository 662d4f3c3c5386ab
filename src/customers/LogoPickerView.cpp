#include "customers/LogoPickerView.h"

LogoPickerView::LogoPickerView(Delivery onImageSelected, QWidget* parent)
    : QWidget(parent)
    , m_onImageSelected(std::move(onImageSelected)) {}
