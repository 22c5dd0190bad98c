// When an extracted entry replaces a file that is already there: the replace question's
// answers and the two answers that hold for every later file (Yes to All, Newer).
#pragma once

#include <optional>

#include "wq_types.h"

// What the replace question ends with: Yes (also after Newer), No, Yes to All, Cancel.
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
constexpr int kAnswerYesToAll = 100;
constexpr int kAnswerCancel = -1;

struct ReplaceState {
    bool noQuestions = false;  // replace every existing file without asking
    bool newerOnly = false;    // replace an existing file only by a newer entry, without asking
};

enum class ReplaceDecision { Replace, Skip, Cancel };

// The decision that needs no question, or none when the user must be asked. Stamps are
// DOS date << 16 | DOS time, both local, 0 when unknown.
std::optional<ReplaceDecision> decideWithoutAsking(const ReplaceState& state, u32 existingStamp, u32 newStamp);

// The decision after the question's `answer`; `state` already holds a Newer press, and
// Yes to All is recorded in it for the files that follow.
ReplaceDecision decideAfterAnswer(int answer, ReplaceState& state, u32 existingStamp, u32 newStamp);
