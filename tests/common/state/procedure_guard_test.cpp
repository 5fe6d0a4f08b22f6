/*
 * Checks that ProcedureIdGuard and FunctionIdGuard set the shared ids for their scope and put the
 * caller's values back when the scope ends. This must also happen when the scope is left by an
 * exception, with the innermost guard restored first.
 */
#include "common/state/procedure_guard.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/state/run_state.h"

namespace {

TEST(ProcedureGuard, RestoresCallerIdsOnEveryWayOut) {
    common::State().procedureId = "Main";
    common::State().functionId = "";
    {
        common::ProcedureIdGuard driver("AKAGI00M");
        EXPECT_EQ(common::State().procedureId, "AKAGI00M");
        try {
            common::FunctionIdGuard library("CFFIL02M");
            common::ProcedureIdGuard nested("AKAGI32M");
            EXPECT_EQ(common::State().functionId, "CFFIL02M");
            EXPECT_EQ(common::State().procedureId, "AKAGI32M");
            // Leaving the scope by an exception must still run every guard's restore.
            throw std::runtime_error("trapped further up");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(common::State().procedureId, "AKAGI00M");
        EXPECT_EQ(common::State().functionId, "");
    }
    EXPECT_EQ(common::State().procedureId, "Main");
}

}  // namespace
