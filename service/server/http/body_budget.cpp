/*
 * Keeps the budget's count with compare-and-swap instead of a lock; a share records only what it
 * was granted.
 */
#include "service/server/http/body_budget.hpp"

namespace tidewell::service {

bool BodyBudget::take(size_t bytes) {
  size_t used = used_.load();
  do {
    // The test subtracts rather than adds, so used + bytes cannot overflow. A failed exchange
    // reloads used and tests again.
    if (bytes > total_ - used) return false;
  } while (!used_.compare_exchange_weak(used, used + bytes));
  return true;
}

bool BudgetShare::add(size_t bytes) {
  if (!budget_.take(bytes)) return false;
  held_ += bytes;
  return true;
}

void BudgetShare::release() {
  budget_.give_back(held_);
  held_ = 0;
}

}  // namespace tidewell::service
