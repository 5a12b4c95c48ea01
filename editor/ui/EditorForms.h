#pragma once

#include <vector>

#include "FormPanel.h"

// The controls of the level properties form, the selection properties form
// and the texture properties dialog, in dialog units, in tab order.
const std::vector<ControlPlace>& levelFormControls();
const std::vector<ControlPlace>& selectionFormControls();
const std::vector<ControlPlace>& textureDialogControls();
