#pragma once

#include <wx/wx.h>

#include <optional>

#include "Arrange.h"

// Arrange > Repeat's question: the count, the step along x and z, the angle,
// and a row or a ring, filled in from `last`. A value that is not a number
// of its range is named and the dialog stays; nothing when cancelled.
std::optional<arrange::RepeatStep> askRepeatStep(wxWindow* parent, const arrange::RepeatStep& last);
