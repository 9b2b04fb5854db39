#pragma once
// The objects file as the object editor edits it: the world objects its lines made, in the
// file's order, new ones at the end, and the lines the reader skipped, where they stood.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/D3DXMath.h"
#include "stage/StageFile.h"

class ObjectBase;

class PlacedObjects {
public:
    // Empties the world and places the objects of the area's file; what is wrong with the file
    // goes to messages.
    void Load(std::int32_t area, std::ostream& messages);
    // What a save writes now.
    StageFile::ObjectRecords Records() const;
    // Empties the world and places the objects as records describe them (undo and redo).
    void Restore(const StageFile::ObjectRecords& records);

    // Null for a kind the game does not make.
    ObjectBase* Create(std::uint32_t id, const D3DXMATRIX& placement);
    // Deleted at the end of the frame.
    void Remove(ObjectBase* object);
    // Every object; the skipped lines stay.
    void Clear();

    // Where an object stands in the file's order, or -1.
    int IndexOf(const ObjectBase* object) const;
    // Null past the end.
    ObjectBase* At(int index) const;
    int Count() const { return static_cast<int>(placed.size()); }

private:
    void Place(const StageFile::ObjectRecords& records);
    // A new line at the end for an object just made; nothing for null.
    void Add(ObjectBase* object, std::string kind);

    struct Placed {
        ObjectBase* object;
        std::string kind;
    };
    std::vector<Placed> placed;
    StageFile::FileLines lines;
};
