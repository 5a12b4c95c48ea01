#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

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
    } cases[] = {{"1.5", 1.5}, {"  -2.25", -2.25}, {"+3", 3},     {"4abc", 4}, {"abc", 0},
                 {"", 0},      {"0x10", 16},       {"1e3", 1000}, {"1e", 1},   {".5", 0.5},
                 {"\t7 ", 7},  {"-.25e1", -2.5}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(readDouble(c.text), c.value) << c.text;
    EXPECT_EQ(readInt(" 42x"), 42);
    EXPECT_EQ(readInt("x"), 0);
}

// The quick paths give exactly what the C library gives: numbers as the
// writer prints them (random floats and edge cases), and integers around the
// length where the quick path hands over to atoi.
TEST(NumberReading, QuickPathsAgreeWithTheCLibrary) {
    std::mt19937 random(11);
    std::vector<std::string> texts = {
        "-0.000000",  "0.000000",   "999999999.000000", "1000000000.000000", "1.0000000",
        "1.000000e5", "1.000000E5", "-1.000000x",       "1.00000",           "12.345678 ",
        "-.500000",   "5.000000\"", "0.1234567",        "  3.141593",        "123456789.123456"};
    char buffer[64];
    for (int i = 0; i < 200000; ++i) {
        const float magnitude = std::pow(10.0f, float(int(random() % 9)) - 2);
        const float v = std::uniform_real_distribution<float>(-1, 1)(random) * magnitude;
        snprintf(buffer, sizeof buffer, "%f", v);
        texts.push_back(buffer);
    }
    int differences = 0;
    for (const std::string& t : texts) {
        const double quick = readDouble(t.c_str());
        const double library = strtod(t.c_str(), nullptr);
        if (std::memcmp(&quick, &library, sizeof quick) != 0 && ++differences < 10) {
            ADD_FAILURE() << t << ": " << quick << " != " << library;
        }
    }
    EXPECT_EQ(differences, 0);
    for (const char* t : {"999999999", "-999999999", "1000000000", "9999999999", "2147483647",
                          "-2147483648", "99999999999", " +12", "-0", "007"})
        EXPECT_EQ(readInt(t), atoi(t)) << t;
}
