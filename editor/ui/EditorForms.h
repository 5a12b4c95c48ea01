#pragma once

#include <vector>

#include "FormPanel.h"

// The controls of the level properties form and the texture properties
// dialog, in dialog units, in tab order; the selection form's groups.
const std::vector<ControlPlace>& levelFormControls();
const std::vector<FormGroup>& selectionFormGroups();
const std::vector<ControlPlace>& textureDialogControls();
