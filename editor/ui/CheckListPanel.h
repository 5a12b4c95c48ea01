#pragma once

#include <wx/listctrl.h>
#include <wx/wx.h>

#include <functional>
#include <vector>

#include "LevelCheck.h"

class CSGNode;

// The level check's findings, one row each ("Error" or "Warning", then the
// message). Choosing a row hands its node (null for the level as a whole)
// to `onChoose`.
class CheckListPanel : public wxListCtrl {
public:
    explicit CheckListPanel(wxWindow* parent);

    void show(const std::vector<Finding>& findings);
    const std::vector<Finding>& findings() const { return findings_; }

    std::function<void(const CSGNode* node)> onChoose;

private:
    std::vector<Finding> findings_;
};
