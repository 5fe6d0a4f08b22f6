/*
 * Each guard swaps its ID into the shared RunState on construction and keeps the old value, which
 * the destructor puts back, so nested guards unwind in reverse order.
 */
#include "common/state/procedure_guard.h"

#include <utility>

#include "common/state/run_state.h"

namespace common {

ProcedureIdGuard::ProcedureIdGuard(std::string id) : saved_(std::exchange(State().procedureId, std::move(id))) {}
ProcedureIdGuard::~ProcedureIdGuard() { State().procedureId = std::move(saved_); }

FunctionIdGuard::FunctionIdGuard(std::string id) : saved_(std::exchange(State().functionId, std::move(id))) {}
FunctionIdGuard::~FunctionIdGuard() { State().functionId = std::move(saved_); }

}  // namespace common
