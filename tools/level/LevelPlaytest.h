#pragma once

#include <string>
#include <vector>

#include "GameFolders.h"

struct PlaytestReport;

// coilquest_level playtest FILE [--runs N] [--seconds S] [--goal G] [--seed N]
// [--json]: plays the level with the game's autopilot and prints the report.
// Exit status 0 whenever the level could be read, 1 when it cannot, 2 on
// wrong usage.
int commandPlaytest(const std::vector<std::string>& args, const GameFolders& folders);

// The goal of the level at `path` when it is a campaign level: from the
// campaign list (the file is a campaign level's encrypted file or its plain
// source beside it), or from the campaign manifest (campaign.txt) of the
// file's folder. -1 when it is not a campaign level.
int campaignGoalOf(const std::string& path, const GameFolders& folders);

// The report as one JSON object.
std::string playtestJson(const std::string& level, const PlaytestReport& report);
