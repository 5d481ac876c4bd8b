/*
 * Keeps the steps in one list with a cursor: recording cuts off the undone tail, while undo and
 * redo only move the cursor.
 */
#include "OrvantaUndoManager.h"

namespace orUndo {

void OTUndoManagerType::Record(const Step& step) {
    steps.resize(position);
    steps.push_back(step);
    if (steps.size() > levels) steps.erase(steps.begin());
    position = steps.size();
}

const OTUndoManagerType::Step* OTUndoManagerType::Undo() {
    if (!CanUndo()) return nullptr;
    // The pointer leads into `steps`, so use it before the next Record or Clear.
    return &steps[--position];
}

const OTUndoManagerType::Step* OTUndoManagerType::Redo() {
    if (!CanRedo()) return nullptr;
    return &steps[position++];
}

void OTUndoManagerType::Clear() {
    steps.clear();
    position = 0;
}

}  // namespace orUndo
