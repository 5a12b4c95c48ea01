#pragma once

#include <string>
#include <string_view>

class CSGNodeFactory;
struct XmlElement;

// The range of a number in a level file that the programs can honour: counts
// that size loops, speeds, sizes, places and angles. The reader brings a
// value outside its range (or one that is not a number) to the range and
// says so, the level check reports it as an error, and the editor's forms
// accept exactly the range.
struct ValueLimit {
    const char* name;  // the attribute's name in the file
    double low, high;

    bool contains(double v) const { return v >= low && v <= high; }  // false for NaN
    // `v` brought into the range: NaN to the value nearest 0, infinities and
    // other values outside it to the nearer end.
    double clamp(double v) const;
    // "Width 5000 is outside 0.1 to 1000" style: "NAME VALUE is outside LOW to HIGH".
    std::string describe(double v) const;
    std::string describe(std::string_view name, double v) const;
    // "LOW to HIGH", the way forms and messages show the range.
    std::string rangeText() const;
};

namespace limits {
// Game settings.
inline constexpr ValueLimit kNormalItems{"NormalItemsNumber", 0, 100};
inline constexpr ValueLimit kInitialLength{"SnakeInitialLength", 0, 200};
inline constexpr ValueLimit kInitialVelocity{"SnakeInitialVelocity", 0, 20};
inline constexpr ValueLimit kTurningAngle{"SnakeTurningAngle", 0, 180};
// Texture slots of the level's list.
inline constexpr ValueLimit kTextureSlots{"NumTextures", 0, 999};
// The floor's size, in whole units.
inline constexpr ValueLimit kFloorSize{"Width", 0, 1000};
// A wall's width and depth.
inline constexpr ValueLimit kWallSize{"Width", 0.1, 1000};
// Any place on or above the field, and a translation.
inline constexpr ValueLimit kPosition{"Position", -10000, 10000};
// Any angle, in degrees (turns beyond a full one are reduced when used).
inline constexpr ValueLimit kAngle{"Angle", -1e6, 1e6};
// An animation's speed, degrees a second.
inline constexpr ValueLimit kAngularSpeed{"AngularSpeedDPS", -1e5, 1e5};
// Item times, in seconds.
inline constexpr ValueLimit kItemTime{"Time", 0, 1e5};
// A special item's effect (seconds without growth, units of length or speed).
inline constexpr ValueLimit kItemAmount{"Amount", -100, 100};
// Texture placement (translation and scale) and any other plain number
// (light colours and positions, matrix entries, rotation axes).
inline constexpr ValueLimit kTexturePlacement{"TexScale", -1e4, 1e4};
inline constexpr ValueLimit kAnyNumber{"Number", -1e6, 1e6};
}  // namespace limits

// Reads the numbers of one element within their limits; a value brought to
// its range is reported to the factory (XmlDiagnostic::Limit).
class BoundedReader {
public:
    BoundedReader(const XmlElement& element, CSGNodeFactory& factory)
        : element_(element), factory_(factory) {}
    // atof of attribute `key` (0 when missing) within `limit`.
    float real(std::string_view key, const ValueLimit& limit);
    // atoi of attribute `key` (0 when missing) within `limit`.
    int integer(std::string_view key, const ValueLimit& limit);

private:
    void report(std::string_view key, const ValueLimit& limit, double value);
    const XmlElement& element_;
    CSGNodeFactory& factory_;
};
