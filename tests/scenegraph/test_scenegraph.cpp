#include <gtest/gtest.h>
#include "Matrix4.h"
TEST(Matrix4, Identity) { EXPECT_FLOAT_EQ(Matrix4().determinant(), 1.0f); }
