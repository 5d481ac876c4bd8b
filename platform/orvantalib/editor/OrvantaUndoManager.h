// The editor's undo history: each step is one parameter's change in one setup, from a drag, a
// wheel or key step or a reset. Undo puts the state before the step back, redo the state after.
#pragma once

#include <cstddef>
#include <vector>

namespace orUndo {

struct OTUndoManagerType {
    struct Step {
        unsigned long paramIndex = 0;
        long setup = 0;
        double before = 0.0;
        double after = 0.0;
    };

    // At most `levels` steps are kept; the oldest go first.
    explicit OTUndoManagerType(unsigned int most) : levels(most == 0 ? 1 : most) {}

    // A new step: what was undone before it can no longer be redone.
    void Record(const Step& step);
    bool CanUndo() const { return position > 0; }
    bool CanRedo() const { return position < steps.size(); }
    // The step to undo (and moves back), or null.
    const Step* Undo();
    // The step to redo (and moves on), or null.
    const Step* Redo();
    void Clear();

    std::size_t levels;
    std::vector<Step> steps;
    std::size_t position = 0;  // steps before this are done, from it on undone
};

}  // namespace orUndo
