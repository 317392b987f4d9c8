#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "contract_backend.h"

namespace tuckly::contract {

// Every contract test starts from a fresh backend.
class ContractTest : public ::testing::Test {
  protected:
    std::unique_ptr<ContractBackend> backend = makeContractBackend();
};

}  // namespace tuckly::contract
