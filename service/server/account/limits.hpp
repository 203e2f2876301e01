// Limits of the account service, one place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tidewell::service::account {

struct Limits {
  static constexpr int64_t kCodeLifetimeMs = 10 * 60 * 1000;
  static constexpr int kCodeTries = 5;
  static constexpr int kCodesPerHour = 5;
  static constexpr int64_t kHourMs = 60 * 60 * 1000;
  static constexpr int kFailuresToLock = 10;
  static constexpr int64_t kLockWindowMs = 15 * 60 * 1000;
  static constexpr size_t kMaxRecordBytes = 256 * 1024;
  static constexpr int64_t kQuotaBytes = 50LL * 1024 * 1024;
  static constexpr int64_t kPullPageSize = 500;
  // How far past the service's clock a field's stamp may lie.
  static constexpr int64_t kStampLeadMs = 24 * 60 * 60 * 1000;
};

}  // namespace tidewell::service::account
