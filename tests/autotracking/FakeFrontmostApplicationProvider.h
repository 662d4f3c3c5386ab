#pragma once

#include "autotracking/FrontmostApplication.h"

#include <QByteArray>
#include <QString>
#include <optional>

// The application "in front" is whatever the test says; counts the questions.
class FakeFrontmostApplicationProvider final : public FrontmostApplicationProvider {
public:
    std::optional<FrontmostApplication> front;
    std::optional<QByteArray> icon;
    int frontQuestions = 0;
    int iconQuestions = 0;

    void bringToFront(std::optional<QString> name, std::optional<QString> identifier,
                      std::optional<QByteArray> iconBytes = std::nullopt) {
        front = FrontmostApplication{std::move(name), std::move(identifier), 0};
        icon = std::move(iconBytes);
    }
    void nothingInFront() { front.reset(); }

    std::optional<FrontmostApplication> frontmostApplication() override {
        ++frontQuestions;
        return front;
    }
    std::optional<QByteArray> iconPng(const FrontmostApplication&) override {
        ++iconQuestions;
        return icon;
    }
};
