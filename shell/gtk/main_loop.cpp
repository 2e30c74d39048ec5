#include "gtk/main_loop.hpp"

#include "gtk/gobject_ptr.hpp"

namespace shell::gtk {
namespace {

using Work = UniqueFunction<void()>;

gboolean run_work(gpointer data) {
  (*static_cast<Work*>(data))();
  return G_SOURCE_REMOVE;
}

void free_work(gpointer data) { delete static_cast<Work*>(data); }

// Pending work may queue more; enough rounds for that, never an endless one.
constexpr int kDrainRounds = 100;

}  // namespace

void post_to_main_loop(UniqueFunction<void()> work) {
  // An idle source rather than g_main_context_invoke(): that one runs the
  // work on the calling thread whenever it can acquire the context.
  GSourcePtr source(g_idle_source_new());
  g_source_set_priority(source.get(), G_PRIORITY_DEFAULT);
  g_source_set_callback(source.get(), run_work, new Work(std::move(work)), free_work);
  g_source_attach(source.get(), nullptr);
}

void drain_main_loop() {
  for (int round = 0; round < kDrainRounds && g_main_context_pending(nullptr); ++round) {
    g_main_context_iteration(nullptr, FALSE);
  }
}

}  // namespace shell::gtk
