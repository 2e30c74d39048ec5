// The fake platform's harness as the AppHarness of the tests that run on any
// harness.
#include "fake_harness.hpp"

namespace test {

shell::Result<std::unique_ptr<AppHarness>> AppHarness::start(shell::AppBuilder builder,
                                                             const shell::Settings& settings,
                                                             const shell::AssetSet& assets) {
  return FakeHarness::start(std::move(builder), settings, assets);
}

}  // namespace test
