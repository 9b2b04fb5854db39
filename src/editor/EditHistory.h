#pragma once
// Undo and redo over one stage file, and whether it differs from what was last read or saved.
// Records is what a save would write (StageFile::AreaRecords or ObjectRecords); the editor hands
// it over before and after each frame's keys, so every edit is caught, whatever key made it.
#include <cstddef>
#include <deque>
#include <utility>

template <typename Records>
class EditHistory {
public:
    static constexpr std::size_t kDepth = 50;

    // A file just read: nothing to undo, and what it holds counts as saved.
    void Reset(const Records& now) {
        undo.clear();
        redo.clear();
        saved = now;
        open = false;
    }
    void Saved(const Records& now) { saved = now; }
    bool Unsaved(const Records& now) const { return !(now == saved); }

    // One frame: holding keeps adding to the edit it began with (a hold of W is one move);
    // a new press begins another. Nothing changed and nothing held ends the edit.
    void Track(const Records& before, const Records& after, bool holding) {
        if (before == after) {
            if (!holding) open = false;
            return;
        }
        if (open && holding) return;
        undo.push_back(before);
        if (undo.size() > kDepth) undo.pop_front();
        redo.clear();
        open = true;
    }

    // now becomes what it was before the last edit (or after the last one undone); false when
    // there is none.
    bool Undo(Records& now) { return Step(undo, redo, now); }
    bool Redo(Records& now) { return Step(redo, undo, now); }

    std::size_t UndoCount() const { return undo.size(); }
    std::size_t RedoCount() const { return redo.size(); }

private:
    bool Step(std::deque<Records>& from, std::deque<Records>& to, Records& now) {
        if (from.empty()) return false;
        to.push_back(std::move(now));
        now = std::move(from.back());
        from.pop_back();
        open = false;
        return true;
    }

    std::deque<Records> undo;
    std::deque<Records> redo;
    Records saved;
    bool open = false;
};
