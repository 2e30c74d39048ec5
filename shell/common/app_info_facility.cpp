/*
 * Answers the page's calls for the product's name and version from values held since construction,
 * so it needs no set-up in initialise.
 */
#include "common/app_info_facility.hpp"

namespace shell::detail {
namespace {

// Listed without the facility's name, while handle compares the full form: "name" here is
// "app.name" there.
constexpr PageCommand kCommands[] = {{"name"}, {"version"}};

class AppInfoFacility final : public Facility {
 public:
  explicit AppInfoFacility(const ProductInfo& product) : product_(product) {}

  std::string_view name() const override { return "app"; }

  Result<void> initialise(const AppHandle&) override { return {}; }

  std::span<const PageCommand> page_commands() const override { return kCommands; }

  Handled handle(Invocation invocation) override {
    if (invocation.command == "app.name") {
      std::move(invocation.responder).resolve(product_.name);
    } else if (invocation.command == "app.version") {
      std::move(invocation.responder).resolve(product_.version);
    } else {
      return Handled::no;
    }
    return Handled::yes;
  }

 private:
  // A copy, so the object passed to make_app_info_facility need not outlive the facility.
  const ProductInfo product_;
};

}  // namespace

std::unique_ptr<Facility> make_app_info_facility(const ProductInfo& product) {
  return std::make_unique<AppInfoFacility>(product);
}

}  // namespace shell::detail
