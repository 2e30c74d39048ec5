#include "gtk/main_loop.hpp"

#include "gtk/gobject_ptr.hpp"

namespace shell::gtk {
namespace {

// The work and the queue's state, which it checks once its turn comes: it
// may have been posted just before the queue closed.
struct Posted {
  UniqueFunction<void()> work;
  std::shared_ptr<std::atomic<bool>> closed;
};

gboolean run_work(gpointer data) {
  auto& posted = *static_cast<Posted*>(data);
  if (!*posted.closed) posted.work();
  return G_SOURCE_REMOVE;
}

void free_work(gpointer data) { delete static_cast<Posted*>(data); }

// Pending work may queue more; enough rounds for that, never an endless one.
constexpr int kDrainRounds = 100;

}  // namespace

void MainLoopQueue::post(UniqueFunction<void()> work) const {
  if (*closed_) return;
  // An idle source rather than g_main_context_invoke(): that one runs the
  // work on the calling thread whenever it can acquire the context.
  GSourcePtr source(g_idle_source_new());
  g_source_set_priority(source.get(), G_PRIORITY_DEFAULT);
  g_source_set_callback(source.get(), run_work, new Posted{std::move(work), closed_}, free_work);
  g_source_attach(source.get(), nullptr);
}

void MainLoopQueue::close() const {
  for (int round = 0; round < kDrainRounds && g_main_context_pending(nullptr); ++round) {
    g_main_context_iteration(nullptr, FALSE);
  }
  *closed_ = true;
}

}  // namespace shell::gtk
