#include <gtest/gtest.h>

#include "Matrix4.h"
#include "XmlElement.h"

namespace {
Matrix4 fromRows(std::initializer_list<float> v) {
    Matrix4 m;
    int i = 0;
    for (float x : v) m.m[i++] = x;
    return m;
}
}  // namespace

TEST(Matrix4Test, TransposeProductAndDeterminant) {
    Matrix4 a = fromRows({1, 2, 3, 4, 0, 1, 5, 6, 0, 0, 2, 7, 0, 0, 0, 3});
    Matrix4 t = a;
    t.transpose();
    EXPECT_EQ(t.at(3, 0), 4);
    EXPECT_EQ(t.at(0, 3), 0);
    EXPECT_FLOAT_EQ(a.determinant(), 6);  // triangular: product of the diagonal

    Matrix4 translate;  // translation (1, 2, 3) in column 3
    translate.at(0, 3) = 1, translate.at(1, 3) = 2, translate.at(2, 3) = 3;
    Matrix4 scale = fromRows({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    Matrix4 ts = translate * scale;  // scale first, then translate
    EXPECT_FLOAT_EQ(ts.at(0, 0), 2);
    EXPECT_FLOAT_EQ(ts.at(1, 3), 2);
    Matrix4 st = scale * translate;
    EXPECT_FLOAT_EQ(st.at(1, 3), 4);
    EXPECT_FLOAT_EQ(scale.determinant(), 8);

    // A row swap flips the sign; cofactor expansion must handle a zero pivot.
    Matrix4 swapped = fromRows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    EXPECT_FLOAT_EQ(swapped.determinant(), -1);
}

TEST(NumberReading, FollowsCLibraryRules) {
    struct {
        const char* text;
        double value;
    } cases[] = {{"1.5", 1.5},     {"  -2.25", -2.25}, {"+3", 3},     {"4abc", 4},
                 {"abc", 0},       {"", 0},            {"0x10", 16},  {"1e3", 1000},
                 {"1e", 1},        {".5", 0.5},        {"\t7 ", 7},   {"-.25e1", -2.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(readDouble(c.text), c.value) << c.text;
    EXPECT_EQ(readInt(" 42x"), 42);
    EXPECT_EQ(readInt("x"), 0);
}
