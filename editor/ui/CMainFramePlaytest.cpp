// Tools > Playtest and View > Playtest Overlay: the report window and the
// plan's overlay.
#include "CEditGLView.h"
#include "CMainFrame.h"
#include "CheckListPanel.h"
#include "LevelReader.h"
#include "PlaytestWindow.h"
#include "SnakeStartMarker.h"

void CMainFrame::playtest() {
    // The window is made on first use and kept, so both callbacks are set only once.
    if (!playtest_) {
        playtest_ = new PlaytestWindow(this);
        playtest_->onChooseNode = [this](const PlaytestNodePath& path) {
            // The path is looked up in the level as it is now, so a node deleted since the report
            // comes back as null.
            CSGNode* node =
                doc_.level ? playtestNode(doc_.level->rootGroup, path, doc_.snakeStart) : nullptr;
            if (!node) {
                setStatusText("The node of this finding is no longer in the level");
                return;
            }
            // Selected as a finding of the check is.
            if (checkList_->onChoose) checkList_->onChoose(node);
        };
        playtest_->onReport = [this] { followPlaytestOverlay(); };
    }
    playtest_->start("the level being edited", doc_.levelText());
}

bool CMainFrame::hasPlaytestReport() {
    return playtest_ && playtest_->overlay();
}

void CMainFrame::togglePlaytestOverlay() {
    playtestOverlayShown_ = !playtestOverlayShown_;
    followPlaytestOverlay();
}

void CMainFrame::followPlaytestOverlay() {
    // The view only borrows the overlay from the playtest window. Each new report must therefore
    // come through here again, and null clears the plan when the overlay is off or no playtest was
    // started.
    planView().playtestOverlay =
        playtestOverlayShown_ && playtest_ ? playtest_->overlay() : nullptr;
    updateAllViews();
}
