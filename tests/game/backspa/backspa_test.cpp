#include "backspa_fixture.h"

namespace {

using namespace backspatest;

class BackSpa : public BackSpaFixture {};

TEST_F(BackSpa, Builds) {
    start();
    EXPECT_EQ(view->panelTool(1)->opacity(), 255);
}

}  // namespace
