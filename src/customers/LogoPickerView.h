#pragma once

#include <QByteArray>
#include <QWidget>
#include <functional>

class LogoPickerView : public QWidget {
    Q_OBJECT
public:
    using Delivery = std::function<void(const QByteArray&)>;
    explicit LogoPickerView(Delivery onImageSelected, QWidget* parent = nullptr);

Q_SIGNALS:
    void dismissRequested();

private:
    Delivery m_onImageSelected;
};
