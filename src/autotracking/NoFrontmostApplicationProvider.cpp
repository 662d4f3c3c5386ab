#include "autotracking/FrontmostApplication.h"

namespace {

// Builds without X11 support: the desktop never tells.
class NoFrontmostApplicationProvider final : public FrontmostApplicationProvider {
public:
    std::optional<FrontmostApplication> frontmostApplication() override { return std::nullopt; }
    std::optional<QByteArray> iconPng(const FrontmostApplication&) override { return std::nullopt; }
};

} // namespace

FrontmostApplicationProvider& systemFrontmostApplicationProvider() {
    static NoFrontmostApplicationProvider provider;
    return provider;
}
