/*
 * Settles whether an extracted entry replaces an existing file, first from the standing answers
 * alone and, where they leave it open, from the reply to the question.
 */
#include "replace_rule.h"

namespace {

// Equal stamps skip. An unknown new stamp of 0 never wins, while an unknown existing one loses to
// any dated entry.
ReplaceDecision newerWins(u32 existingStamp, u32 newStamp) {
    return existingStamp < newStamp ? ReplaceDecision::Replace : ReplaceDecision::Skip;
}

}  // namespace

std::optional<ReplaceDecision> decideWithoutAsking(const ReplaceState& state, u32 existingStamp, u32 newStamp) {
    if (state.noQuestions) return ReplaceDecision::Replace;
    if (state.newerOnly) return newerWins(existingStamp, newStamp);
    return std::nullopt;
}

ReplaceDecision decideAfterAnswer(int answer, ReplaceState& state, u32 existingStamp, u32 newStamp) {
    switch (answer) {
        case kAnswerCancel: return ReplaceDecision::Cancel;
        case kAnswerNo: return ReplaceDecision::Skip;
        case kAnswerYesToAll:
            state.noQuestions = true;
            return ReplaceDecision::Replace;
        default: return state.newerOnly ? newerWins(existingStamp, newStamp) : ReplaceDecision::Replace;
    }
}
