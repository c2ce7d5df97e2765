// The suite's main: GoogleTest's, with the whole platform and the program's
// record put back as the program starts them after every test (the window
// system, the front end, the resources, the tables of outside calls, the HTTP
// layer; the board's and the screens' records), so that a test passes alone,
// beside any other in one process, and in any order.
#include <gtest/gtest.h>

#include "board/board_state.h"
#include "platform/inet/inet_test_hooks.h"
#include "platform/user/front_end.h"
#include "platform/user/layer_calls.h"
#include "platform/user/resources.h"
#include "tests/support/outside_calls.h"
#include "ui/screens.h"

namespace {

class ResetAfterEachTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        InstallFrontEnd(nullptr);  // first: a test's own may be gone already
        ResetWindowSystem();
        SetResourceTable(nullptr);
        ResetOutsideCalls();
        ResetHttpLayer();
        ResetBoardState();
        ResetScreenState();
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
    return RUN_ALL_TESTS();
}
