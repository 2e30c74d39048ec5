#include "common/app_info_facility.hpp"

#include "common/facility_dispatch.hpp"

namespace shell::detail {
namespace {

class AppInfoFacility final : public Facility {
 public:
  explicit AppInfoFacility(const ProductInfo& product) : product_(product) {}

  std::string_view name() const override { return "app"; }

  Result<void> initialise(const AppHandle&) override { return {}; }

  std::span<const PageCommand> page_commands() const override { return kCommands.commands(); }

  Handled handle(Invocation invocation) override {
    return dispatch(kCommands, *this, std::move(invocation));
  }

 private:
  static const MemberTable<AppInfoFacility, 2> kCommands;

  void answer_name(Invocation invocation) {
    std::move(invocation.responder).resolve(product_.name);
  }

  void answer_version(Invocation invocation) {
    std::move(invocation.responder).resolve(product_.version);
  }

  // A copy, so the object passed to make_app_info_facility need not outlive the facility.
  const ProductInfo product_;
};

constexpr MemberTable<AppInfoFacility, 2> AppInfoFacility::kCommands({
    {{"name"}, &AppInfoFacility::answer_name},
    {{"version"}, &AppInfoFacility::answer_version},
});

}  // namespace

std::unique_ptr<Facility> make_app_info_facility(const ProductInfo& product) {
  return std::make_unique<AppInfoFacility>(product);
}

}  // namespace shell::detail
