// One budget for the memory that request bodies take while the service holds
// them: the bodies as received and the values parsed from them. A request
// takes its share before its body is read (or parsed) and gives it back once
// answered; a request that finds no room is turned away ("busy"), so memory
// stays bounded however many connections send at once.
#pragma once

#include <atomic>
#include <cstddef>

namespace tidewell::service {

class BodyBudget {
 public:
  explicit BodyBudget(size_t bytes) : total_(bytes) {}
  BodyBudget(const BodyBudget&) = delete;
  BodyBudget& operator=(const BodyBudget&) = delete;

  size_t total() const { return total_; }
  size_t in_use() const { return used_.load(); }

 private:
  friend class BudgetShare;
  bool take(size_t bytes);
  void give_back(size_t bytes) { used_ -= bytes; }

  const size_t total_;
  std::atomic<size_t> used_ = 0;
};

// What one request holds of a budget; given back when released or destroyed.
class BudgetShare {
 public:
  explicit BudgetShare(BodyBudget& budget) : budget_(budget) {}
  ~BudgetShare() { release(); }
  BudgetShare(const BudgetShare&) = delete;
  BudgetShare& operator=(const BudgetShare&) = delete;

  // Takes `bytes` more; false, and nothing taken, when the budget has no
  // room for them now.
  bool add(size_t bytes);
  void release();
  const BodyBudget& budget() const { return budget_; }

 private:
  BodyBudget& budget_;
  size_t held_ = 0;
};

}  // namespace tidewell::service
